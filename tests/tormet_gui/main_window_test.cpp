// The model editor's main window after start-up: identity, notebook, cells,
// menus and the window's size.
#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <cstdlib>

#include "TormetWindowFixture.h"
#include "calibration/History.h"
#include "core/Hooks.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/PageFrame.h"
#include "platform/HelpRequests.h"
#include "platform/qt/ModalRunner.h"
#include "support/FileBytes.h"

namespace tormetgui {
namespace {

using MainWindow = TormetWindowTest;

// Gives the text of a line edit or a label. Another kind of widget, or a null pointer from a
// failed findChild, gives an empty string, so a missing field fails its comparison instead of
// crashing the test.
std::string Text(const QWidget* w) {
  if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
  return {};
}

TEST_F(MainWindow, StartsOnTheEquationsPageOfTheStandardModel) {
  // An ASSERT, because the lines below work on the window: a failed start has to end the test
  // here.
  ASSERT_EQ(Start(), -1);
  EXPECT_EQ(form().windowTitle().toStdString(), "Tormet for Halvermont 3.03");
  EXPECT_EQ(Text(form().findChild<QWidget*>("CalDBName")), "COCOMO_II.2000_Waterfall");
  EXPECT_EQ(Text(form().findChild<QWidget*>("CalDBType")), "COCOMO II");
  EXPECT_EQ(form().TabBar()->currentIndex(), 0);
  // The tab bar and the editor each tell which page is shown, and the two must agree.
  EXPECT_EQ(editor::ActivePage(), 0);
  EXPECT_EQ(form().Heading()->text().toStdString(), "Equations");
  EXPECT_EQ(form().property("HelpContext").toInt(), 200100);
  // The count is asserted before front() is called, which has no defined result on an empty list.
  ASSERT_EQ(calibration::Histories().size(), 1u);
  EXPECT_EQ(core::TrimTrailing(core::FieldText(calibration::Histories().front()->Name)), "History1");
  EXPECT_TRUE(boxes.Shown().empty());
  // The nine cells of the page and no other cell.
  int visible = 0;
  // The walk covers the whole grid, not just the page's three rows and columns, so a stray cell
  // shown elsewhere would lift the count above nine.
  for (int r = 1; r <= editor::kCellRows; ++r) {
    for (int c = 1; c <= editor::kCellColumns; ++c) {
      ui::TMyEdit* cell = form().Cell(r, c);
      EXPECT_EQ(cell->objectName().toStdString(), editor::CellName(r, c));
      visible += cell->isVisible() ? 1 : 0;
    }
  }
  EXPECT_EQ(visible, 9);
  EXPECT_FALSE(form().findChild<QGroupBox*>("EQ_DevelopmentMode")->isVisible()) << "no modes in COCOMO II";
  // Rows and columns count from 1. Row 13 and column 0 lie outside the grid and must throw, not
  // give back a pointer.
  EXPECT_THROW(form().Cell(13, 1), std::out_of_range);
  EXPECT_THROW(form().Cell(1, 0), std::out_of_range);
  // To look at the window: TORMET_WINDOW_PNG=file.png ctest -R tormet_gui
  if (const char* png = std::getenv("TORMET_WINDOW_PNG")) form().grab().save(QString::fromLocal8Bit(png));
}

// The core's waits (for another writer of a file) show the hourglass, and
// the cursor comes back after them: the window's start-up installs it.
TEST_F(MainWindow, TheCoresWaitsShowTheHourglass) {
  ASSERT_EQ(Start(), -1);
  core::hooks().ShowHourglass(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  core::hooks().ShowHourglass(false);
  // Qt keeps override cursors on a stack and gives null once it is empty, so this shows that the
  // hourglass was taken off and not merely replaced by an arrow.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindow, TheNotebookHasThePagesOfThePageTable) {
  ASSERT_EQ(Start(), -1);
  ASSERT_EQ(form().TabBar()->count(), editor::kPageCount);
  for (int i = 0; i < editor::kPageCount; ++i) {
    // Captions are compared by position: tab i has to be entry i of the page table, as the tests
    // choose pages by index.
    EXPECT_EQ(form().TabBar()->tabText(i).toStdString(), editor::Pages()[i].caption);
  }
  EXPECT_NE(form().Page(3)->findChild<QWidget*>("CalibrationPageHost"), nullptr);
}

TEST_F(MainWindow, APageChangeLeavesTheOldPageFirstAndShowsTheNewOne) {
  ASSERT_EQ(Start(), -1);
  models::ModelRecord* model = modelfiles::CurrentModel();
  // The 9 is a marker. The leave check makes mode 0 equal to mode 1, so a 9 still standing beside
  // a different mode 1 value after the page change means that the check did not run.
  model->Equations[0][0][0] = 9.0f;  // mode 0 of a model without modes
  form().TabBar()->setCurrentIndex(8);
  Settle();
  EXPECT_EQ(editor::ActivePage(), 8);
  EXPECT_EQ(model->Equations[0][0][0], model->Equations[0][1][0]) << "the Equations page's leave check ran";
  EXPECT_EQ(form().Heading()->text().toStdString(), "Effort Distribution");
  EXPECT_EQ(form().property("HelpContext").toInt(), 400100);
  // No cell keeps the old page's command: rows 1 to 3 are the new page's.
  for (int r = 1; r <= 3; ++r) {
    // rfind with position 0 looks at the start of the text only, so this is a prefix test: "20 1
    // 1" gives 0, while "120 1" gives npos and fails.
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(form().Cell(r, c)->PelmarCommand.rfind("20 ", 0), 0u) << r << "," << c;
  }
  EXPECT_FALSE(form().Cell(1, 6)->isVisible()) << "no cell beyond the page's own";
  // The menu item of a page shows it; the cost unit of the heading is the
  // one of the moment.
  editor::SetCostInPersonHours(true);
  // The cost unit is set before the item is triggered, because the heading takes its words when
  // the page is shown. No Settle is needed: the page changes within the trigger.
  form().MenuItem("DefaultCost1")->trigger();
  EXPECT_EQ(form().TabBar()->currentIndex(), 18);
  EXPECT_EQ(form().Heading()->text().toStdString(), "Default Cost per Person-Hour");
  const int left = form().Heading()->x();
  // The heading is centred anew for each caption, with the half pixel dropped: in a parent 691
  // wide, a heading 200 wide starts at 491 / 2 = 245.
  EXPECT_EQ(left, (form().Heading()->parentWidget()->width() - form().Heading()->width()) / 2);
}

TEST_F(MainWindow, MenusFollowTheModelKind) {
  ASSERT_EQ(Start(), -1);
  struct Case {
    const char* model;
    bool cosysmo;
    int visibleCells;
  };
  // COSYSMO comes first, so the second round also shows that items and cells hidden for it come
  // back for a COCOMO II model.
  for (const Case& c : {Case{"COSYSMO 2.0", true, 4}, Case{"COCOMO_II.2000_Waterfall", false, 9}}) {
    // The model is set directly and not through the Select Model dialog, so the identity panel and
    // the top page have to be refreshed here before anything is checked.
    modelfiles::SetCurrentModel(models::FindModelByName(c.model));
    form().ShowModelIdentity();
    editor::FillInTopPage(true);
    for (const char* name : {"FunctionPoint1", "Filters1", "ScaleFactors1", "Sizes1", "MilestoneHints1"}) {
      EXPECT_EQ(form().MenuItem(name)->isVisible(), !c.cosysmo) << c.model << " " << name;
    }
    for (const char* name : {"Reuse1", "ReuseWeights1"}) {
      EXPECT_EQ(form().MenuItem(name)->isVisible(), c.cosysmo) << c.model << " " << name;
    }
    int visible = 0;
    // Counting the top left three by three cells is enough to tell the two kinds apart: four are
    // visible for COSYSMO, all nine for COCOMO II.
    for (int r = 1; r <= 3; ++r) {
      for (int col = 1; col <= 3; ++col) visible += form().Cell(r, col)->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visible, c.visibleCells) << c.model;
    EXPECT_EQ(form().MenuItem("ImportPelmarEstimate1")->text().toStdString(), "Import Halvermont &Estimate");
  }
}

TEST_F(MainWindow, TheModeButtonsShowAndEditAnotherMode) {
  // The default mode decides which button is checked when the page is filled, and a click on
  // another button points the same cells at that mode. The model's values are therefore set before
  // FillInTopPage, and the 3.0 put into mode 1 must appear only after the click.
  ASSERT_EQ(Start(), -1);
  models::ModelRecord* model = models::FindModelByName("COCOMO_85");
  model->DefaultMode = 0;
  model->Equations[0][1][0] = 3.0f;
  modelfiles::SetCurrentModel(model);
  editor::FillInTopPage(true);
  auto* semidetached = form().findChild<QRadioButton*>("EQ_SemidetachedButton");
  ASSERT_TRUE(semidetached->isVisible());
  EXPECT_TRUE(form().findChild<QRadioButton*>("EQ_OrganicButton")->isChecked());
  EXPECT_FALSE(form().Cell(1, 3)->isEnabled()) << "no exponent factors in COCOMO 81";
  EXPECT_EQ(form().Cell(1, 1)->PelmarCommand, "58 0 0 0 ");
  // The click lands near the left edge, on the button's circle. A radio button takes clicks on its
  // circle and text only, so the middle of a wide one could miss.
  QTest::mouseClick(semidetached, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(4, semidetached->height() / 2));
  // The third number of the command is the mode: it goes from 0 to 1 with the click, so an edit
  // now reaches Equations[0][1][0], the value set to 3.0 above.
  EXPECT_EQ(form().Cell(1, 1)->PelmarCommand, "58 0 1 0 ");
  EXPECT_EQ(form().Cell(1, 1)->text().trimmed().toStdString(), "3.0000");
}

TEST_F(MainWindow, CtrlCInTheAboutBoxShowsTheCommandWindow) {
  ASSERT_EQ(Start(), -1);
  // A plain widget starts hidden, so if it is visible at the end, Ctrl+C has shown it.
  QWidget commandWindow;
  form().CommandWindow = &commandWindow;
  QString caption;
  QString product;
  // The observer is installed before the trigger, which returns only once the modal box is closed.
  // It copies the texts out while the box exists, and its reject() is what lets the trigger
  // return.
  platform::InstallModalObserver([&](QDialog& box) {
    caption = box.windowTitle();
    product = box.findChild<QLabel*>("ProductName")->text();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    box.reject();
  });
  form().MenuItem("About1")->trigger();
  // The observer holds references to this test's locals, so it must be gone before they are.
  platform::InstallModalObserver(nullptr);
  EXPECT_EQ(caption.toStdString(), "About Tormet");
  EXPECT_EQ(product, QStringLiteral("Tormet\u2122"));
  EXPECT_TRUE(commandWindow.isVisible());
  // The form must not keep a pointer to the local widget, which is destroyed when the test ends.
  form().CommandWindow = nullptr;
}

TEST_F(MainWindow, MenuItemsCarryTheirHelpContexts) {
  ASSERT_EQ(Start(), -1);
  const std::pair<const char*, int> items[] = {
      {"File1", 1000},          {"Exit1", 1000},         {"Equation1", 2000},     {"Parameters1", 200100},
      {"Calibration1", 200400}, {"Weights1", 500300},    {"Preferences1", 6500},  {"DisplayCostinPersonMonths1", 650400},
      {"Help1", 7000},          {"HowtoCalibrate1", 2},  {"Filters1", 0},
  };
  for (const auto& [name, context] : items) {
    ASSERT_NE(form().MenuItem(name), nullptr) << name;
    EXPECT_EQ(form().MenuItem(name)->property("HelpContext").toInt(), context) << name;
  }
  // Requests add up in a list, so it is emptied first; the comparison then proves both the numbers
  // and their order.
  platform::ClearHelpRequests();
  form().MenuItem("TormetHelp1")->trigger();
  form().MenuItem("HowtoCalibrate1")->trigger();
  EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{10, 2}));
  // F1 in a cell asks for the help of its page.
  platform::ClearHelpRequests();
  TypeInto(form().Cell(2, 1), QString());
  QTest::keyClick(form().Cell(2, 1), Qt::Key_F1);
  // 200100 is the context the form itself carries on the Equations page, and the cell passes it
  // on.
  EXPECT_EQ(platform::HelpRequests(), (std::vector<int>{200100}));
}

TEST_F(MainWindow, TheHistoryPopUpMenuOfTheCalibrationPageCarriesItsKeysAndCreatesHistories) {
  ASSERT_EQ(Start(), -1);
  auto* popup = form().findChild<QMenu*>(QStringLiteral("HistoryPopupMenu"));
  ASSERT_NE(popup, nullptr);
  const QList<QAction*> actions = popup->actions();
  // Eighteen entries are fifteen commands and three separators. The count is asserted because the
  // checks below index up to 17.
  ASSERT_EQ(actions.size(), 18);
  for (int separator : {3, 10, 14}) EXPECT_TRUE(actions[separator]->isSeparator()) << separator;
  EXPECT_EQ(actions[0]->text().toStdString(), "Create History");
  EXPECT_EQ(actions[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
  EXPECT_EQ(actions[12]->toolTip().toStdString(), "Minimizes error in log space");
  EXPECT_EQ(actions[17]->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+X")));
  const int before = static_cast<int>(calibration::Histories().size());
  actions[0]->trigger();
  // The program starts with one history, so the new one is the second and is looked for in the
  // grid as History2.
  EXPECT_EQ(static_cast<int>(calibration::Histories().size()), before + 1);
  // The Equation Calibration page lists them.
  form().TabBar()->setCurrentIndex(3);
  Settle();
  auto* grid = form().Page(3)->findChild<QTableWidget*>(QStringLiteral("CGrid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_NE(grid->findItems(QStringLiteral("History2"), Qt::MatchContains).size(), 0);
  if (const char* png = std::getenv("TORMET_CALIBRATION_PNG")) form().grab().save(QString::fromLocal8Bit(png));
}

TEST_F(MainWindow, TheWindowCanShrinkButNeverGrow) {
  ASSERT_EQ(Start(), -1);
  const QSize start = form().size();
  EXPECT_EQ(form().centralWidget()->size(), QSize(691, 442));
  // The request is larger than the starting size in both directions. That size is the window's
  // maximum, so nothing may change.
  form().resize(start.width() + 100, start.height() + 100);
  Settle();
  EXPECT_EQ(form().size(), start);
  // The two amounts differ, so width and height are each seen to follow their own request.
  form().resize(start.width() - 100, start.height() - 50);
  Settle();
  EXPECT_EQ(form().size(), QSize(start.width() - 100, start.height() - 50));
}

// The window opens centred on the screen, not at its corner.
TEST_F(MainWindow, OpensCentredOnTheScreen) {
  ASSERT_EQ(Start(), -1);
  // The available area leaves out panels and task bars, so it may be smaller than the screen and
  // need not begin at 0.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect window = form().geometry();
  // One pixel is allowed for rounding, as an odd difference in width cannot be split evenly.
  EXPECT_NEAR(window.center().x(), area.center().x(), 1);
  // A window taller than the area cannot be centred without losing its menu bar above the edge, so
  // it is put at the top instead.
  if (window.height() <= area.height()) EXPECT_NEAR(window.center().y(), area.center().y(), 1);
  else EXPECT_EQ(window.top(), area.top());
}

TEST_F(MainWindow, CtrlPPrintsTheWindowScaled) {
  ASSERT_EQ(Start(), -1);
  // Recording has to begin before the key is pressed: the title and size compared below come from
  // it.
  RecordPrints();
  QTest::keyClick(&form(), Qt::Key_P, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(printedTitle.toStdString(), "Tormet for Halvermont 3.03");
  EXPECT_EQ(printedSize, form().grab().size());
}

TEST_F(MainWindow, WithoutAPrinterTheWindowGoesIntoAPdfFile) {
  ASSERT_EQ(Start(), -1);
  const std::string file = folder_.File("window.pdf");
  ASSERT_TRUE(platform::PrintImageToPdf(platform::WindowImage(form()), QStringLiteral("Tormet"),
                                        QString::fromStdString(file)));
  // A true result alone does not prove that a file was written, so its first five bytes are read
  // back; a PDF begins with this mark.
  const std::string bytes = test_support::ReadBytes(file);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_FALSE(platform::PrintImageToPdf(QImage(), QStringLiteral("Tormet"),
                                         QString::fromStdString(folder_.File("empty.pdf"))))
      << "no picture, no page";
}

TEST_F(MainWindow, DistributionMessagesShowOnceAfterTheEvent) {
  ASSERT_EQ(Start(), -1);
  // Posted twice before any event is handled, the message must still give a single box once Settle
  // lets the events run.
  form().PostDistributionMessage(editor::gui::DisplayMessageSoon2);
  form().PostDistributionMessage(editor::gui::DisplayMessageSoon2);
  EXPECT_TRUE(boxes.Shown().empty()) << "posted, not shown at once";
  Settle();
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.LastText(),
            "The Effort && Schedule Distributions have been modified to maintain all of the totals at 100%.");
  EXPECT_EQ(boxes.Shown().back().type, platform::DialogType::Warning);
}

TEST_F(MainWindow, AnExceptionInAnEventShowsItsMessageAndTheProgramGoesOn) {
  ASSERT_EQ(Start(), -1);
  // The report is called directly, with no exception thrown: the text must reach the box
  // unchanged, as an error and not a warning.
  ui::ReportApplicationException("something failed");
  EXPECT_EQ(boxes.LastText(), "something failed");
  EXPECT_EQ(boxes.Shown().back().type, platform::DialogType::Error);
}

TEST_F(MainWindow, HintsFollowTheirPreference) {
  // The setting is written before Start, as the window takes it over while starting. The value
  // "on" is not the exact one looked for, so hints begin switched off and one trigger switches
  // them on.
  WriteSetting("Preferences", "StandardHints", "on");
  ASSERT_EQ(Start(), -1);
  EXPECT_FALSE(form().MenuItem("ShowHints1")->isChecked()) << "the value is compared exactly";
  EXPECT_FALSE(editor::ShowHints());
  form().MenuItem("ShowHints1")->trigger();
  EXPECT_TRUE(editor::ShowHints());
}

}  // namespace
}  // namespace tormetgui
