// F1 in a window that has no help context of its own, a file dialog of the
// estimation program: the dialog belongs to the window it was opened from,
// and F1 in it, wherever it lands (the control the dialog focuses, the list
// of files clicked into, the file type list dropped down), shows the
// section of what the user looks at there: the page in view for the dialogs
// of the File menu, the Export window's section for the Save dialog it
// opens. One section each time, never message 11. Each step is the user's
// gesture: a click through the window system, then F1 to the window that
// has the focus.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/gui/ReportExport.h"
#include "help_gui/HelpFixture.h"
#include "help_gui/HelpGestures.h"
#include "help_gui/HelpShown.h"
#include "help_gui/PageSections.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "reports/gui/ReportWindows.h"
#include "ui/help/HelpKeys.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/MainMenus.h"
#include "ui/main/MainTabs.h"

namespace {

using help_test::kPageSections;

class HelpFileDialogsTest : public help_test::HelpFixture {
 protected:
  void SetUp() override {
    HelpFixture::SetUp();
    ui::ResetHelpKeys();
    savedExportRunner_ = exports::gui::RunExportDialog();
  }
  void TearDown() override {
    platform::InstallFileDialogs(nullptr);
    exports::gui::RunExportDialog() = savedExportRunner_;
    for (QWidget* report : reports::gui::OpenReportWindows()) report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HelpFixture::TearDown();
  }
  // The program's main window, with the file dialogs the program installs.
  void StartWithFileDialogs() {
    StartWithHelp(pages_test::kCocomoII);
    fileDialogs_ = std::make_unique<platform::QtFileDialogs>(&form());
    platform::InstallFileDialogs(fileDialogs_.get());
  }
  // A click at the point of the widget through the window system.
  void ClickAt(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
    Settle();
    Settle();
  }
  void ShowPage(int page) {
    QTabBar* tabs = form().TabSet();
    for (int tab = 0; tab < tabs->count(); ++tab) {
      if (ui::NotebookPageOfTab(form(), tab) == page) ClickAt(tabs, tabs->tabRect(tab).center());
    }
    ASSERT_EQ(form().Notebook()->currentIndex(), page);
  }
  // The item chosen with the mouse: its menu opened from the menu bar, then
  // a click on the item.
  void ChooseMenuItem(QAction* item) {
    ASSERT_NE(item, nullptr);
    const std::vector<QMenu*> path = help_test::MenuPath(item);
    ASSERT_EQ(path.size(), 1u);
    QMenuBar* bar = form().menuBar();
    ClickAt(bar, bar->actionGeometry(path.front()->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return path.front()->isVisible(); }));
    QTest::mouseMove(path.front(), path.front()->actionGeometry(item).center());
    ClickAt(path.front(), path.front()->actionGeometry(item).center());
  }
  // F1 as the keyboard gives it: to the window that has the focus.
  void PressF1() {
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr) << "no window has the focus";
    QTest::keyClick(window, Qt::Key_F1);
    Settle();
  }
  // F1 after each gesture in the file dialog shows the heading, with no
  // message instead; the help window is put away before the next.
  void CheckFileDialog(QDialog& dialog, const char* heading) {
    auto* files = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_TRUE(qobject_cast<QFileDialog*>(&dialog) != nullptr && files != nullptr && types != nullptr);
    const std::pair<const char*, std::function<void()>> gestures[] = {
        {"as it opens", [] {}},
        {"in the list of files", [&] { ClickAt(files->viewport(), QPoint(4, 4)); }},
        {"in the file type list dropped down",
         [&] {
           ClickAt(types, types->rect().center());
           ASSERT_TRUE(QTest::qWaitFor([&] { return types->view()->isVisible(); }));
         }},
    };
    for (const auto& [where, gesture] : gestures) {
      SCOPED_TRACE(where);
      help_->hide();
      Activate(&dialog);
      // The keyboard is the dialog's, as the user sees it once it is up.
      ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == dialog.windowHandle(); }));
      gesture();
      platform::ClearHelpRequests();
      boxes_.Clear();
      PressF1();
      EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
      EXPECT_EQ(help_test::TopText(*help_, platform::HelpRequests(), ui::HelpPageOf).toStdString(), heading);
      EXPECT_TRUE(dialog.isVisible());
    }
    help_->hide();
  }
  // Runs the steps on the file dialog the gesture opens; it is then cancelled.
  void OnFileDialog(const std::function<void()>& open, const char* heading) {
    int opened = 0;
    platform::InstallModalObserver([&](QDialog& d) {
      ++opened;
      CheckFileDialog(d, heading);
      d.reject();
    });
    open();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_EQ(opened, 1);
  }

  std::unique_ptr<platform::QtFileDialogs> fileDialogs_;
  exports::gui::ExportDialogRunner savedExportRunner_;
};

// Each file dialog of the File menu, chosen with the mouse on a page of its
// own: F1 in it shows that page's section.
TEST_F(HelpFileDialogsTest, F1InEachFileDialogOfTheFileMenuShowsThePageInView) {
  StartWithFileDialogs();
  const std::pair<const char*, int> items[] = {
      {"OpenEstimate", 0}, {"SaveEstimateAs", 1}, {"LoadModel", 8},
      {"Import", 3},       {"SaveCommandsAs", 6}, {"ImportUSCEstimate", 2},
  };
  for (const auto& [item, page] : items) {
    SCOPED_TRACE(item);
    Activate(&form());
    ShowPage(page);
    OnFileDialog([&] { ChooseMenuItem(ui::MenuItem(form(), item)); }, kPageSections[page]);
  }
}

// The help window in front, the user chooses an item of the main window's
// File menu with the mouse: the dialog belongs to the main window, and F1
// in it shows the page in view there, not the help window's own section.
TEST_F(HelpFileDialogsTest, F1InAFileDialogChosenWhileTheHelpWindowIsInFrontShowsThePageInView) {
  StartWithFileDialogs();
  Activate(&form());
  ShowPage(8);
  ui::MenuItem(form(), "MainHelp")->trigger();
  Settle();
  ASSERT_TRUE(help_->isVisible());
  Activate(help_.get());
  OnFileDialog([&] { ChooseMenuItem(ui::MenuItem(form(), "LoadModel")); }, kPageSections[8]);
}

// The Save dialog of the Export window, opened from a report window: F1 in
// it shows the Export window's section, not the main window's page.
TEST_F(HelpFileDialogsTest, F1InTheExportWindowsSaveDialogShowsTheExportSection) {
  StartWithFileDialogs();
  ui::MenuItem(form(), "DetailReport")->trigger();
  Settle();
  ASSERT_FALSE(reports::gui::OpenReportWindows().isEmpty());
  QWidget* report = reports::gui::OpenReportWindows().front();
  int opened = 0;
  exports::gui::RunExportDialog() = [&](QDialog& d) {
    ++opened;
    d.show();
    Activate(&d);
    ClickAt(d.findChild<QRadioButton*>(QStringLiteral("CSV")), QPoint(4, 8));
    OnFileDialog([&] { ClickAt(d.findChild<QPushButton*>(QStringLiteral("ExportButton")), QPoint(8, 8)); },
                 "Export");
  };
  Activate(report);
  ClickAt(report->findChild<QPushButton*>(QStringLiteral("ExportButton")), QPoint(8, 8));
  Settle();
  EXPECT_EQ(opened, 1);
}

}  // namespace
