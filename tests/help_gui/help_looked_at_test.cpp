// F1 shows the section of what the user looks at, whatever the program did
// with the focus since: a button of the Increments page just clicked (the
// focus goes back to the delay field), a tab just clicked (the page may put
// the focus on a field elsewhere), the page a cancelled worksheet returns
// to, the field a pop-up menu was opened from while the help window is up,
// the page in view after a dialog of the menus is cancelled, and the box of
// an open drop-down list. Where nothing has a section, F1
// says so once. Each step is the user's gesture: a click through the window
// system, then F1 to the window that has the focus.
#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "help_gui/HelpFixture.h"
#include "help_gui/HelpGestures.h"
#include "help_gui/HelpShown.h"
#include "help_gui/PageSections.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "ui/controls/MyComboBox.h"
#include "ui/help/HelpKeys.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainTabs.h"
#include "ui/worksheets/Worksheets.h"

namespace {

using help_test::kPageSections;

const char* const kNoHelpForTopic = "Sorry, no help available for this topic.";
constexpr int kIncrementsPage = 6;

class HelpLookedAtTest : public help_test::HelpFixture {
 protected:
  void SetUp() override {
    HelpFixture::SetUp();
    ui::ResetHelpKeys();
  }
  void StartWithHelp(const char* model) {
    ui::InstallWorksheets();
    HelpFixture::StartWithHelp(model);
  }
  QString TopText() { return help_test::TopText(*help_, platform::HelpRequests(), ui::HelpPageOf); }
  void Forget() {
    platform::ClearHelpRequests();
    boxes_.Clear();
  }
  // A click at the point of the widget through the window system.
  void ClickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, at));
    Settle();
    Settle();
  }
  void ClickTab(int tab) {
    QTabBar* tabs = form().TabSet();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    Settle();
    Settle();
    ASSERT_EQ(form().Notebook()->currentIndex(), ui::NotebookPageOfTab(form(), tab));
  }
  void ShowPage(int page) {
    for (int tab = 0; tab < form().TabSet()->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) == page) ClickTab(tab);
    }
    ASSERT_EQ(form().Notebook()->currentIndex(), page);
  }
  // The item chosen with the mouse: its menu opened from the menu bar, each
  // submenu on the way, then a click on the item.
  void ChooseMenuItem(QAction* item) {
    ASSERT_NE(item, nullptr);
    const std::vector<QMenu*> path = help_test::MenuPath(item);
    ASSERT_FALSE(path.empty());
    QMenuBar* bar = form().menuBar();
    ClickAt(bar, bar->actionGeometry(path.front()->menuAction()).center());
    for (std::size_t k = 1; k < path.size(); ++k) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return path[k - 1]->isVisible(); }));
      ClickAt(path[k - 1], path[k - 1]->actionGeometry(path[k]->menuAction()).center());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return path.back()->isVisible(); }));
    QTest::mouseMove(path.back(), path.back()->actionGeometry(item).center());
    ClickAt(path.back(), path.back()->actionGeometry(item).center());
  }
  // F1 as the keyboard gives it: to the window that has the focus; where
  // none has it (no window manager gave it back), to the window the user is
  // back in.
  void PressF1(QWidget* backIn = nullptr) {
    QWindow* window = QGuiApplication::focusWindow();
    if (window == nullptr && backIn != nullptr) window = backIn->windowHandle();
    ASSERT_NE(window, nullptr) << "no window has the focus";
    QTest::keyClick(window, Qt::Key_F1);
    Settle();
  }
  // The one request shows the heading, with no message instead.
  void ExpectSection(const char* heading) {
    EXPECT_TRUE(TopText().startsWith(QLatin1String(heading))) << TopText().toStdString();
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
};

// Each button of the Increments page, clicked: the start-point buttons have
// a section of their own, the others show the page's, although the click
// leaves the focus in the delay field.
TEST_F(HelpLookedAtTest, F1AfterAClickOnEachButtonOfTheIncrementsPageShowsItsSection) {
  StartWithHelp(pages_test::kCocomoII);
  const char* const startPoints[] = {"SDRRadioButton", "SSRRadioButton", "PDWRadioButton", "PDRRadioButton"};
  for (const char* model : {pages_test::kCocomoII, pages_test::kCocomo81}) {
    Use(model);
    ShowPage(kIncrementsPage);
    QWidget* page = form().Notebook()->widget(kIncrementsPage);
    std::set<QString> clicked;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || !button->isEnabled()) continue;
      SCOPED_TRACE(testing::Message() << model << ", " << button->objectName().toStdString());
      const bool startPoint = std::any_of(std::begin(startPoints), std::end(startPoints),
                                          [&](const char* name) { return button->objectName() == QLatin1String(name); });
      Forget();
      Activate(&form());
      ClickAt(button, startPoint ? QPoint(6, button->height() / 2) : button->rect().center());
      PressF1();
      ExpectSection(startPoint ? "Start Point" : kPageSections[kIncrementsPage]);
      clicked.insert(button->objectName());
    }
    EXPECT_EQ(clicked.count(QStringLiteral("ResetPhasingButton")), 1u);
    EXPECT_GE(clicked.size(), 4u);
  }
}

// Every tab of the notebook, clicked, for each kind of model: F1 shows the
// section of the page shown, wherever the page put the focus.
TEST_F(HelpLookedAtTest, F1AfterEachTabChangeShowsThatPagesSection) {
  StartWithHelp(pages_test::kCocomoII);
  for (const char* model : {pages_test::kCocomoII, pages_test::kCocomo81, pages_test::kAda, pages_test::kCosysmo}) {
    Use(model);
    QTabBar* tabs = form().TabSet();
    // Each page entered from another one.
    for (int tab = tabs->count() - 1; tab >= 0; --tab) {
      const int page = ui::NotebookPageOfTab(form(), tab);
      SCOPED_TRACE(testing::Message() << model << ", " << tabs->tabText(tab).toStdString());
      Forget();
      Activate(&form());
      ClickTab(tab);
      PressF1();
      ExpectSection(kPageSections[page]);
    }
  }
}

// A worksheet opened from its button and cancelled with the mouse: F1 then
// shows the section of the page the user is back on.
TEST_F(HelpLookedAtTest, F1AfterCancelInAWorksheetShowsThePageReturnedTo) {
  StartWithHelp(pages_test::kCocomoII);
  struct Opener {
    int page;
    const char* button;
  };
  // The worksheets with a Cancel button, from each page that opens them.
  const Opener openers[] = {
      {3, "AAButton"},       {3, "UNFMButton"},   {4, "FPAdjust"},
      {4, "DSIperFPButton"}, {9, "UseWorksheet"}, {10, "SUMNButton"},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.button);
    ShowPage(o.page);
    Forget();
    Activate(&form());
    bool opened = false;
    platform::InstallModalObserver([&](QDialog& d) {
      opened = true;
      auto* cancel = d.findChild<QAbstractButton*>(QStringLiteral("CancelButton"));
      ASSERT_NE(cancel, nullptr);
      QTest::mouseClick(cancel, Qt::LeftButton);
      EXPECT_FALSE(d.isVisible());
    });
    ClickAt(W<QAbstractButton>(o.button), QPoint(8, 8));
    platform::InstallModalObserver(nullptr);
    ASSERT_TRUE(opened);
    Forget();
    PressF1(&form());
    ExpectSection(kPageSections[o.page]);
  }
}

// A dialog of the menus, chosen with the mouse and closed with its Cancel
// button or Escape, where no window manager gives the focus back: the field
// the page in view gave the keyboard to has it again, and F1 shows that
// field's section, else the page's; never message 11.
TEST_F(HelpLookedAtTest, F1AfterADialogOfTheMenusClosesShowsTheSectionOfWhereTheKeyboardIsBack) {
  StartWithHelp(pages_test::kCocomoII);
  platform::QtFileDialogs fileDialogs(&form());
  platform::InstallFileDialogs(&fileDialogs);
  const auto cancel = [](QDialog& d) {
    auto* button = d.findChild<QAbstractButton*>(QStringLiteral("Cancel"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  };
  const auto escape = [](QDialog& d) {
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
  };
  struct Closed {
    const char* item;
    int page;
    std::function<void(QDialog&)> close;
    const char* section;
  };
  const Closed dialogs[] = {
      // Tools > Constrain Project... > Cancel: BRAK's section is its page's.
      {"TotalSchedule1", 2, cancel, kPageSections[2]},
      // File > Select Model... > Escape: the cost fields have no section.
      {"SelectModelFromList", 8, escape, kPageSections[8]},
      // File > Open Model... > Escape: back in AMCF.
      {"LoadModel", 10, escape, "Annual Change Factor (AMCF)"},
  };
  for (const Closed& c : dialogs) {
    SCOPED_TRACE(c.item);
    Activate(&form());
    ShowPage(c.page);
    bool opened = false;
    platform::InstallModalObserver([&](QDialog& d) {
      opened = true;
      c.close(d);
      EXPECT_FALSE(d.isVisible());
    });
    ChooseMenuItem(ui::MenuItem(form(), c.item));
    platform::InstallModalObserver(nullptr);
    ASSERT_TRUE(opened);
    Forget();
    PressF1(&form());
    ExpectSection(c.section);
  }
  platform::InstallFileDialogs(nullptr);
}

// The Size field's own pop-up menu, opened with the right mouse button
// while the help window is up and in front: F1 on an item shows the field's
// section, not what the help window shows.
TEST_F(HelpLookedAtTest, F1InTheSizeFieldsMenuOpenedAfterTheHelpWindowShowsTheFieldsSection) {
  StartWithHelp(pages_test::kCocomoII);
  ui::MenuItem(form(), "MainHelp")->trigger();
  Settle();
  ASSERT_TRUE(help_->isVisible());
  Activate(help_.get());
  ui::TMyEdit* size = form().Field("CEDSI");
  Forget();
  ClickAt(size, QPoint(4, 8), Qt::RightButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_Down);
  ASSERT_NE(menu->activeAction(), nullptr);
  PressF1();
  ExpectSection("New Size");
}

// F1 into each kind of open pop-up: the section of the box or field it
// belongs to, or of the highlighted menu item; the pop-up closes.
TEST_F(HelpLookedAtTest, F1IntoEachKindOfOpenPopUpShowsTheRightSection) {
  StartWithHelp(pages_test::kCocomoII);
  struct PopUp {
    const char* what;
    const char* heading;
    std::function<void()> open;
  };
  const PopUp popUps[] = {
      {"PREC's drop-down list", "PREC, Precedentedness.",
       [this] {
         ShowPage(1);
         QComboBox* box = W<ui::TMyComboBox>("PRECComboBox")->Box();
         ClickAt(box, box->rect().center());
         ASSERT_TRUE(box->view()->isVisible());
         QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
       }},
      {"the Size field's pop-up menu", "New Size",
       [this] {
         ShowPage(0);
         ClickAt(form().Field("CEDSI"), QPoint(4, 8), Qt::RightButton);
       }},
      {"the File menu", "The File Menu",
       [this] {
         QMenuBar* bar = form().menuBar();
         ClickAt(bar, bar->actionGeometry(bar->findChild<QMenu*>(QStringLiteral("File1"))->menuAction()).center());
       }},
  };
  for (const PopUp& p : popUps) {
    SCOPED_TRACE(p.what);
    Activate(&form());
    p.open();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Forget();
    PressF1();
    ExpectSection(p.heading);
  }
}

// A window where nothing has a section: F1 gives message 11, once, and asks
// the help for nothing.
TEST_F(HelpLookedAtTest, F1WhereNothingHasAContextShowsMessage11Once) {
  StartWithHelp(pages_test::kCocomoII);
  QWidget bare;
  auto* field = new QLineEdit(&bare);
  bare.resize(200, 60);
  bare.show();
  Activate(&bare);
  ClickAt(field, QPoint(4, 8));
  Forget();
  PressF1();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_NE(boxes_.LastText().find(kNoHelpForTopic), std::string::npos) << boxes_.LastText();
  EXPECT_TRUE(platform::HelpRequests().empty());
  EXPECT_FALSE(help_->isVisible());
}

}  // namespace
