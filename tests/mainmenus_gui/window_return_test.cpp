// Without a window manager, the main window has the keyboard again as soon
// as a dialog, the wizard, the help window or the last of a series of
// message boxes closes, however it closes: the control that had the focus
// has it, Alt+F and Alt+T open their menus and the size field's right-click
// menu opens the distribution dialog, all without a click into the window
// firs
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <fstream>
#include <functional>
#include <memory>

#include "mainpages_gui/DialogGestures.h"
#include "models/BuiltinModels.h"
#include "mainpages_gui/PagesFixture.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "support/TempDir.h"
#include "ui/dialogs/CostDriverEditor.h"
#include "ui/dialogs/DistributionDialogs.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainMenus.h"
#include "ui_gui/WindowReturn.h"

namespace {

using dialog_test::Click;
using window_return_test::AnsweredBoxes;
using window_return_test::ChoosePopupItem;
using window_return_test::HasTheKeyboardSoon;
using window_return_test::KeyboardWindow;
using window_return_test::LetItSettle;
using window_return_test::MenuOfAltKey;
using window_return_test::PressKey;
using window_return_test::TypeFileName;

// Puts the help window, the file dialogs and an observer of modal dialogs in the program's global
// hooks for one test. The methods open a window by a user's gesture and close it from inside the
// observer. They note in focusBehind_ which control the main window should have focused again, and
// the test compares it afterwards.
class WindowReturnTest : public pages_test::PagesTest {
 protected:
  // The base class and StartWith come first, because the file dialogs are built on form().
  void SetUp() override {
    PagesTest::SetUp();
    StartWith(pages_test::kCocomoII);
    help_ = std::make_unique<ui::TRTFHelpForm>();
    ui::InstallHelpWindow(*help_);
    fileDialogs_ = std::make_unique<platform::QtFileDialogs>(&form());
    platform::InstallFileDialogs(fileDialogs_.get());
  }
  // Each hook is cleared before the object behind it goes: the help viewer is uninstalled before
  // help_ is destroyed, and the file dialogs before the fixture's members are.
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    platform::InstallFileDialogs(nullptr);
    platform::InstallHelpViewer(nullptr);
    help_.reset();
    ui::ResetCostDriverEditorPosition();
    PagesTest::TearDown();
  }

  // The dialog the gesture opens runs the steps once it is on screen; the
  // main window's focused control then is noted.
  void WhileOpen(const std::function<void()>& gesture, const std::function<void(QDialog&)>& steps) {
    // Counts dialogs, not calls of steps. A dialog opened from within the steps raises it to 2 and
    // is otherwise ignored, which is why the check at the end is for at least 1.
    int opened = 0;
    platform::InstallModalObserver([&](QDialog& d) {
      if (opened++ > 0) return;  // a dialog the steps open runs its own way
      // Asked of the form, not of the application: the dialog has the keyboard by now, but a
      // window still remembers its own focused child.
      focusBehind_ = form().focusWidget();
      EXPECT_TRUE(HasTheKeyboardSoon(&d));
      steps(d);
      // A dialog the steps failed to close counts as a failure and is then rejected, so that the
      // remaining cases can still run.
      if (d.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        d.reject();
      }
    });
    gesture();
    // The observer refers to locals of this method, so it must be removed before they go out of
    // scope.
    platform::InstallModalObserver(nullptr);
    EXPECT_GE(opened, 1);
  }
  void ChooseMenuItem(const char* name) { window_return_test::ChooseMenuItem(form().menuBar(), ui::MenuItem(form(), name)); }
  // "Select Distribution..." from the size field's right-click menu: the
  // title of the dialog it opened, which is cancelled.
  std::string SelectDistribution() {
    // The result names the step that failed: this text remains if the menu item was chosen but no
    // dialog came, and "(no menu opened)" replaces it if the item could not be chosen.
    std::string opened = "(no dialog opened)";
    platform::InstallModalObserver([&](QDialog& d) {
      opened = d.windowTitle().toStdString();
      d.reject();
    });
    if (!ChoosePopupItem(form().Field("CEDSI"), "DistributionMenu", "DistributionClick")) opened = "(no menu opened)";
    // The observer stays installed while events settle, so a dialog that opens slightly late is
    // still seen and cancelled.
    LetItSettle();
    platform::InstallModalObserver(nullptr);
    return opened;
  }

  std::unique_ptr<ui::TRTFHelpForm> help_;
  std::unique_ptr<platform::QtFileDialogs> fileDialogs_;
  // Becomes null if the control is destroyed meanwhile, in which case the focus comparison is
  // skipped.
  QPointer<QWidget> focusBehind_;
  test_support::TempDir dir_{"pelmar_return_"};
};

// The closing gestures of a dialog.
void Escape(QWidget&) { EXPECT_TRUE(PressKey(Qt::Key_Escape)); }
// close() sends a close event, as the frame's button does, whereas the hide() used in other cases
// sends none. Taking a QWidget lets the gesture serve both dialogs and the help window.
void FrameClose(QWidget& w) { w.close(); }

TEST_F(WindowReturnTest, AfterAnyWindowClosesTheMainWindowHasTheKeyboard) {
  const std::string usc = dir_.File("damaged.est");
  std::ofstream(usc, std::ios::binary) << "not a USC header\r\nnot a project\r\n";
  struct Case {
    const char* window;
    const char* how;
    std::function<void()> openAndClose;
  };
  // The closing step is captured by value because the returned function runs later, in the loop,
  // when this parameter no longer exists.
  const auto driverEditor = [this](std::function<void(QDialog&)> close) {
    return [this, close] {
      WhileOpen([&] { QTest::mouseClick(form().DriverButton[models::kRELY], Qt::LeftButton); }, close);
    };
  };
  const auto fromMenu = [this](const char* item, std::function<void(QDialog&)> close) {
    return [this, item, close] { WhileOpen([&] { ChooseMenuItem(item); }, close); };
  };
  // The help window is not run through WhileOpen, whose observer handles only dialogs. The focus
  // is therefore noted before F1, while the main window is still active.
  const auto help = [this](std::function<void(QWidget&)> close) {
    return [this, close] {
      focusBehind_ = QApplication::focusWidget();
      ASSERT_TRUE(PressKey(Qt::Key_F1));
      ASSERT_TRUE(help_->isVisible());
      ASSERT_TRUE(HasTheKeyboardSoon(help_.get()));
      close(*help_);
    };
  };
  const Case cases[] = {
      {"Cost Driver Editor", "OK", driverEditor([](QDialog& d) { Click(d, "OKButton"); })},
      {"Cost Driver Editor", "Escape", driverEditor(Escape)},
      {"Cost Driver Editor", "its frame's close button", driverEditor(FrameClose)},
      {"Constrain Project", "OK", fromMenu("TotalSchedule1", [](QDialog& d) { Click(d, "OK"); })},
      {"Constrain Project", "Cancel", fromMenu("TotalSchedule1", [](QDialog& d) { Click(d, "Cancel"); })},
      {"Constrain Project", "hidden by the program", fromMenu("TotalSchedule1", [](QDialog& d) { d.hide(); })},
      {"the Cost Driver Editor over Constrain Project", "OK in each",
       fromMenu("TotalSchedule1",
                [](QDialog& d) {
                  // Takes the place of WhileOpen's observer, so that the editor opened by EditSCED
                  // is answered here with OK. WhileOpen removes it at the end.
                  platform::InstallModalObserver([](QDialog& editor) {
                    EXPECT_TRUE(HasTheKeyboardSoon(&editor));
                    Click(editor, "OKButton");
                  });
                  Click(d, "EditSCED");
                  LetItSettle();
                  EXPECT_EQ(KeyboardWindow(), &d) << "Constrain Project has the keyboard after the editor";
                  Click(d, "OK");
                })},
      {"Create Estimate Wizard", "Cancel", fromMenu("CreateEstimateWizard1", [](QDialog& d) { Click(d, "Cancel"); })},
      {"Create Estimate Wizard", "its frame's close button", fromMenu("CreateEstimateWizard1", FrameClose)},
      {"help window", "Escape", help(Escape)},
      {"help window", "its frame's close button", help(FrameClose)},
      {"help window", "hidden by the program", help([](QWidget& w) { w.hide(); })},
      {"Constrain Project chosen in the main window while the help window had the keyboard", "Cancel",
       [this] {
         ASSERT_TRUE(PressKey(Qt::Key_F1));
         ASSERT_TRUE(HasTheKeyboardSoon(help_.get()));
         // The main window's menu by the mouse, which makes no window active.
         WhileOpen([&] { ChooseMenuItem("TotalSchedule1"); }, [](QDialog& d) { Click(d, "Cancel"); });
         LetItSettle();
         EXPECT_TRUE(help_->isVisible());
         EXPECT_EQ(KeyboardWindow(), &form()) << "the dialog's owner, not the window active before it";
         help_->hide();
       }},
      {"two message boxes after a file dialog", "OK in each",
       [this, usc] {
         // Exists before the gesture, so that boxes raised while the menu command is still running
         // are covered too.
         AnsweredBoxes boxes;
         WhileOpen([&] { ChooseMenuItem("ImportUSCEstimate"); }, [&](QDialog& d) { TypeFileName(d, usc); });
         LetItSettle();
         EXPECT_EQ(boxes.Texts().size(), 2u);
       }},
      {"the size's distribution dialog over its rules box", "OK in the box, Cancel in the dialog",
       [this] {
         AnsweredBoxes boxes;
         platform::InstallModalObserver([&](QDialog& d) {
           focusBehind_ = form().focusWidget();  // none: the field was left before the dialog opened
           EXPECT_TRUE(HasTheKeyboardSoon(&d));
           Click(d, "UniformRadioButton");
           // A minimum of 3000 above a maximum of 1000 breaks the rules, so Apply raises one box
           // and the dialog stays open until Cancel.
           dialog_test::Type(d, "Uniform_Min", "3000", true);
           dialog_test::Type(d, "Uniform_Max", "1000", true);
           Click(d, "ApplyButton");
           EXPECT_EQ(boxes.Texts().size(), 1u);
           LetItSettle();
           EXPECT_EQ(KeyboardWindow(), &d) << "the dialog has the keyboard after its box";
           Click(d, "CancelButton");
         });
         EXPECT_TRUE(ChoosePopupItem(form().Field("CEDSI"), "DistributionMenu", "DistributionClick"));
         platform::InstallModalObserver(nullptr);
       }},
  };
  // Every case starts with the main window active and no noted control, so nothing carries over
  // from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + ", closed by " + c.how);
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    LetItSettle();
    focusBehind_ = nullptr;
    c.openAndClose();
    LetItSettle();
    // Checked before the menu keys and the distribution dialog, since those open windows of their
    // own and would disturb the state being tested.
    EXPECT_EQ(KeyboardWindow(), &form());
    if (focusBehind_ != nullptr) {
      EXPECT_EQ(QApplication::focusWidget(), focusBehind_.data());
    }
    EXPECT_EQ(MenuOfAltKey(Qt::Key_F), "File");
    EXPECT_EQ(MenuOfAltKey(Qt::Key_T), "Tools");
    EXPECT_EQ(SelectDistribution(), "Select SLOC Distribution");
  }
}

}  // namespace
