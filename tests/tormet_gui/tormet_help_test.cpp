// The model editor's help: Help > Tormet Help and How to Calibrate, F1 on
// every menu item, on every page of the notebook and in its cells, and in
// the dialogs show a section of the program's own help pages in the same
// help window as the estimation program's; a context without a page gets
// message 11 instead of silence.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <set>
#include <string>
#include <vector>

#include "calibration/gui/CalResultsForm.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "calibration/gui/CalibrationWindows.h"
#include "calibration/gui/HistoryEditForm.h"
#include "editor/PageTable.h"
#include "editor/gui/TormetHelp.h"
#include "help_gui/HelpShown.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "tormet_gui/TormetWindowFixture.h"
#include "ui/help/HelpWindow.h"

namespace {

using help_test::SectionText;
using help_test::ShowsSection;

const char* const kNoHelp = "Sorry, no help available for this topic.";

class TormetHelpTest : public tormetgui::TormetWindowTest {
 protected:
  void SetUp() override {
    TormetWindowTest::SetUp();
    ASSERT_EQ(Start(), -1);
    platform::ClearHelpRequests();
  }
  void TearDown() override {
    platform::InstallModalObserver(nullptr);
    TormetWindowTest::TearDown();
  }
  ui::TRTFHelpForm& Help() { return *form().HelpWindow(); }
  void CloseHelp() {
    Help().hide();
    Settle();
  }
  void Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  void PressF1() {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : QApplication::activeWindow(), Qt::Key_F1);
    Settle();
  }
  // The one request since the last check, and the help window showing its
  // section (or the page's beginning), which must exist and say something.
  void ExpectShown(int context) {
    EXPECT_EQ(platform::HelpRequests(), std::vector<int>{context});
    platform::ClearHelpRequests();
    const QUrl section(editor::gui::TormetHelpSection(context));
    ASSERT_FALSE(section.isEmpty()) << context;
    EXPECT_EQ(Help().HelpRichEdit->source().adjusted(QUrl::RemoveFragment).toString().toStdString(),
              section.adjusted(QUrl::RemoveFragment).toString().toStdString());
    EXPECT_TRUE(ShowsSection(Help(), section.fragment())) << context;
    if (section.hasFragment()) {
      EXPECT_FALSE(SectionText(Help(), section.fragment()).isEmpty()) << context;
    }
    EXPECT_TRUE(BoxTexts().empty());
    CloseHelp();
  }
  // The menus from the menu bar down to the menu (the item's own menu when
  // it opens one, else the menu holding it).
  static std::vector<QMenu*> MenuPath(QAction* item) {
    std::vector<QMenu*> path;
    QObject* from = item->menu() != nullptr ? static_cast<QObject*>(item->menu()) : item->parent();
    for (QObject* o = from; qobject_cast<QMenu*>(o) != nullptr; o = o->parent())
      path.insert(path.begin(), qobject_cast<QMenu*>(o));
    return path;
  }
  // Opens the menus down to the item with the mouse, highlights the item
  // and presses F1 (for a menu's own entry, F1 in the open menu).
  void PressF1OnMenuItem(QAction* item) {
    const bool own = item->menu() != nullptr;
    std::vector<QMenu*> path = MenuPath(item);
    ASSERT_FALSE(path.empty());
    QMenuBar* bar = form().menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path.front()->menuAction()).center());
    for (std::size_t k = 1; k < path.size(); ++k) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return path[k - 1]->isVisible(); }));
      const QPoint at = path[k - 1]->actionGeometry(path[k]->menuAction()).center();
      QTest::mouseMove(path[k - 1], at);
      QTest::mouseClick(path[k - 1], Qt::LeftButton, {}, at);
    }
    QMenu* menu = path.back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    if (!own) {
      QTest::mouseMove(menu, menu->actionGeometry(item).center());
      menu->setActiveAction(item);
    }
    QTest::keyClick(menu, Qt::Key_F1);
    Settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
};

// Every menu entry that has a help context, reached as the user reaches it.
TEST_F(TormetHelpTest, F1OnEveryMenuItemShowsItsSection) {
  int asked = 0;
  for (QAction* item : form().menuBar()->findChildren<QAction*>()) {
    const int context = item->property("HelpContext").toInt();
    if (context == 0 || !item->isVisible() || item->objectName().isEmpty()) continue;
    SCOPED_TRACE(item->objectName().toStdString());
    PressF1OnMenuItem(item);
    ExpectShown(context);
    ++asked;
  }
  EXPECT_GT(asked, 40);
}

TEST_F(TormetHelpTest, TheHelpMenuOpensTheContentsAndHowToCalibrate) {
  EXPECT_EQ(Help().windowTitle(), QStringLiteral("Tormet for Halvermont 3.03 Help"));
  ChooseMenuItem("TormetHelp1");
  ExpectShown(10);
  ChooseMenuItem("HowtoCalibrate1");
  ExpectShown(2);
  for (const char* topic : {"The History Lines Each Model Family Needs", "The Six Calibration Methods",
                            "What Each Statistic Means", "How to Use the Result in Halvermont"}) {
    EXPECT_TRUE(Help().HelpRichEdit->toPlainText().contains(QLatin1String(topic))) << topic;
  }
}

// Each page of the page table, entered by its tab: F1 on the page, then a
// click into each of its cells and F1 there.
TEST_F(TormetHelpTest, F1OnEveryPageAndInEveryCellShowsItsSection) {
  for (int page = 0; page < editor::kPageCount; ++page) {
    const int context = editor::Pages()[page].helpContext;
    SCOPED_TRACE(std::string(editor::Pages()[page].caption));
    ClickTab(page);
    ASSERT_EQ(form().TabBar()->currentIndex(), page);
    Activate(&form());
    PressF1();
    ExpectShown(context);
    for (int row = 1; row <= editor::kCellRows; ++row) {
      for (int column = 1; column <= editor::kCellColumns; ++column) {
        ui::TMyEdit* cell = form().Cell(row, column);
        if (!cell->isVisible() || !cell->isEnabled()) continue;
        Activate(&form());
        QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, cell->mapTo(&form(), QPoint(4, 8)));
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), cell) << row << "," << column;
        PressF1();
        ExpectShown(cell->property("HelpContext").toInt());
      }
    }
  }
}

TEST_F(TormetHelpTest, F1InTheDialogsShowsTheirSections) {
  bool opened = false;
  platform::InstallModalObserver([&](QDialog& d) {
    opened = true;
    Activate(&d);
    PressF1();
    ExpectShown(21001);
    d.reject();
  });
  form().MenuItem("SelectCOCOMOModel1")->trigger();
  Settle();
  EXPECT_TRUE(opened);

  calibration::gui::THistoryEditForm* editor = calibration::gui::HistoryEditForm();
  ASSERT_NE(editor, nullptr);
  editor->show();
  calibration::gui::FillHistoryEditForm();
  Activate(editor);
  auto* pages = editor->findChild<QTabWidget*>(QStringLiteral("EditPageControl"));
  const std::vector<std::pair<QString, int>> sheets{
      {QStringLiteral("TabSheet1"), 700000}, {QStringLiteral("TabSheet2"), 700200}, {QStringLiteral("TabSheet3"), 700300}};
  for (const auto& [sheet, context] : sheets) {
    SCOPED_TRACE(sheet.toStdString());
    const int tab = pages->indexOf(editor->findChild<QWidget*>(sheet));
    ASSERT_GE(tab, 0);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(tab).center());
    pages->tabBar()->setFocus(Qt::TabFocusReason);
    Settle();
    PressF1();
    ExpectShown(context);
    Activate(editor);
  }
  editor->hide();

  auto* report = new calibration::gui::TReportForm(calibration::CalibrationReportData{}, &form());
  report->show();
  Activate(report);
  PressF1();
  ExpectShown(4);
  report->close();
  Settle();
}

// Every context of the program, asked for directly: the menus' (also those
// hidden for this model's kind), the page table's, the dialogs' and the
// calibration report's, and the two of the Help menu.
TEST_F(TormetHelpTest, EveryContextTheProgramAsksForHasASection) {
  std::set<int> contexts{2, 4, 10, 21001, 700000, 700200, 700300};
  for (QAction* item : form().menuBar()->findChildren<QAction*>()) {
    if (const int context = item->property("HelpContext").toInt(); context != 0) contexts.insert(context);
  }
  for (const editor::PageEntry& page : editor::Pages()) contexts.insert(page.helpContext);
  for (int context : contexts) {
    SCOPED_TRACE(context);
    const QUrl section(editor::gui::TormetHelpSection(context));
    ASSERT_FALSE(section.isEmpty());
    QFile page(QStringLiteral(":") + section.path());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << section.toString().toStdString();
    if (section.hasFragment()) {
      EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QStringLiteral("name=\"%1\"").arg(section.fragment())));
    }
    platform::ShowHelpContext(context);
    Settle();
    ExpectShown(context);
  }
}

// Every text a section of How to Calibrate quotes is shown in the window it
// describes.
TEST_F(TormetHelpTest, TheCaptionsHowToCalibrateQuotesAreInTheirWindows) {
  const std::pair<const char*, QWidget*> sections[] = {
      {"statistics", calibration::gui::CalResultsForm()},
      {"editor", calibration::gui::HistoryEditForm()},
  };
  for (const auto& [anchor, window] : sections) {
    SCOPED_TRACE(anchor);
    ASSERT_NE(window, nullptr);
    const std::set<QString> shown = help_test::ShownTexts(*window);
    const std::vector<QString> quoted =
        help_test::Quoted(help_test::PageSectionText(QStringLiteral(":/tormet_help/calibrate.html"), QLatin1String(anchor)));
    EXPECT_GT(quoted.size(), 2u);
    for (const QString& caption : quoted) EXPECT_EQ(shown.count(caption), 1u) << caption.toStdString();
  }
}

// A context without a page says so, and the help window stays as it was.
TEST_F(TormetHelpTest, AContextWithoutAPageGetsMessage11) {
  for (int context : {0, 1, 11, 1001, 32611, 999999}) {
    SCOPED_TRACE(context);
    boxes.Clear();
    platform::ShowHelpContext(context);
    Settle();
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts().front().find(kNoHelp), std::string::npos) << BoxTexts().front();
    EXPECT_FALSE(Help().isVisible());
  }
}

}  // namespace
