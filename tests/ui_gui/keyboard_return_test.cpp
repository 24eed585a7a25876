// The estimation program without a window manager (offscreen, and on a
// bare X server in the entry ui_gui_keyboard_x11): whichever window or box a
// menu item or a page opens, once it is closed at the keyboard the control
// that had the keyboard before has it again; a key typed then goes into that
// control. A new estimate's name field takes the keyboard, so a name typed
// at once names it.
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "commands/CommandQueue.h"
#include "commands/gui/CommandForm.h"
#include "core/Estimate.h"
#include "core/TextHelpers.h"
#include "models/BuiltinModels.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/WindowActivation.h"
#include "reports/gui/ReportWindows.h"
#include "support/StartedProgram.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainTabs.h"
#include "ui/worksheets/Worksheets.h"
#include "ui_gui/KeyboardReturn.h"

namespace {

using keyboard_return_test::ClosedAtTheKeyboard;
using keyboard_return_test::ExpectTheKeyboardIn;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::PressKey;

class PelmarKeyboardReturn : public ui_test::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    help_ = std::make_unique<ui::TRTFHelpForm>();
    ui::InstallHelpWindow(*help_);
    ASSERT_NO_FATAL_FAILURE(StartAsTheProgram());
  }
  void TearDown() override {
    Stop();
    platform::InstallHelpViewer(nullptr);
    help_.reset();
    MainWindowTest::TearDown();
  }
  // The program's windows made and started as its main routine does, with
  // no estimate but the one it starts with.
  void StartAsTheProgram() {
    test_support::ResetProgramState();
    ui::InstallWorksheets();
    form_ = std::make_unique<ui::TMainPelmarForm>();
    form_->ScreenHeight = [] { return 1024; };
    form_->CommandWindow = &commandWindow_;
    fileDialogs_ = std::make_unique<platform::QtFileDialogs>(form_.get());
    platform::InstallFileDialogs(fileDialogs_.get());
    form_->startUp();
    platform::ShowWithTheKeyboard(*form_);
    LetItSettle();
    ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
  }
  void Stop() {
    reports::gui::CloseAllReportWindows();
    commandWindow_.hide();
    help_->hide();
    LetItSettle();
    platform::InstallFileDialogs(nullptr);
    form_.reset();
  }
  // A click into the control, through the window, as the mouse gives it.
  static void ClickInto(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, QPoint(6, control->height() / 2)));
    LetItSettle();
  }
  // The size field clicked into: a text field, not the first of the window.
  QWidget* SizeField() {
    ClickInto(form().Field("CEDSI"));
    return form().Field("CEDSI");
  }
  // RELY's button, reached from the size field by Tab: not a text field.
  QWidget* RelyButton() {
    SizeField();
    QWidget* button = form().DriverButton[models::kRELY];
    for (int tab = 0; tab < 20 && QApplication::focusWidget() != button; ++tab) EXPECT_TRUE(PressKey(Qt::Key_Tab));
    return button;
  }

  // The notebook's page that holds the control, shown by a click on its tab.
  void ShowPageOf(QWidget* control) {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (tabs->isTabVisible(tab) &&
          form().Notebook()->widget(ui::NotebookPageOfTab(form(), tab))->isAncestorOf(control)) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        LetItSettle();
        return;
      }
    }
    ADD_FAILURE() << "no tab shows " << control->objectName().toStdString();
  }
  // After a command that opened no window, a key typed renames neither the
  // estimate nor the component.
  void ExpectNoKeyIntoTheNames() {
    QWidget* names[] = {form().Field("EName"), form().Field("CName")};
    std::vector<QString> before;
    for (QWidget* name : names) before.push_back(keyboard_return_test::TextOf(name));
    EXPECT_TRUE(PressKey(Qt::Key_Q));
    EXPECT_TRUE(PressKey(Qt::Key_Return));
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(keyboard_return_test::TextOf(names[k]), before[k]) << names[k]->objectName().toStdString();
    }
  }
  // The control clicked: it takes the keyboard, and what it opens comes.
  static void Click(QWidget* control) { ClickInto(control); }
  static void Space(QWidget*) { EXPECT_TRUE(PressKey(Qt::Key_Space)); }
  // A right click on the control, through its window.
  static void RightClick(QWidget* control) {
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      control->mapTo(window, QPoint(6, control->height() / 2)));
  }
  // Each gesture on the control opens a window or a box; once each is
  // closed at the keyboard, the control has the keyboard again.
  static void ExpectBackAfterEach(QWidget* control, const std::vector<std::function<void(QWidget*)>>& gestures) {
    for (const auto& gesture : gestures) {
      ClosedAtTheKeyboard closing;
      gesture(control);
      ASSERT_TRUE(closing.AllClosedAndBackIn(control->window()));
      EXPECT_FALSE(closing.Opened().empty()) << "nothing opened from " << control->objectName().toStdString();
      ExpectTheKeyboardIn(control);
      if (keyboard_return_test::IsTextField(control)) PressKey(Qt::Key_Escape);
    }
  }
  // The dialog the menu item opens runs the steps once it has the keyboard,
  // then is closed by Escape; the size field, which had the keyboard before,
  // has it again.
  void InDialogOf(const char* item, const std::function<void(QDialog&)>& steps) {
    QWidget* size = SizeField();
    int opened = 0;
    platform::InstallModalObserver([&](QDialog& dialog) {
      if (opened++ > 0) return;
      ASSERT_TRUE(HasTheKeyboardSoon(&dialog));
      steps(dialog);
      EXPECT_TRUE(PressKey(Qt::Key_Escape));
      if (dialog.isVisible()) {
        ADD_FAILURE() << "Escape left " << dialog.windowTitle().toStdString() << " open";
        dialog.reject();
      }
    });
    window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), item));
    LetItSettle();
    platform::InstallModalObserver(nullptr);
    EXPECT_GE(opened, 1);
    ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
    ExpectTheKeyboardIn(size);
  }

  std::unique_ptr<ui::TRTFHelpForm> help_;
  commands::TCommandForm commandWindow_;
  std::unique_ptr<platform::QtFileDialogs> fileDialogs_;
};

// Every item of the menu bar but Exit, chosen by its keys or by the mouse
// from the size field or from RELY's button: each window and box it opens
// is closed at the keyboard, and that control has the keyboard again.
TEST_F(PelmarKeyboardReturn, EveryMenuItemsWindowsGiveTheKeyboardBack) {
  const std::set<std::string> left = {"Exit"};
  // Commands on estimates, components and report windows that need no answer.
  const std::set<std::string> noWindow = {"NewCOCOMOEstimate",
                                          "NewCOSYSMOEstimate",
                                          "CopyEstimate",
                                          "CloseEstimate",
                                          "CloseAllReports1",
                                          "CloseReportforOtherEstimates1",
                                          "GotoParentComponent1",
                                          "GotoSubcomponent1",
                                          "GottoPreviousComponent1",
                                          "GotoNextComponent1",
                                          "CreateSubComponent1",
                                          "DeleteComponent1",
                                          "AssigntonextHigherIncrement1"};
  // The new estimate's name takes the keyboard.
  const std::set<std::string> newEstimate = {"NewCOCOMOEstimate", "NewCOSYSMOEstimate"};
  std::vector<std::string> items;
  for (QAction* menuAction : form().menuBar()->actions()) {
    if (menuAction->menu() == nullptr) continue;
    for (QAction* action : keyboard_return_test::CommandItems(menuAction->menu()))
      items.push_back(action->objectName().toStdString());
  }
  int item = 0;
  for (const std::string& name : items) {
    if (left.contains(name)) continue;
    const bool byKeys = item % 2 == 0 && !noWindow.contains(name);
    const bool onButton = item / 2 % 2 == 1;
    ++item;
    SCOPED_TRACE(name + (byKeys ? " by its keys" : " by the mouse") + (onButton ? ", from RELY" : ", from Size"));
    Stop();
    ASSERT_NO_FATAL_FAILURE(StartAsTheProgram());
    QAction* action = ui::MenuItem(form(), name.c_str());
    const QPointer<QWidget> control = onButton ? RelyButton() : SizeField();
    ASSERT_EQ(QApplication::focusWidget(), control.data());
    ClosedAtTheKeyboard closing;
    if (!byKeys || !keyboard_return_test::ChooseByKeys(form().menuBar(), action)) {
      window_return_test::ChooseMenuItem(form().menuBar(), action);
    }
    const bool back = closing.AllClosedAndBackIn(form_.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(closing.Opened().empty(), noWindow.contains(name));
    if (closing.Opened().empty()) {
      if (!newEstimate.contains(name)) ExpectNoKeyIntoTheNames();
      continue;
    }
    ExpectTheKeyboardIn(control);
    if (!onButton) PressKey(Qt::Key_Escape);
  }
}

// The boxes the commands ask or tell by, raised from a page's field as it
// commits and from the menus, each closed at the keyboard (Escape cancels
// a question). A field's commit leaves the keyboard where the same commit
// of a value that raises no box leaves it (Return leaves the field, Tab
// moves on); a menu's question, cancelled, leaves it with the control that
// had it before, and the answer changed nothing.
TEST_F(PelmarKeyboardReturn, TheBoxesOfFieldsAndCommandsGiveTheKeyboardBack) {
  const auto typeInto = [](Qt::Key commit) {
    return [commit](const char* text) {
      EXPECT_TRUE(PressKey(Qt::Key_End));
      for (int key = 0; key < 10; ++key) EXPECT_TRUE(PressKey(Qt::Key_Backspace));
      for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(QGuiApplication::focusWindow(), *c);
      EXPECT_TRUE(PressKey(commit));
    };
  };
  const auto menuItem = [this](const char* name) {
    return [this, name](const char*) {
      window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), name));
    };
  };
  struct Case {
    const char* what;
    // Puts the estimate in the state the box needs and the keyboard on the
    // control, by the user's gestures; the control.
    std::function<QWidget*()> control;
    std::function<void(const char* value)> gesture;
    const char* quiet;  // the value that raises no box; none: the gesture raises it whatever the value
    const char* boxed;
    const char* box;  // words of the box's text
  };
  const auto sizePastTheLimit = [this] {
    commands::DoCommand("brak 999");
    return SizeField();
  };
  const Case cases[] = {
      {"a size past the total's limit typed into the size field and Return", sizePastTheLimit,
       typeInto(Qt::Key_Return), "1234", "99999999", "The command would make total Size"},
      {"a size past the total's limit typed into the size field and Tab", sizePastTheLimit, typeInto(Qt::Key_Tab),
       "1234", "99999999", "The command would make total Size"},
      {"Close Estimate of a changed estimate, from RELY's button",
       [this, typeInto] {
         SizeField();
         typeInto(Qt::Key_Return)("4321");
         return RelyButton();
       },
       menuItem("CloseEstimate"), nullptr, "", "Estimate modified but not saved -- OK to delete?"},
      {"Delete Component of a component with a subcomponent, from RELY's button",
       [this] {
         window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "CreateSubComponent1"));
         LetItSettle();
         window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "GotoParentComponent1"));
         LetItSettle();
         return RelyButton();
       },
       menuItem("DeleteComponent1"), nullptr, "", "Component has subcomponents -- OK to delete?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stop();
    ASSERT_NO_FATAL_FAILURE(StartAsTheProgram());
    QPointer<QWidget> control = c.control();
    ASSERT_NE(control, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), control.data());
    QPointer<QWidget> expected = control;
    if (c.quiet != nullptr) {
      ClosedAtTheKeyboard none;
      c.gesture(c.quiet);
      ASSERT_TRUE(none.AllClosedAndBackIn(form_.get()));
      EXPECT_TRUE(none.Opened().empty()) << none.Opened().front();
      expected = QApplication::focusWidget();
      ClickInto(control);
    }
    const core::EstimateRecord* estimate = core::curest;
    const core::ComponentRecord* component = estimate->curcomponent;
    const int children = component->firstchild != nullptr ? 1 : 0;
    ClosedAtTheKeyboard closing;
    c.gesture(c.boxed);
    ASSERT_TRUE(closing.AllClosedAndBackIn(form_.get()));
    ASSERT_EQ(closing.Opened().size(), 1u);
    EXPECT_NE(closing.Opened().front().find(c.box), std::string::npos) << closing.Opened().front();
    EXPECT_EQ(core::curest, estimate);
    EXPECT_EQ(core::curest->curcomponent, component);
    EXPECT_EQ(component->firstchild != nullptr ? 1 : 0, children);
    keyboard_return_test::ExpectTheKeyboardAt(expected, *form_);
  }
}

// File > New COCOMO Estimate by its keys, by the mouse and by its tool
// button: the new estimate's name field has the keyboard, its name
// selected, and a name typed at once and Return name the estimate.
TEST_F(PelmarKeyboardReturn, ANewEstimatesNameTakesTheKeyboard) {
  struct Case {
    const char* gesture;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"Alt+F, N",
       [] {
         EXPECT_TRUE(PressKey(Qt::Key_F, Qt::AltModifier));
         EXPECT_TRUE(PressKey(Qt::Key_N));
       }},
      {"the menu by the mouse",
       [this] { window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "NewCOCOMOEstimate")); }},
      {"the C+ button", [this] { ClickInto(form().findChild<QWidget*>(QStringLiteral("NewCOCOMOSpeedButton"))); }},
  };
  int named = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    SizeField();
    const core::EstimateRecord* before = core::curest;
    c.run();
    LetItSettle();
    ASSERT_NE(core::curest, before) << "no new estimate";
    ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
    ASSERT_EQ(QApplication::focusWidget(), form().Field("EName"));
    const std::string name = "Nova" + std::to_string(++named);
    for (const char typed : name) QTest::keyClick(QGuiApplication::focusWindow(), typed);
    EXPECT_TRUE(PressKey(Qt::Key_Return));
    EXPECT_EQ(core::TrimTrailing(core::curest->name.str()), name);
    EXPECT_EQ(form().Field("EName")->text().trimmed().toStdString(), name);
  }
}

// The windows a page opens (every worksheet of the table of worksheet
// buttons, the Cost Driver Editor and a driver's help by RELY's button, the
// size's and a size driver's distribution dialogs, the help window by F1) and those opened from another window (a report's Export,
// the Cost Driver Editor from Constrain Project, the Cost Driver Wizard from
// the Create Estimate Wizard, the command window from the About box): once
// each window and box is closed at the keyboard, the control it was opened
// from has the keyboard again.
TEST_F(PelmarKeyboardReturn, TheWindowsOfPagesAndOfWindowsGiveTheKeyboardBack) {
  const std::vector<std::function<void(QWidget*)>> clickThenSpace = {Click, Space};
  for (const char* name : ui::kWorksheetButtons) {
    SCOPED_TRACE(name);
    // The Ada Process Model's worksheet is an Ada model's.
    if (std::string(name) == "APMButton") commands::DoCommand("dbselect \"APM_88\"");
    QWidget* button = form().findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    ShowPageOf(button);
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    ExpectBackAfterEach(button, clickThenSpace);
  }
  {
    SCOPED_TRACE("the Cost Driver Editor and RELY's help from RELY's button");
    ShowPageOf(SizeField());
    ExpectBackAfterEach(form().DriverButton[models::kRELY], {Click, Space, RightClick});
  }
  {
    SCOPED_TRACE("the size's distribution dialog and the help window, from the size field");
    ExpectBackAfterEach(
        SizeField(), {[](QWidget* size) {
          EXPECT_TRUE(window_return_test::ChoosePopupItem(size, "DistributionMenu", "DistributionClick"));
        }});
    ExpectBackAfterEach(SizeField(), {[](QWidget*) { EXPECT_TRUE(PressKey(Qt::Key_F1)); }});
  }
  {
    SCOPED_TRACE("a report's Export, its buttons taking no keyboard");
    SizeField();
    window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "DetailReport"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !reports::gui::OpenReportWindows().isEmpty(); }));
    QWidget* report = reports::gui::OpenReportWindows().back();
    ASSERT_TRUE(HasTheKeyboardSoon(report));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ExpectBackAfterEach(QApplication::focusWidget(), {[report](QWidget*) {
                          ClickInto(report->findChild<QWidget*>(QStringLiteral("ExportButton")));
                        }});
    EXPECT_TRUE(PressKey(Qt::Key_W, Qt::ControlModifier));
    ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
  }
  {
    SCOPED_TRACE("the Cost Driver Editor from Constrain Project");
    InDialogOf("TotalSchedule1", [&](QDialog& d) {
      ExpectBackAfterEach(d.findChild<QWidget*>(QStringLiteral("EditSCED")), clickThenSpace);
    });
  }
  {
    SCOPED_TRACE("the Cost Driver Wizard from the Create Estimate Wizard");
    InDialogOf("CreateEstimateWizard1", [&](QDialog& d) {
      auto* launch = d.findChild<QWidget*>(QStringLiteral("LaunchCDWizard"));
      auto* next = d.findChild<QWidget*>(QStringLiteral("Next"));
      for (int page = 0; page < 12 && !launch->isVisible(); ++page) ClickInto(next);
      ASSERT_TRUE(launch->isVisible());
      ExpectBackAfterEach(launch, clickThenSpace);
    });
  }
  {
    SCOPED_TRACE("the command window, by Ctrl+C in the About box, which it closes");
    QWidget* size = SizeField();
    std::optional<ClosedAtTheKeyboard> closing;
    platform::InstallModalObserver([&](QDialog& about) {
      ASSERT_TRUE(HasTheKeyboardSoon(&about));
      closing.emplace();
      EXPECT_TRUE(PressKey(Qt::Key_C, Qt::ControlModifier));
    });
    window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "About1"));
    platform::InstallModalObserver(nullptr);
    ASSERT_TRUE(closing.has_value());
    ASSERT_TRUE(closing->AllClosedAndBackIn(form_.get()));
    EXPECT_FALSE(closing->Opened().empty());
    ExpectTheKeyboardIn(size);
  }
  {
    SCOPED_TRACE("a size driver's distribution dialog, from its cell on a COSYSMO estimate's Size page");
    commands::DoCommand("estcreate \"Systems\"");
    commands::DoCommand("dbselect \"COSYSMO 2.0\"");
    LetItSettle();
    QWidget* cell = form().SizingEdit[0][0];
    ShowPageOf(cell);
    ClickInto(cell);
    ExpectBackAfterEach(cell, {[](QWidget* c) {
                          EXPECT_TRUE(window_return_test::ChoosePopupItem(c, "DistributionMenu", "DistributionClick"));
                        }});
  }
}

// The keyboard in the size field, the Estimate List chooses a COSYSMO
// estimate, whose pages show no size field, and is closed by Escape: the
// page then shown gives the keyboard to its first control (the first cell
// of the size drivers), where a key typed goes, not to the window's first.
TEST_F(PelmarKeyboardReturn, AControlGoneMeanwhileGivesTheKeyboardToThePagesFirst) {
  const std::string first = core::curest->name.str();
  commands::DoCommand("estcreate \"Systems\"");
  commands::DoCommand("dbselect \"COSYSMO 2.0\"");
  commands::DoCommand("estselect \"" + core::TrimTrailing(first) + "\"");
  LetItSettle();
  QWidget* size = SizeField();
  ASSERT_EQ(QApplication::focusWidget(), size);
  window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), "EstimateList1"));
  QWidget* list = ui::ListWindowOf(ui::ListWindow::Estimates);
  ASSERT_TRUE(HasTheKeyboardSoon(list));
  auto* names = list->findChild<QListWidget*>();
  const QList<QListWidgetItem*> systems = names->findItems(QStringLiteral("Systems"), Qt::MatchStartsWith);
  ASSERT_EQ(systems.size(), 1);
  QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualItemRect(systems.front()).center());
  LetItSettle();
  ASSERT_EQ(core::TrimTrailing(core::curest->name.str()), "Systems");
  ASSERT_FALSE(size->isVisible());
  EXPECT_TRUE(PressKey(Qt::Key_Escape));
  ASSERT_TRUE(HasTheKeyboardSoon(form_.get()));
  ExpectTheKeyboardIn(form().SizingEdit[0][0]);
}

// The rule on a window of three plain fields, the third clicked into: a
// window opened over it and closed at the keyboard gives the keyboard back
// to the third field (to the second where the user clicked into it
// meanwhile); where the third has gone, is hidden or disabled meanwhile, to
// the control the window names as its page's first (the second), or, naming
// none, to the window itself, where a key typed reaches no field. Never to
// the first field, where the window system moves the focus on from a
// control disabled, also while the window has the keyboard, before the
// other window opens.
TEST(KeyboardPlace, TheKeptControlElseThePagesFirstElseTheWindowItself) {
  enum class Meanwhile { Nothing, Clicked, Hidden, Disabled, Deleted, DisabledBefore };
  struct Case {
    const char* what;
    Meanwhile meanwhile;
    bool namesFirst;
    int expected;  // the field with the keyboard, 1..3; 0 for the window itself
  };
  const Case cases[] = {
      {"kept", Meanwhile::Nothing, true, 3},
      {"hidden", Meanwhile::Hidden, true, 2},
      {"disabled", Meanwhile::Disabled, true, 2},
      {"deleted", Meanwhile::Deleted, true, 2},
      {"disabled while it has the keyboard", Meanwhile::DisabledBefore, true, 2},
      {"kept, no first named", Meanwhile::Nothing, false, 3},
      {"the second clicked into", Meanwhile::Clicked, false, 2},
      {"hidden, no first named", Meanwhile::Hidden, false, 0},
      {"disabled, no first named", Meanwhile::Disabled, false, 0},
      {"deleted, no first named", Meanwhile::Deleted, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setObjectName(QStringLiteral("PlainWindow"));
    auto* layout = new QVBoxLayout(&window);
    QPointer<QLineEdit> fields[3];
    for (int k = 0; k < 3; ++k) {
      fields[k] = new QLineEdit(QStringLiteral("field %1").arg(k + 1), &window);
      fields[k]->setObjectName(QStringLiteral("Field%1").arg(k + 1));
      layout->addWidget(fields[k]);
    }
    if (c.namesFirst) platform::SetFirstControl(window, [&fields] { return fields[1].data(); });
    platform::ShowWithTheKeyboard(window);
    ASSERT_TRUE(HasTheKeyboardSoon(&window));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, fields[2]->geometry().center());
    LetItSettle();
    ASSERT_EQ(QApplication::focusWidget(), fields[2].data());
    if (c.meanwhile == Meanwhile::DisabledBefore) fields[2]->setEnabled(false);
    QWidget over;
    over.setWindowTitle(QStringLiteral("Over"));
    platform::InstallCloseKeys(over, true);
    over.resize(200, 100);
    platform::ShowWithTheKeyboard(over);
    ASSERT_TRUE(HasTheKeyboardSoon(&over));
    if (c.meanwhile == Meanwhile::Clicked) {
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, fields[1]->geometry().center());
      LetItSettle();
      ASSERT_EQ(window_return_test::KeyboardWindow(), &over);
    }
    if (c.meanwhile == Meanwhile::Hidden) fields[2]->hide();
    if (c.meanwhile == Meanwhile::Disabled) fields[2]->setEnabled(false);
    if (c.meanwhile == Meanwhile::Deleted) delete fields[2];
    EXPECT_TRUE(PressKey(Qt::Key_Escape));
    ASSERT_TRUE(HasTheKeyboardSoon(&window));
    keyboard_return_test::ExpectTheKeyboardAt(c.expected > 0 ? fields[c.expected - 1].data() : nullptr, window);
  }
}

}  // namespace
