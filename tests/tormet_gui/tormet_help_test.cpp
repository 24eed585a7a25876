// The model editor's help: Help > Tormet Help and How to Calibrate, F1 on
// every menu item, on every page of the notebook and in each of its
// controls, in the calibration menu and in every other window show a section
// of the program's own help pages in the same help window as the estimation
// program's: the section written for that item, page or window, with its
// heading at the top of the window. A context without a page gets message 11
// instead of silence.
#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calibration/gui/CalResultsForm.h"
#include "calibration/gui/CalibrationPageWidget.h"
#include "calibration/gui/CalibrationReportForm.h"
#include "calibration/gui/CalibrationWindows.h"
#include "calibration/gui/HistoryEditForm.h"
#include "commands/gui/CommandForm.h"
#include "editor/EditorHooks.h"
#include "editor/ModelSelection.h"
#include "editor/PageFrame.h"
#include "editor/PageTable.h"
#include "modelfiles/EditorServices.h"
#include "models/Catalogue.h"
#include "editor/gui/TormetHelp.h"
#include "help_gui/HelpGestures.h"
#include "help_gui/HelpShown.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtFileDialogs.h"
#include "tormet_gui/TormetWindowFixture.h"
#include "ui/help/HelpWindow.h"

namespace {

using help_test::SectionText;
using help_test::ShowsSection;

const char* const kNoHelp = "Sorry, no help available for this topic.";

// The heading each page's section must show, by the page's caption.
const std::pair<const char*, const char*> kPageSections[] = {
    {"Equations", "Equations Page"},
    {"Hours per PM", "Hours per Person-Month"},
    {"Scale Factors", "Scale Factors"},
    {"Equation Calibration", "The Equation Calibration Page"},
    {"Cost Drivers", "Cost Drivers Page (Add/Remove)"},
    {"Effort Multipliers", "Effort Multipliers"},
    {"Default Cost Drivers", "Default Cost Drivers"},
    {"MODP Maintenance", "MODP Maintenance"},
    {"Effort Distribution", "Effort Distribution"},
    {"Schedule Distribution", "Schedule Distribution"},
    {"Activity Distribution", "Activity Distribution"},
    {"Labor Distribution", "Labor Distribution"},
    {"Labor Names && Costs", "Labor Names & Costs"},
    {"Function Point Weight", "Function Point Weights"},
    {"LOC per FP", "SLOC per Function Point"},
    {"Function Point Cmplx", "Function Point Complexity"},
    {"Adaptation", "Adaptation"},
    {"Maintenance", "Maintenance"},
    {"Cost per PM", "Default Cost per Person-Month"},
    {"Sizes", "Sizes"},
    {"SCED Acceleration", "SCED Acceleration"},
    {"Miscellaneous", "Miscellaneous"},
    {"Activities", "Activities"},
    {"Phases", "Phases"},
    {"Milestone Hints", "Milestone Hints"},
    {"Sizing", "Proxy Sizing"},
    {"Reuse", "Reuse"},
    {"Reuse Weights", "Reuse Weights"},
    {"Tabs", "Tabs"},
    {"Effort Filter", "Effort Filter"},
    {"Schedule Filter", "Schedule Filter"},
};

QString PageSection(const std::string& caption) {
  for (const auto& [page, heading] : kPageSections) {
    if (caption == page) return QString::fromUtf8(heading);
  }
  ADD_FAILURE() << "no section written for the page " << caption;
  return {};
}

// The heading each menu item (and each menu's own entry) must show: a page
// item the section of its page, the others that of their menu.
const std::pair<const char*, const char*> kMenuSections[] = {
    {"File1", "The File Menu"},
    {"SelectCOCOMOModel1", "The File Menu"},
    {"OpenModel1", "The File Menu"},
    {"SaveModel1", "The File Menu"},
    {"SaveModelAs1", "The File Menu"},
    {"CopyModel1", "The File Menu"},
    {"ImportCommands1", "The File Menu"},
    {"SaveCommandsAs1", "The File Menu"},
    {"OpenHistory1", "The File Menu"},
    {"SaveHistoryAs1", "The File Menu"},
    {"SaveAllHistotiesAs1", "The File Menu"},
    {"ImportPelmarEstimate1", "The File Menu"},
    {"Exit1", "The File Menu"},
    {"Equation1", "Equations"},
    {"Parameters1", "Equations Page"},
    {"ScaleFactors1", "Scale Factors"},
    {"HoursperPersonMonth1", "Hours per Person-Month"},
    {"Calibration1", "The Equation Calibration Page"},
    {"CostDriver1", "Cost Drivers"},
    {"AddRemove1", "Cost Drivers Page (Add/Remove)"},
    {"EffortMultipliers1", "Effort Multipliers"},
    {"DefaultSetting1", "Default Cost Drivers"},
    {"MODPMaintenance1", "MODP Maintenance"},
    {"SCEDAcceleration1", "SCED Acceleration"},
    {"Distribution1", "Distributions and Filters"},
    {"EffortDistribution1", "Effort Distribution"},
    {"ScheduleDistribution1", "Schedule Distribution"},
    {"ActivityDistribution1", "Activity Distribution"},
    {"LaborDistribution1", "Labor Distribution"},
    {"FunctionPoint1", "Function Points"},
    {"SLOCperFunctionPoint1", "SLOC per Function Point"},
    {"Complexity1", "Function Point Complexity"},
    {"Weights1", "Function Point Weights"},
    {"Filters1", "Effort Filter"},
    {"EffortFilter1", "Effort Filter"},
    {"ScheduleFilter1", "Schedule Filter"},
    {"Customize1", "Customizing a Model"},
    {"ProxySizing1", "Proxy Sizing"},
    {"Reuse1", "Reuse"},
    {"ReuseWeights1", "Reuse Weights"},
    {"Adaptation1", "Adaptation"},
    {"Maintenance1", "Maintenance"},
    {"LaborClasses1", "Labor Names & Costs"},
    {"DefaultCost1", "Default Cost per Person-Month"},
    {"Sizes1", "Sizes"},
    {"Activities1", "Activities"},
    {"Phases1", "Phases"},
    {"MilestoneHints1", "Milestone Hints"},
    {"Tabs1", "Tabs"},
    {"Miscellaneous1", "Miscellaneous"},
    {"Preferences1", "Preferences"},
    {"DisplayEffortinPersonHours1", "Preferences"},
    {"DisplayEffortinPersonMonths1", "Preferences"},
    {"DisplayCostinPersonHours1", "Preferences"},
    {"DisplayCostinPersonMonths1", "Preferences"},
    {"Help1", "The Help Menu"},
    {"TormetHelp1", "The Help Menu"},
    {"HowtoCalibrate1", "How to Calibrate"},
    {"ShowHints1", "The Help Menu"},
    {"About1", "The Help Menu"},
};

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
  // The one request since the last check and the heading it shows at the
  // top of the help window; no message box. The help window closes.
  void ExpectHeading(const QString& heading) {
    const std::vector<int> asked = platform::HelpRequests();
    EXPECT_EQ(help_test::TopText(Help(), asked, editor::gui::TormetHelpSection).toStdString(), heading.toStdString());
    platform::ClearHelpRequests();
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    boxes.Clear();
    CloseHelp();
  }
  // Every control of the window that takes the focus, reached with the Tab
  // key (a click would carry out a button), and the window itself; or those
  // of one part of the window (a page) and the part itself.
  void CheckWindow(QWidget& window, const QString& heading, QWidget* part = nullptr) {
    QWidget& area = part != nullptr ? *part : window;
    std::vector<QWidget*> controls{&area};
    for (QWidget* c : area.findChildren<QWidget*>()) {
      if (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled()) controls.push_back(c);
    }
    for (QWidget* control : controls) {
      SCOPED_TRACE(
          std::string(control->metaObject()->className()).append(" ").append(control->objectName().toStdString()));
      window.show();  // the help window, closed after each F1, is opened again
      Activate(&window);
      control->setFocus(Qt::TabFocusReason);
      Settle();
      PressF1();
      ExpectHeading(heading);
    }
  }
  // Each page the history editor shows for the current model's family, and
  // each control on it.
  void CheckHistoryEditor() {
    calibration::gui::THistoryEditForm* editor = calibration::gui::HistoryEditForm();
    ASSERT_NE(editor, nullptr);
    editor->show();
    calibration::gui::FillHistoryEditForm();
    auto* pages = editor->findChild<QTabWidget*>(QStringLiteral("EditPageControl"));
    // The effort page of either family, the mode page (not for COSYSMO) and the description.
    const std::pair<const char*, const char*> sheets[] = {{"TabSheet1", "The History Editor"},
                                                          {"TabSheet2", "Actual Mode & Scale Factors"},
                                                          {"TabSheet3", "Description"},
                                                          {"TabSheet4", "The History Editor"}};
    for (const auto& [sheet, heading] : sheets) {
      SCOPED_TRACE(sheet);
      const int tab = pages->indexOf(editor->findChild<QWidget*>(QLatin1String(sheet)));
      ASSERT_GE(tab, 0);
      if (!pages->isTabVisible(tab)) continue;
      Activate(editor);
      QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(tab).center());
      Settle();
      CheckWindow(*editor, QString::fromUtf8(heading), pages->currentWidget());
    }
    editor->hide();
  }
  void UseModel(const char* name) {
    models::ModelRecord* model = models::FindModelByName(name);
    ASSERT_NE(model, nullptr) << name;
    ASSERT_TRUE(editor::ApplyModelChoice(model, modelfiles::CurrentModel()));
    editor::editorHooks().ShowModelIdentity();
    editor::ChangePage(0);
    Settle();
  }
};

// Every item of every menu and every menu's own entry, for a COCOMO and a
// COSYSMO model (each shows items the other hides), reached as the user
// reaches it.
TEST_F(TormetHelpTest, F1OnEveryMenuItemShowsItsSection) {
  std::set<QString> asked;
  for (const char* model : {"COCOMO_II.2000_Waterfall", "COSYSMO 2.0"}) {
    UseModel(model);
    for (const auto& [name, heading] : kMenuSections) {
      QAction* item = form().MenuItem(name);
      ASSERT_NE(item, nullptr) << name;
      const std::vector<QMenu*> path = help_test::MenuPath(item);
      if (!item->isVisible() || std::any_of(path.begin(), path.end(), [](QMenu* m) { return !m->menuAction()->isVisible(); }))
        continue;
      SCOPED_TRACE(std::string(model) + ", " + name);
      Activate(&form());
      help_test::PressF1OnMenuItem(form().menuBar(), item);
      ExpectHeading(QString::fromUtf8(heading));
      asked.insert(QLatin1String(name));
    }
  }
  // Every item was reached under one model or the other, and none is left out of the table.
  EXPECT_EQ(asked.size(), std::size(kMenuSections));
  for (QAction* item : form().menuBar()->findChildren<QAction*>()) {
    if (!item->isSeparator() && !item->objectName().isEmpty()) {
      EXPECT_EQ(asked.count(item->objectName()), 1u) << item->objectName().toStdString();
    }
  }
}

TEST_F(TormetHelpTest, TheHelpMenuOpensTheContentsAndHowToCalibrate) {
  EXPECT_EQ(Help().windowTitle(), QStringLiteral("Tormet for Halvermont 3.03 Help"));
  ChooseMenuItem("TormetHelp1");
  ExpectHeading(QStringLiteral("Tormet Help"));
  ChooseMenuItem("HowtoCalibrate1");
  EXPECT_EQ(platform::HelpRequests(), std::vector<int>{2});
  for (const char* topic : {"The History Lines Each Model Family Needs", "The Six Calibration Methods",
                            "What Each Statistic Means", "How to Use the Result in Halvermont"}) {
    EXPECT_TRUE(Help().HelpRichEdit->toPlainText().contains(QLatin1String(topic))) << topic;
  }
  ExpectHeading(QStringLiteral("How to Calibrate"));
}

// Each page of the notebook, entered by its tab: F1 on the page, then in
// every control of the page that takes the focus (a cell clicked into, any
// other control reached with the Tab key): each shows the page's section.
TEST_F(TormetHelpTest, F1OnEveryPageAndInEveryControlShowsThePagesSection) {
  for (const char* model : {"COCOMO_II.2000_Waterfall", "COSYSMO 2.0"}) {
    UseModel(model);
    for (int page = 0; page < editor::kPageCount; ++page) {
      const std::string caption(editor::Pages()[page].caption);
      const QString heading = PageSection(caption);
      SCOPED_TRACE(std::string(model) + ", " + caption);
      ClickTab(page);
      ASSERT_EQ(form().TabBar()->currentIndex(), page);
      Activate(&form());
      PressF1();
      ExpectHeading(heading);
      CheckWindow(form(), heading, form().findChild<QStackedWidget*>(QStringLiteral("NotebookPages"))->currentWidget());
      for (int row = 1; row <= editor::kCellRows; ++row) {
        for (int column = 1; column <= editor::kCellColumns; ++column) {
          ui::TMyEdit* cell = form().Cell(row, column);
          if (!cell->isVisible() || !cell->isEnabled()) continue;
          Activate(&form());
          QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, cell->mapTo(&form(), QPoint(4, 8)));
          Settle();
          ASSERT_EQ(QApplication::focusWidget(), cell) << row << "," << column;
          PressF1();
          ExpectHeading(heading);
        }
      }
    }
  }
}

// The calibration menu, opened with the right mouse button on the history
// grid as How to Calibrate says: F1 on each of its items.
TEST_F(TormetHelpTest, F1InTheCalibrationMenuShowsTheCalibrationPagesSection) {
  ChooseMenuItem("Calibration1");
  calibration::gui::TCalibrationPage* page = calibration::gui::CalibrationPage();
  ASSERT_NE(page, nullptr);
  QMenu* menu = page->PopupMenu();
  for (QAction* item : menu->actions()) {
    if (item->isSeparator() || !item->isVisible()) continue;
    SCOPED_TRACE(item->text().toStdString());
    Activate(&form());
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(40, 40), QCursor::pos());
    QApplication::sendEvent(page->Grid()->viewport(), &rightClick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QTest::mouseMove(menu, menu->actionGeometry(item).center());
    menu->setActiveAction(item);
    QTest::keyClick(menu, Qt::Key_F1);
    Settle();
    EXPECT_FALSE(menu->isVisible());
    ExpectHeading(QStringLiteral("The Equation Calibration Page"));
  }
}

// The other windows of the program: F1 on each control of each.
TEST_F(TormetHelpTest, F1InEveryOtherWindowShowsItsSection) {
  const auto whileOpen = [this](const std::function<void()>& open, const char* heading) {
    bool opened = false;
    platform::InstallModalObserver([&](QDialog& d) {
      opened = true;
      CheckWindow(d, QString::fromUtf8(heading));
      d.reject();
    });
    open();
    Settle();
    platform::InstallModalObserver(nullptr);
    EXPECT_TRUE(opened) << heading;
  };
  whileOpen([this] { form().MenuItem("SelectCOCOMOModel1")->trigger(); }, "Select Model");
  whileOpen([this] { form().MenuItem("About1")->trigger(); }, "The Help Menu");
  UseModel("COSYSMO 2.0");
  whileOpen([] { editor::editorHooks().EditHelpMessages(); }, "Help-Message Editor");

  for (const char* model : {"COSYSMO 2.0", "COCOMO_II.2000_Waterfall"}) {
    SCOPED_TRACE(model);
    UseModel(model);
    CheckHistoryEditor();
  }

  calibration::gui::TCalResultsForm* results = calibration::gui::CalResultsForm();
  ASSERT_NE(results, nullptr);
  results->show();
  CheckWindow(*results, QStringLiteral("What Each Statistic Means"));
  results->hide();
  auto* report = new calibration::gui::TReportForm(calibration::CalibrationReportData{}, &form());
  report->show();
  CheckWindow(*report, QStringLiteral("The Calibration Report"));
  // Its "Export to CSV" dialog, opened with a click, is the report's.
  platform::QtFileDialogs fileDialogs(&form());
  platform::InstallFileDialogs(&fileDialogs);
  Activate(report);
  whileOpen([report] { QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("Export")), Qt::LeftButton); },
            "The Calibration Report");
  platform::InstallFileDialogs(nullptr);
  report->close();
  commands::TCommandForm commandForm;
  commandForm.SetUpWithoutCommandLanguage();
  commandForm.show();
  CheckWindow(commandForm, QStringLiteral("The Command Window"));
  // The help window's own F1 leads to the contents.
  platform::ShowHelpContext(2);
  platform::ClearHelpRequests();
  CheckWindow(Help(), QStringLiteral("Tormet Help"));
}

// Every context of the program, asked for directly: the menus' (also those
// hidden for this model's kind), the page table's, the windows' and the two
// of the Help menu, each with a section at the top of the help window.
TEST_F(TormetHelpTest, EveryContextTheProgramAsksForHasASection) {
  std::set<int> contexts{2, 3, 4, 10, 21001, 22000, 22001, 700000, 700200, 700300, 700312};
  for (QAction* item : form().menuBar()->findChildren<QAction*>()) {
    if (const int context = item->property("HelpContext").toInt(); context != 0) contexts.insert(context);
  }
  for (const editor::PageEntry& page : editor::Pages()) contexts.insert(page.helpContext);
  for (int context : contexts) {
    SCOPED_TRACE(context);
    ASSERT_FALSE(editor::gui::TormetHelpSection(context).isEmpty());
    platform::ShowHelpContext(context);
    Settle();
    const QString top = help_test::TopText(Help(), platform::HelpRequests(), editor::gui::TormetHelpSection);
    EXPECT_FALSE(top.isEmpty() || top.startsWith(QLatin1String("not at the top"))) << top.toStdString();
    ExpectHeading(top);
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
