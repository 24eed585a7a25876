// F1 everywhere in the estimation program, as the user presses it: on every
// item of every menu, in every window besides the main window's pages, and
// in the help window itself. Each F1 shows one section, the one that
// describes that item or window, at the top of the help window; none is
// silent and none says there is no help.
#include <QAbstractButton>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QContextMenuEvent>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "commands/gui/CommandForm.h"
#include "core/gui/WindowDebugForm.h"
#include "editor/gui/TormetHelp.h"
#include "export/gui/ExportForm.h"
#include "help_gui/HelpFixture.h"
#include "help_gui/HelpGestures.h"
#include "help_gui/HelpShown.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "reports/gui/ReportWindows.h"
#include "ui/help/HelpWindow.h"
#include "ui/main/ListWindows.h"
#include "ui/main/MainMenus.h"

namespace {

using help_test::WithoutAccessKeys;

// The section of each menu, which tells of every item that has none of its own.
const std::pair<const char*, const char*> kMenuSections[] = {
    {"File1", "The File Menu"},
    {"View1", "The View Menu"},
    {"Reports1", "Reports"},
    {"Components1", "The Components Menu"},
    {"Constraints1", "The Tools Menu"},
    {"Preferences1", "The Preferences Menu"},
    {"MonteCarlo1", "The Monte Carlo Menu"},
    {"Help1", "The Help Menu"},
};

// The menus whose items (those of the reports but the three Monte Carlo
// ones) each have a paragraph of their own, opening with the item's caption.
bool HasOwnParagraph(const QAction& item, const QString& menu) {
  if (menu == QLatin1String("File1")) return true;
  if (menu != QLatin1String("Reports1")) return false;
  for (const char* name : {"CumulativeProbabiltyGraph", "ProbabilityDistributionGraph", "RiskReport"}) {
    if (item.objectName() == QLatin1String(name)) return false;
  }
  return true;
}

class HelpKeysTest : public help_test::HelpFixture {
 protected:
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    // A report window is the program's: it goes before the estimates do.
    for (QWidget* report : reports::gui::OpenReportWindows()) report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HelpFixture::TearDown();
  }
  QString TopText() { return help_test::TopText(*help_, platform::HelpRequests(), ui::HelpPageOf); }
  // The menu's own entry and each of its items, highlighted in the open menu.
  void CheckMenu(QMenu* menu, const QString& section) {
    if (!menu->menuAction()->isVisible()) return;
    for (QAction* item : menu->actions()) {
      if (item->isSeparator() || !item->isVisible()) continue;
      SCOPED_TRACE(item->objectName().toStdString());
      Ask([&] { help_test::PressF1OnMenuItem(form().menuBar(), item); });
      const QString shown = TopText();
      const QString caption = WithoutAccessKeys(item->text());
      if (HasOwnParagraph(*item, menu->objectName())) {
        EXPECT_TRUE(shown.left(caption.size() + 30).contains(caption)) << shown.toStdString();
      } else {
        EXPECT_TRUE(shown.startsWith(section)) << shown.toStdString();
      }
    }
    SCOPED_TRACE(menu->objectName().toStdString());
    Ask([&] { help_test::PressF1OnMenuItem(form().menuBar(), menu->menuAction()); });
    EXPECT_TRUE(TopText().startsWith(section)) << TopText().toStdString();
  }
  // One request, no message box, the main window in front again.
  void Ask(const std::function<void()>& gesture) {
    platform::ClearHelpRequests();
    boxes_.Clear();
    Activate(&form());
    gesture();
    Settle();
    EXPECT_TRUE(boxes_.Shown().empty()) << "a message instead of the help";
  }
  // Every control of the window that takes the focus, reached with the Tab
  // key, and the window itself: F1 shows the window's section.
  void CheckWindow(QWidget& window, const char* heading) {
    std::vector<QWidget*> controls{&window};
    for (QWidget* c : window.findChildren<QWidget*>()) {
      if (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled()) controls.push_back(c);
    }
    for (QWidget* control : controls) {
      SCOPED_TRACE(
          std::string(control->metaObject()->className()).append(" ").append(control->objectName().toStdString()));
      platform::ClearHelpRequests();
      boxes_.Clear();
      Activate(&window);
      control->setFocus(Qt::TabFocusReason);
      Settle();
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window, Qt::Key_F1);
      Settle();
      EXPECT_TRUE(boxes_.Shown().empty()) << "a message instead of the help";
      EXPECT_TRUE(TopText().startsWith(QLatin1String(heading))) << TopText().toStdString();
    }
  }
};

// Every item of every menu, for a software and a systems model (each offers
// items the other hides).
TEST_F(HelpKeysTest, F1OnEveryMenuItemShowsItsSection) {
  StartWithHelp(pages_test::kCocomoII);
  for (const char* model : {pages_test::kCocomoII, pages_test::kCosysmo}) {
    SCOPED_TRACE(model);
    Use(model);
    for (const auto& [name, section] : kMenuSections) {
      auto* menu = form().menuBar()->findChild<QMenu*>(QLatin1String(name));
      ASSERT_NE(menu, nullptr) << name;
      CheckMenu(menu, QLatin1String(section));
    }
  }
}

// A pop-up menu without a context of its own belongs to the field it was
// opened from: right-click "Size:", F1 in the menu.
TEST_F(HelpKeysTest, F1InAFieldsPopUpMenuShowsTheFieldsSection) {
  StartWithHelp(pages_test::kCocomoII);
  ui::TMyEdit* size = form().Field("CEDSI");
  Activate(&form());
  QTest::mouseClick(size, Qt::LeftButton, {}, QPoint(4, 8));
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 8), QCursor::pos());
  QApplication::sendEvent(size, &rightClick);
  Settle();
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  platform::ClearHelpRequests();
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_F1);
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_TRUE(TopText().startsWith(QLatin1String("New Size"))) << TopText().toStdString();
}

// The other windows of the program, each opened as the user opens it.
TEST_F(HelpKeysTest, F1InEveryOtherWindowShowsItsSection) {
  StartWithHelp(pages_test::kCocomoII);
  const auto menu = [this](const char* item) { return [this, item] { ui::MenuItem(form(), item)->trigger(); }; };
  Modal([&](QDialog& d) { CheckWindow(d, "The Help Menu"); }, menu("About1"));
  Modal([&](QDialog& d) { CheckWindow(d, "The View Menu"); }, menu("WindowList1"));
  for (const char* name : {"Second", "Third", "Fourth"}) Run(std::string("estcreate \"") + name + "\"");
  Modal([&](QDialog& d) { CheckWindow(d, "Estimate Comparison Report."); }, menu("EstimateComparisonReport"));
  const std::pair<ui::ListWindow, const char*> lists[] = {{ui::ListWindow::Components, "Component List and Tree"},
                                                          {ui::ListWindow::Tree, "Component List and Tree"},
                                                          {ui::ListWindow::Estimates, "Estimate List"}};
  for (const auto& [which, heading] : lists) {
    ui::ShowListWindow(which);
    CheckWindow(*ui::ListWindowOf(which), heading);
    ui::ListWindowOf(which)->hide();
  }
  menu("DetailReport")();
  Settle();
  ASSERT_FALSE(reports::gui::OpenReportWindows().isEmpty());
  CheckWindow(*reports::gui::OpenReportWindows().front(), "Reports");
  exports::gui::TExportForm exportForm(&form(), core::curest, 135, nullptr, [] { return QImage(632, 200, QImage::Format_RGB32); });
  exportForm.FormShow();
  exportForm.show();
  CheckWindow(exportForm, "Export");
  exportForm.hide();
  commands::TCommandForm commandForm;
  commandForm.show();
  CheckWindow(commandForm, "The Command Window");
  core::TWindowDebugForm debugForm;
  debugForm.show();
  CheckWindow(debugForm, "The Command Window");
  // The help window's own F1 leads to the contents.
  CheckWindow(*help_, "Halvermont Help");
}

}  // namespace

namespace {

// Every section either program's help can show, scrolled to the top of the
// help window however short its page and wherever it stands on the page:
// the sections of every context of each book, in a window of the designed
// size and in a tall one.
TEST(HelpScrolling, EverySectionOfBothProgramsStandsAtTheTop) {
  const std::pair<ui::HelpBook, int> books[] = {{ui::PelmarHelpBook(), 45000},
                                                {editor::gui::TormetHelpBook(), 800000}};
  for (const auto& [book, lastContext] : books) {
    std::map<QString, int> sections;  // each section once, with a context that shows it
    for (int context = 0; context <= lastContext; ++context) {
      if (context >= ui::kFirstModelHelpContext && context <= ui::kLastModelHelpContext) continue;
      const QString section = book.sectionOf(context);
      if (!section.isEmpty()) sections.emplace(section, context);
    }
    ASSERT_GT(sections.size(), 30u);
    ui::TRTFHelpForm help(book);
    for (const QSize size : {QSize(710, 451), QSize(1200, 900)}) {
      help.resize(size);
      for (const auto& [section, context] : sections) {
        SCOPED_TRACE(section.toStdString() + " at " + std::to_string(size.height()));
        help.ShowHelpPage(context);
        QCoreApplication::processEvents();
        const QString anchor = QUrl(section).fragment();
        EXPECT_TRUE(help_test::ShowsSection(help, anchor));
        if (!anchor.isEmpty()) {
          EXPECT_FALSE(help_test::SectionText(help, anchor).isEmpty());
        }
      }
    }
  }
}

}  // namespace
