// The combo-box protocol of the main window and the repeat and spin buttons.
#include <QAbstractItemView>
#include <QTest>

#include "MainWindowFixture.h"
#include "core/Estimate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/MySpinButton.h"
#include "ui/controls/MyTimerSpeedButton.h"
#include "ui/controls/MyUpDown.h"
#include "ui/controls/Tags.h"

namespace {

using ui_test::MainWindowTest;

// Runs the main window on its second page and works a combo box through its real drop-down list.
// Choose and Cancel differ only in the key that closes the list, and LinesSent then tells which
// command lines that gesture ran.
class ComboBoxTest : public MainWindowTest {
 protected:
  // The base SetUp comes first because it puts the in-memory registry and the recorded debug
  // output in place before Start makes the window. Start also sets the mark LinesSent counts from,
  // so lines echoed during start-up are not taken for a choice's.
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
    // Making the item current only moves the highlight; the Return that follows makes it the
    // choice.
    view->setCurrentIndex(view->model()->index(item, 0));
    QTest::keyClick(view, Qt::Key_Return);
    Settle();
  }
  // Moves the highlight to the item first, so that Escape has something to give up, then closes
  // the list without choosing.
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
  // The rows run in order on one window, so each starts from what the last one left. In the PREC
  // and PMAT rows the number sent is 6 minus the item: item 3 sends PREC 3, item 5 sends PMAT 1.
  struct Case {
    const char* box;
    int item;
    const char* line;
  } cases[] = {{"PRECComboBox", 0, "PREC 6"},
               {"PRECComboBox", 3, "PREC 3"},
               {"PMATComboBox", 5, "PMAT 1"},
               {"ModeComboBox", 2, "MODE \"Embedded\""}};
  // Starts the mode box away from item 2, so that choosing 2 is a change. Setting the item from
  // code must send no line itself, or the first row would find it beside PREC 6.
  form().ComboBox("ModeComboBox")->SetCB_ItemIndex(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Choose(c.box, c.item);
    EXPECT_EQ(LinesSent(), std::vector<std::string>{c.line});
    EXPECT_EQ(form().ComboBox(c.box)->CB_ItemIndex(), c.item);
    // LinesSent has moved its mark past the first line, so what it returns next can come only from
    // this repeated choice.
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
  // Down on the closed box has to open the list instead of stepping to the next item.
  QTest::keyClick(box->Box(), Qt::Key_Down);
  Settle();
  EXPECT_TRUE(box->Box()->view()->isVisible());
  EXPECT_EQ(box->CB_ItemIndex(), before);
  // Closed without a choice before the lines are read, so the check covers the closing as well as
  // the key.
  box->Box()->hidePopup();
  Settle();
  EXPECT_EQ(LinesSent(), std::vector<std::string>{});
}

TEST(ComboBoxPanelTest, TheInnerBoxFollowsThePanelsWidth) {
  ui::TMyComboBox box;
  EXPECT_EQ(box.size(), QSize(147, 23));
  box.show();
  // Only the width is passed on: at a panel height of 40 the inner box still keeps the height of
  // its own size hint.
  box.resize(300, 40);
  EXPECT_EQ(box.Box()->width(), 300);
  EXPECT_EQ(box.Box()->height(), box.Box()->sizeHint().height());
}

// The repeat timing runs on a clock the test moves, so a loaded machine
// cannot shift a click.
TEST(RepeatButtonTest, HeldOneSecondItRepeatsFirstAfter400MsThenEvery100Ms) {
  // Declared before the window, so it is destroyed after the window and the button the window
  // owns.
  platform::ManualClock clock;
  QWidget window;
  window.resize(100, 50);
  auto* button = new ui::TMyTimerSpeedButton(&window);
  button->setGeometry(0, 0, 25, 25);
  window.show();
  std::vector<long long> clicks;
  QObject::connect(button, &QToolButton::clicked, [&] { clicks.push_back(clock.Now()); });
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_EQ(ui::TMyTimerSpeedButton::RepeatTimer().Interval(), 400);
  // The first repeat falls at 400 and the others every 100 up to 1000 inclusive, which makes seven
  // clicks; the release below adds the eighth.
  for (int ms = 0; ms < 1000; ++ms) clock.Advance(1);
  EXPECT_EQ(clicks, (std::vector<long long>{400, 500, 600, 700, 800, 900, 1000}));
  EXPECT_EQ(ui::TMyTimerSpeedButton::RepeatTimer().Interval(), 100);
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_EQ(clicks.size(), 8u);  // the ordinary click on release
  EXPECT_FALSE(ui::TMyTimerSpeedButton::RepeatTimer().IsActive());
  clock.Advance(1000);
  EXPECT_EQ(clicks.size(), 8u);
}

TEST(RepeatButtonTest, ASecondButtonTakesTheSharedTimerAndAReleaseOutsideClicksNothing) {
  platform::ManualClock clock;
  QWidget window;
  window.resize(100, 50);
  auto* first = new ui::TMyTimerSpeedButton(&window);
  auto* second = new ui::TMyTimerSpeedButton(&window);
  first->setGeometry(0, 0, 25, 25);
  second->setGeometry(30, 0, 25, 25);
  window.show();
  std::vector<long long> firstClicks, secondClicks;
  QObject::connect(first, &QToolButton::clicked, [&] { firstClicks.push_back(clock.Now()); });
  QObject::connect(second, &QToolButton::clicked, [&] { secondClicks.push_back(clock.Now()); });
  QTest::mousePress(first, Qt::LeftButton);
  clock.Advance(450);
  // Pressed at 450 while the first button has had no release. The first loses its repeat due at
  // 500, and the second starts a full delay of its own: 450 + 400 = 850, then 950, with the next
  // not due before 1050.
  QTest::mousePress(second, Qt::LeftButton);
  EXPECT_EQ(ui::TMyTimerSpeedButton::RepeatOwner(), second);
  clock.Advance(550);
  EXPECT_EQ(firstClicks, std::vector<long long>{400});
  EXPECT_EQ(secondClicks, (std::vector<long long>{850, 950}));  // 400 ms after its own press
  // The point is relative to the button, which is 25 by 25, so this release lies outside it: no
  // click follows, yet the timer must still stop.
  QTest::mouseRelease(second, Qt::LeftButton, {}, QPoint(90, 90));
  EXPECT_FALSE(ui::TMyTimerSpeedButton::RepeatTimer().IsActive());
  clock.Advance(500);
  EXPECT_EQ(firstClicks.size(), 1u);
  EXPECT_EQ(secondClicks.size(), 2u);
}

// Without a test clock the button repeats on the real one.
TEST(RepeatButtonTest, HeldOnTheRealClockItRepeats) {
  QWidget window;
  auto* button = new ui::TMyTimerSpeedButton(&window);
  button->setGeometry(0, 0, 25, 25);
  window.show();
  int clicks = 0;
  QObject::connect(button, &QToolButton::clicked, [&] { ++clicks; });
  QTest::mousePress(button, Qt::LeftButton);
  // Two clicks are needed to show a repeat after the first delay. The wait ends as soon as they
  // have come; the ten seconds only leave room for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks >= 2; }, 10000));
  QTest::mouseRelease(button, Qt::LeftButton);
  EXPECT_FALSE(ui::TMyTimerSpeedButton::RepeatTimer().IsActive());
}

// The up-down's arrows step its position within its range: a click that
// would leave the range reports nothing, and setting the position (kept in
// the range) reports nothing either.
TEST(UpDownTest, ArrowsStepWithinTheRange) {
  QWidget window;
  auto* upDown = new ui::TMyUpDown(1, 3, &window);
  window.show();
  std::vector<int> clicks;
  QObject::connect(upDown, &ui::TMyUpDown::Click, [&](int position) { clicks.push_back(position); });
  // The click handler is already connected, so a report made by setting the position would show up
  // in the list checked at the end. 7 is cut to the upper bound 3.
  upDown->SetPosition(7);
  EXPECT_EQ(upDown->Position(), 3);
  // From 3, up stays at 3, two downs give 2 and 1, a third stays at 1, and up gives 2. Only the
  // three moves that change the position are reported: 2, 1, 2.
  struct Step {
    bool up;
    int position;
  } steps[] = {{true, 3}, {false, 2}, {false, 1}, {false, 1}, {true, 2}};
  for (const Step& s : steps) {
    QTest::mouseClick(s.up ? upDown->UpButton() : upDown->DownButton(), Qt::LeftButton);
    EXPECT_EQ(upDown->Position(), s.position);
  }
  EXPECT_EQ(clicks, (std::vector<int>{2, 1, 2}));
}

TEST(SpinButtonTest, TheEnabledButtonComesToTheFront) {
  QWidget window;
  auto* spin = new ui::TMySpinButton(&window);
  // The buttons share one row of pixels: the upper covers rows 0 to 9 and the lower 9 to 18, so
  // their stacking decides which one shows there.
  EXPECT_EQ(spin->UpButton()->geometry(), QRect(0, 0, 19, 10));
  EXPECT_EQ(spin->DownButton()->geometry(), QRect(0, 9, 19, 10));
  spin->SetUpEnabled(false);
  spin->SetDownEnabled(true);
  // The search goes through all levels, so the three are the spin button itself and its two arrow
  // buttons.
  EXPECT_EQ(window.findChildren<QWidget*>().size(), 3);
  // Qt draws later siblings over earlier ones, so the last child is the one in front.
  EXPECT_EQ(spin->children().last(), spin->DownButton());  // topmost
  spin->SetDownEnabled(false);
  spin->SetUpEnabled(true);
  EXPECT_EQ(spin->children().last(), spin->UpButton());
  QIcon before = spin->UpButton()->icon();
  // An empty icon must leave the glyph in place; the same cache key shows that the icon was not
  // replaced.
  spin->SetUpGlyph(QIcon());
  EXPECT_EQ(spin->UpButton()->icon().cacheKey(), before.cacheKey());
}

}  // namespace
