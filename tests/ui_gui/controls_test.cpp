// The combo-box protocol of the main window and the repeat and spin buttons.
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "core/Estimate.h"
#include "ui/MyComboBox.h"
#include "ui/MySpinButton.h"
#include "ui/MyTimerSpeedButton.h"
#include "ui/Tags.h"

namespace {

using ui_test::MainWindowTest;

class ComboBoxTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    form().TabSet()->setCurrentIndex(1);  // the Model page
    Settle();
  }
  // Opens the box's list and picks the item with the keyboard, as a user does.
  void Choose(const char* box, int item) {
    ui::TMyComboBox* b = form().ComboBox(box);
    b->Box()->showPopup();
    Settle();
    QAbstractItemView* view = b->Box()->view();
    view->setCurrentIndex(view->model()->index(item, 0));
    QTest::keyClick(view, Qt::Key_Return);
    Settle();
  }
  void Cancel(const char* box, int item) {
    ui::TMyComboBox* b = form().ComboBox(box);
    b->Box()->showPopup();
    Settle();
    QAbstractItemView* view = b->Box()->view();
    view->setCurrentIndex(view->model()->index(item, 0));
    QTest::keyClick(view, Qt::Key_Escape);
    Settle();
  }
};

TEST_F(ComboBoxTest, AChoiceIsSentOnceAndTheSameChoiceAgainSendsNothing) {
  struct Case {
    const char* box;
    int item;
    const char* line;
  } cases[] = {{"PRECComboBox", 0, "PREC 6"},
               {"PRECComboBox", 3, "PREC 3"},
               {"PMATComboBox", 5, "PMAT 1"},
               {"ModeComboBox", 2, "MODE \"Embedded\""}};
  form().ComboBox("ModeComboBox")->SetCB_ItemIndex(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Choose(c.box, c.item);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{c.line});
    EXPECT_EQ(form().ComboBox(c.box)->CB_ItemIndex(), c.item);
    Choose(c.box, c.item);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  }
  EXPECT_EQ(core::curest->prec, 3);
  EXPECT_EQ(core::curest->pmat, 1);
}

TEST_F(ComboBoxTest, ACancelledListGoesBackAndSendsNothing) {
  ui::TMyComboBox* box = form().ComboBox("FLEXComboBox");
  const int before = box->CB_ItemIndex();
  Cancel("FLEXComboBox", 5);
  EXPECT_EQ(box->CB_ItemIndex(), before);
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
  EXPECT_EQ(ui::Tag(box), 0);
}

TEST_F(ComboBoxTest, AClosedBoxDoesNotChangeItsItemByKeys) {
  ui::TMyComboBox* box = form().ComboBox("RESLComboBox");
  const int before = box->CB_ItemIndex();
  box->Box()->setFocus();
  QTest::keyClick(box->Box(), Qt::Key_Down);
  Settle();
  EXPECT_TRUE(box->Box()->view()->isVisible());
  EXPECT_EQ(box->CB_ItemIndex(), before);
  box->Box()->hidePopup();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

TEST(ComboBoxPanelTest, TheInnerBoxFollowsThePanelsWidth) {
  ui::TMyComboBox box;
  EXPECT_EQ(box.size(), QSize(147, 23));
  box.show();
  box.resize(300, 40);
  EXPECT_EQ(box.Box()->width(), 300);
  EXPECT_EQ(box.Box()->height(), box.Box()->sizeHint().height());
}

TEST(RepeatButtonTest, HeldOneSecondItRepeatsFirstAfter400MsThenEvery100Ms) {
  QWidget window;
  window.resize(100, 50);
  auto* button = new ui::TMyTimerSpeedButton(&window);
  button->setGeometry(0, 0, 25, 25);
  window.show();
  std::vector<qint64> clicks;
  QElapsedTimer clock;
  QObject::connect(button, &QToolButton::clicked, [&] { clicks.push_back(clock.elapsed()); });
  clock.start();
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_EQ(ui::TMyTimerSpeedButton::RepeatTimer().interval(), 400);
  QTest::qWait(1000);
  ASSERT_GE(clicks.size(), 2u);
  EXPECT_GE(clicks[0], 398);
  EXPECT_LT(clicks[0], 800);
  EXPECT_EQ(ui::TMyTimerSpeedButton::RepeatTimer().interval(), 100);
  const size_t repeats = clicks.size();
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_EQ(clicks.size(), repeats + 1);  // the ordinary click on release
  EXPECT_FALSE(ui::TMyTimerSpeedButton::RepeatTimer().isActive());
}

TEST(RepeatButtonTest, ASecondButtonTakesTheSharedTimerAndAReleaseOutsideClicksNothing) {
  QWidget window;
  window.resize(100, 50);
  auto* first = new ui::TMyTimerSpeedButton(&window);
  auto* second = new ui::TMyTimerSpeedButton(&window);
  first->setGeometry(0, 0, 25, 25);
  second->setGeometry(30, 0, 25, 25);
  window.show();
  int firstClicks = 0;
  QObject::connect(first, &QToolButton::clicked, [&] { ++firstClicks; });
  QTest::mousePress(first, Qt::LeftButton);
  QTest::mousePress(second, Qt::LeftButton);
  EXPECT_EQ(ui::TMyTimerSpeedButton::RepeatOwner(), second);
  QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(90, 90));
  EXPECT_FALSE(ui::TMyTimerSpeedButton::RepeatTimer().isActive());
  QTest::qWait(500);
  EXPECT_EQ(firstClicks, 0);
}

TEST(SpinButtonTest, TheEnabledButtonComesToTheFront) {
  QWidget window;
  auto* spin = new ui::TMySpinButton(&window);
  EXPECT_EQ(spin->UpButton()->geometry(), QRect(0, 0, 19, 10));
  EXPECT_EQ(spin->DownButton()->geometry(), QRect(0, 9, 19, 10));
  spin->SetUpEnabled(false);
  spin->SetDownEnabled(true);
  EXPECT_EQ(window.findChildren<QWidget*>().size(), 3);
  EXPECT_EQ(spin->children().last(), spin->DownButton());  // topmost
  spin->SetDownEnabled(false);
  spin->SetUpEnabled(true);
  EXPECT_EQ(spin->children().last(), spin->UpButton());
  QIcon before = spin->UpButton()->icon();
  spin->SetUpGlyph(QIcon());
  EXPECT_EQ(spin->UpButton()->icon().cacheKey(), before.cacheKey());
}

}  // namespace
