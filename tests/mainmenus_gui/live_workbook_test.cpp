// A live workbook through the windows: only the estimate it was exported
// from writes it.
#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "MenusFixture.h"
#include "export/WorkbookExport.h"
#include "export/gui/ExportForm.h"
#include "export/gui/ReportExport.h"
#include "export/workbook/WorkbookFile.h"
#include "reports/gui/ReportWindows.h"
#include "support/FileBytes.h"
#include "support/TestPaths.h"
#include "ui/controls/MyEdit.h"

namespace {

using menus_test::MenusTest;

class LiveWorkbookWindowTest : public MenusTest {
 protected:
  void TearDown() override {
    exports::gui::RunExportDialog() = [](QDialog& dialog) { dialog.exec(); };
    reports::gui::CloseAllReportWindows();
    Settle();
    MenusTest::TearDown();
  }
  // Types the text into the field of the main window, made the active
  // window again (the report window took it), and presses Return.
  void TypeInto(const char* field, const char* text) {
    QApplication::setActiveWindow(&form());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    ui::TMyEdit* edit = form().Field(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }
  // The developed size the workbook's live Detail sheet shows.
  double DetailSize(const std::string& path) {
    exports::LoadedWorkbook loaded;
    std::string problem;
    EXPECT_EQ(exports::LoadWorkbook(path, loaded, problem), exports::LoadStatus::Loaded) << problem;
    const exports::Sheet* detail = loaded.workbook.Find("Detail");
    if (detail == nullptr || !detail->HasMarker() || detail->CellAt(1, 2) == nullptr) return -1;
    return detail->CellAt(1, 2)->value;
  }
};

// Radar Upgrade's Detail report exported with Live Update (from its report
// window's Export... button) into a workbook its user made in LibreOffice,
// titled "My budget"; then File > New COCOMO Estimate and a size typed into
// the new estimate: the workbook is left as it was and nothing is asked. A
// size typed into Radar Upgrade again reaches it.
TEST_F(LiveWorkbookWindowTest, ANewEstimatesSizeLeavesAnotherEstimatesLiveWorkbookAlone) {
  Start();
  Given("ESTNAME \"Radar Upgrade\"");
  TypeInto("CEDSI", "12000");
  exports::Folders().workbooks = dir_.Path().string();
  const std::string path = dir_.File("Radar Upgrade.xlsx");
  std::filesystem::copy_file(std::string(PELMAR_TEST_DATA) + "/workbooks/my-budget-by-libreoffice.xlsx", path);
  Item("DetailReport")->trigger();
  Settle();
  const QList<reports::gui::ReportForm*> windows = reports::gui::OpenReportWindows();
  ASSERT_EQ(windows.size(), 1u);
  int dialogs = 0;
  exports::gui::RunExportDialog() = [&dialogs](QDialog& dialog) {
    ++dialogs;
    auto* export_form = qobject_cast<exports::gui::TExportForm*>(&dialog);
    ASSERT_NE(export_form, nullptr);
    QTest::mouseClick(export_form->LiveUpdate, Qt::LeftButton);
    QTest::mouseClick(export_form->ExportButton, Qt::LeftButton);
  };
  QTest::mouseClick(windows[0]->findChild<QPushButton*>(QStringLiteral("ExportButton")), Qt::LeftButton);
  Settle();
  ASSERT_EQ(dialogs, 1);
  ASSERT_EQ(DetailSize(path), 12000);
  const std::string exported = test_support::ReadBytes(path);

  boxes_.Clear();
  Item("NewCOCOMOEstimate")->trigger();
  Settle();
  ASSERT_NE(core::curest->name.str(), "Radar Upgrade");
  TypeInto("CEDSI", "2000");
  EXPECT_TRUE(test_support::ReadBytes(path) == exported) << "another estimate wrote into Radar Upgrade's workbook";
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();

  Given("ESTSELECT \"Radar Upgrade\"");
  TypeInto("CEDSI", "3000");
  EXPECT_EQ(DetailSize(path), 3000);
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

}  // namespace
