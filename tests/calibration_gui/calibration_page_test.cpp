// The page "Equation Calibration": the histories grid, its pop-up menu by
// model kind, selecting and opening histories, and the history menu commands
// with their file dialogs.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>

#include "CalibrationGuiFixture.h"
#include "calibration/HistoryFile.h"

namespace calibration_gui_test {
namespace {

// Exercises the calibration page the way a user does, by clicking grid rows, triggering pop-up
// menu items and answering dialogs. Histories live in one shared list with a current entry;
// ShowCalibrationPage copies that list into the grid, and commands change the list and refill the
// page. The tests then read the grid, the editor's fields and the calibration mode to see that
// they still agree. Answers to message boxes and file dialogs are queued before the command that
// asks for them.
class CalibrationPage : public CalibrationGuiTest {
 protected:
  QAction* Item(const char* name) { return calibration::gui::FindMenuAction(Page().PopupMenu(), name); }
  QString Cell(int row, int column) { return Page().Grid()->item(row, column)->text(); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int r = 0; r < Page().Grid()->rowCount(); ++r) names.push_back(Trim(Cell(r, 1).toStdString()));
    return names;
  }
  void UseCocomoII() {
    UseModel(models::BuildCOCOMO87Model, {models::BuildCOCOMOII1997Model, models::BuildCOCOMOII2000Model});
  }
  void ClickRow(int row, bool twice) {
    // The click goes to the viewport because that is where the grid takes mouse events and what
    // visualItemRect measures in. Column 1 holds the name.
    QTableWidget* grid = Page().Grid();
    QRect cell = grid->visualItemRect(grid->item(row, 1));
    if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    else QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
  }
};

TEST_F(CalibrationPage, TheGridShowsEveryHistoryUnderItsTwoLineHeader) {
  host_->show();
  Settle();
  AddReference();
  QTableWidget* grid = Page().Grid();
  ASSERT_EQ(grid->rowCount(), 4);
  EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Expn/\nMode"));
  EXPECT_EQ(grid->horizontalHeaderItem(6)->text(), QStringLiteral("Normalized\nEffort (PM)"));
  EXPECT_EQ(Cell(0, 0), QStringLiteral("Yes"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"H1", "H2", "H3", "H4"}));
  EXPECT_EQ(Trim(Cell(1, 3).toStdString()), "Orgn");
  EXPECT_EQ(Trim(Cell(2, 5).toStdString()), "120,000");
  // The name column's width while no scroll bar is needed; the next test compares against the same
  // 177.
  EXPECT_EQ(grid->columnWidth(1), 177);
  EXPECT_EQ(grid->currentRow(), 3);  // the current history's row
}

TEST_F(CalibrationPage, ManyHistoriesLeaveRoomForTheScrollBar) {
  host_->show();
  Settle();
  // Thirty rows do not fit the host's 400 pixels of height, and the scroll bar's width is taken
  // from the name column.
  for (int k = 0; k < 30; ++k) Add({std::string("P").append(std::to_string(k)), 1000, 5, 3});
  calibration::gui::ShowCalibrationPage();
  EXPECT_LT(Page().Grid()->columnWidth(1), 177);
}

TEST_F(CalibrationPage, ThePopupMenuFollowsTheModelKind) {
  struct Case {
    const char* model;
    bool tagAll, modeItems;
    const char* effortRealCaption;
  };
  const Case cases[] = {
      {"COCOMO 81", false, true, "Calibrate Effort Equation Constant -- COCOMO 81 Style"},
      {"COCOMO II", true, false, "Calibrate Effort Equation Constant -- COCOMO 81 Style"},
      {"COSYSMO", true, false, "Calibrate Effort Equation Constant -- Minimize error in real space"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // The first case runs on the model the fixture set up. The COSYSMO case also starts from the
    // COCOMO II model, and its kind is set only afterwards, since building the model comes first.
    if (std::string(c.model) != "COCOMO 81") UseCocomoII();
    if (std::string(c.model) == "COSYSMO") model_->ModelKind = models::kModelKindCOSYSMO;
    calibration::gui::ShowCalibrationPage();
    // Tag All and the items that tag by mode exclude each other: a COCOMO 81 model offers the
    // modes, the other two kinds offer Tag All.
    EXPECT_EQ(Item("TagAll")->isEnabled(), c.tagAll);
    EXPECT_EQ(Item("TagOrganic")->isVisible(), c.modeItems);
    EXPECT_EQ(Item("TagEmbedded")->isVisible(), c.modeItems);
    EXPECT_EQ(Item("CalibrateEffortEquationConstant1")->text().toStdString(), c.effortRealCaption);
  }
}

TEST_F(CalibrationPage, ClickMakesTheRowCurrentAndDoubleClickOpensTheEditor) {
  host_->show();
  AddReference();
  ClickRow(1, false);
  EXPECT_EQ(Trimmed(calibration::CurrentHistory()->Name), "H2");
  // One click already fills the editor with the row's history, although its window stays closed.
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), "H2");
  EXPECT_FALSE(Editor().isVisible());
  // Qt's item views treat a double click on an item that was not the last one pressed as a plain
  // press, so the row is clicked once first.
  ClickRow(2, false);
  ClickRow(2, true);
  EXPECT_EQ(Trimmed(calibration::CurrentHistory()->Name), "H3");
  EXPECT_TRUE(Editor().isVisible());
}

TEST_F(CalibrationPage, MenuItemsRunTheirCommandsAndRefillThePage) {
  host_->show();
  AddReference();
  // Starts from mode 0 so that the move to mode 1 caused by untagging can be seen.
  calibration::SetCalibrationMode(0);
  Item("UnTagall")->trigger();
  EXPECT_EQ(Cell(0, 0), QString());
  EXPECT_EQ(calibration::CalibrationMode(), 1);
  Item("TagOrganic")->trigger();
  EXPECT_EQ(Cell(3, 0), QStringLiteral("Yes"));
  EXPECT_EQ(calibration::CalibrationMode(), 0);
  Item("CreateHistory1")->trigger();
  // H4 was current, so the new history lands behind it in the last row. The star marks a modified
  // history.
  EXPECT_EQ(Names().back(), "*History1");
  EXPECT_EQ(Page().Grid()->currentRow(), 4);
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), "History1");
  Item("TagHistory1")->trigger();  // organic and of the calibration mode: tagged
  EXPECT_EQ(Cell(4, 0), QStringLiteral("Yes"));
  // Untagged again so that the next command removes this history alone; TagOrganic has tagged the
  // other four.
  Item("TagHistory1")->trigger();
  boxes_.Answer(platform::mrOk);  // the modified new history asks before it goes
  Item("DeleteAllUntaggedHistories1")->trigger();
  EXPECT_EQ(Names(), (std::vector<std::string>{"H1", "H2", "H3", "H4"}));
  EXPECT_EQ(Page().Grid()->currentRow(), 0);
  Item("DeleteHistory1")->trigger();  // H1, not modified: no question
  EXPECT_EQ(Names(), (std::vector<std::string>{"H2", "H3", "H4"}));
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), Trimmed(calibration::CurrentHistory()->Name));
  Item("CalibrateEffortEquationConstant1")->trigger();
  EXPECT_TRUE(Results().isVisible());
}

TEST_F(CalibrationPage, HistoryFilesThroughTheirDialogs) {
  host_->show();
  AddReference();
  // A made-up folder shows that the dialog starts from the remembered folder, and that a completed
  // save replaces it with the folder of the chosen file.
  editor::Dialogs().histories.folder = "/nowhere";
  std::string all = dir_.File("all.hst");
  dialogs_.Answer(all);
  calibration::gui::SaveAllHistoriesAs1Click();
  // The file is nothing but fixed-size records, one for each history.
  EXPECT_EQ(fs::file_size(all), 4 * calibration::kHistoryRecordSize);
  EXPECT_EQ(dialogs_.Shown().back().initialDirectory, "/nowhere/*.hst");
  EXPECT_TRUE(dialogs_.Shown().back().namesFile);
  const std::string folder = fs::path(all).parent_path().string();
  EXPECT_EQ(editor::Dialogs().histories.folder, folder);
  // One history, offered under its own name in the folder last used.
  dialogs_.Answer(dir_.File("one.hst"));
  calibration::gui::SaveHistoryAs1Click();
  // H4 is the current history, so its name is the one offered.
  EXPECT_EQ(dialogs_.Shown().back().initialDirectory, (fs::path(folder) / "H4.hst").string());
  EXPECT_EQ(fs::file_size(dir_.File("one.hst")), calibration::kHistoryRecordSize);
  // Cancelled: nothing read.
  dialogs_.Answer("");
  calibration::gui::OpenHistory1Click();
  EXPECT_EQ(Page().Grid()->rowCount(), 4);
  // Read back behind the current history.
  calibration::ResetHistories();
  calibration::gui::ShowCalibrationPage();
  dialogs_.Answer(all);
  calibration::gui::OpenHistory1Click();
  // Opening a file keeps the default history that the reset left and adds the records behind it in
  // file order. The last one read becomes current.
  EXPECT_EQ(Names(), (std::vector<std::string>{"History1", "H1", "H2", "H3", "H4"}));
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), "H4");
}

TEST_F(CalibrationPage, ImportOfAnEstimatesResultLines) {
  host_->show();
  calibration::gui::ShowCalibrationPage();
  std::string path = dir_.File("done.pmt");
  WriteBytes(path, "998 Type:\r\n1000 \"Imported\"\r\n1011 \"5000\"\r\n1006 \"20\"\r\n1009 \"8\"\r\n");
  dialogs_.Answer(path);
  calibration::gui::ImportPelmarEstimate1Click();
  // Unlike opening a history file, the import leaves no default history in front: the imported one
  // is the only row, and it counts as modified.
  EXPECT_EQ(Names(), (std::vector<std::string>{"*Imported"}));
  EXPECT_EQ(boxes_.LastText(), "Loaded: " + path);
  EXPECT_EQ(dialogs_.Shown().back().filter, "Estimate files (*.pmt;*.pms)|*.pmt;*.pms|All files (*.*)|*.*");
  EXPECT_EQ(Trim(Shown(&Editor(), "HistoryName")), "Imported");
  // Imports remember their folder apart from the one kept for history files.
  EXPECT_EQ(editor::Dialogs().openEstimate.folder, fs::path(path).parent_path().string());
}

}  // namespace
}  // namespace calibration_gui_test
