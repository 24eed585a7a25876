// The export joined to the report windows: the EXPORT and EXCELIMAGES
// commands take the open windows, live update follows the commands, and a
// window's Export button opens "Select Export Options" for that window.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/DebugLog.h"
#include "core/Globals.h"
#include "export/LiveUpdate.h"
#include "export/workbook/Workbook.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"
#include "export/gui/ExportForm.h"
#include "export/gui/ReportExport.h"
#include "models/Catalogue.h"
#include "models/ModelRecord.h"
#include "platform/Registry.h"
#include "reports/ReportToCanvas.h"
#include "reports/gui/ReportWindows.h"
#include "support/StartedProgram.h"

namespace {

using export_test::After;
using export_test::HaveOpenpyxl;
using export_test::Holds;
using export_test::ReadBack;
using exports::gui::TExportForm;
using reports::gui::ReportForm;

// Drives exports end to end: commands go in as text lines, the dialog and the file chooser are
// replaced by functions the test supplies, and results are read back from files in a temporary
// folder.
class ReportExportTest : public test_support::StartedProgram {
 protected:
  ReportExportTest() : StartedProgram({.recordDebugOutput = true, .fixedClock = true, .startupEstimate = true}) {}
  void SetUp() override {
    StartedProgram::SetUp();
    reports::ScreenFonts = reports::ScreenReportFonts();
    core::DebugEnabled = true;
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    // These three are globals that outlive a test, so their values are kept before the installs
    // below and before any test replaces them. TearDown puts them back.
    savedButton_ = reports::gui::ExportReportWindow;
    savedRunner_ = exports::gui::RunExportDialog();
    savedChooser_ = exports::gui::SaveFileDialog();
    reports::gui::InstallReportWindowHooks();
    exports::gui::InstallReportExport();
    exports::Folders().workbooks = folder_.Path();
    // Reads chosen_ when it is called, not when it is installed, so a test sets its path just
    // before the export. It holds the fixture's address and so must be gone before the fixture is,
    // which the restore in TearDown sees to.
    exports::gui::SaveFileDialog() = [this](QWidget*, const QString&, const QString&, const QString&,
                                            const QString&) { return QString::fromStdString(chosen_); };
  }
  void TearDown() override {
    // Windows close and pending events run while the test's runner and chooser are still in place.
    // Restoring first would let a late event reach the saved ones.
    reports::gui::CloseAllReportWindows();
    QCoreApplication::processEvents();
    reports::gui::ExportReportWindow = savedButton_;
    exports::gui::RunExportDialog() = savedRunner_;
    exports::gui::SaveFileDialog() = savedChooser_;
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    StartedProgram::TearDown();
  }

  // Stops at the first line that does not answer OK, but the assertion leaves only this helper:
  // the calling test carries on.
  void Run(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) ASSERT_EQ(test_support::RunLine(line), "OK") << line;
  }
  // Gives the first open window with the report code, or null when there is none. ExportFrom uses
  // the pointer unchecked, so the report must have been opened first.
  static ReportForm* Window(int code) {
    for (ReportForm* window : reports::gui::OpenReportWindows()) {
      if (window->ReportCode() == code) return window;
    }
    return nullptr;
  }
  // Clicks the window's Export button; the dialog opens from the event loop
  // and `drive` works it in place of the user.
  void ExportFrom(ReportForm* window, std::function<void(TExportForm&)> drive) {
    // Counts the dialogs of this click alone, since a test may export more than once.
    dialogs_ = 0;
    // The runner stays installed after ExportFrom returns, so it takes its own copy of drive. A
    // reference would dangle if a later event opened another dialog.
    exports::gui::RunExportDialog() = [this, drive](QDialog& dialog) {
      ++dialogs_;
      auto* form = qobject_cast<TExportForm*>(&dialog);
      ASSERT_NE(form, nullptr);
      drive(*form);
    };
    QTest::mouseClick(window->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Works the form as a user would, picking one format and then pressing Export. The Accepted
  // result shows that the form took the choice and closed itself.
  static void Choose(TExportForm& form, QRadioButton* choice) {
    QTest::mouseClick(choice, Qt::LeftButton);
    QTest::mouseClick(form.ExportButton, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  // Reads the workbook again on each call, so it sees the file as it stands now. The blank after
  // the reference keeps C2 from matching C20. The answer is the type and the value, such as "n
  // 40000".
  std::string Cell(const std::string& reference) {
    return After(ReadBack(folder_.File("Estimate1.xlsx")), "cell " + reference + " ");
  }
  // Counts lines equal to the whole text; a line that merely contains it adds nothing.
  static int CountLog(const std::string& text) {
    int count = 0;
    for (const std::string& line : LogLines()) count += line == text;
    return count;
  }

  export_test::TempFolder folder_;
  std::string chosen_;
  int dialogs_ = 0;
  std::function<void(ReportForm&)> savedButton_;
  exports::gui::ExportDialogRunner savedRunner_;
  exports::gui::SaveFileChooser savedChooser_;
};

TEST_F(ReportExportTest, ExportWritesTheOpenWindowsAfterTheHeadingSheet) {
  REQUIRE_OPENPYXL();
  Run({"dbselect COCOMO_85", "ndsi 10000", "structure", "names", "export"});
  const std::vector<std::string> facts = ReadBack(folder_.File("Estimate1.xlsx"));
  EXPECT_TRUE(Holds(facts, "title=Halvermont Report For: Estimate1"));
  EXPECT_TRUE(Holds(facts, "sheets=Estimate1 Info|Structure|Names"));
  EXPECT_TRUE(Holds(facts, "dims Estimate1 Info 2 14"));
  EXPECT_TRUE(Holds(facts, "cell Structure!C2 n 10000"));
  EXPECT_TRUE(Holds(facts, "cell Names!A2 s Estimate1"));
  // A live export leaves a marker comment on its sheet; this plain export must leave no comments
  // part in the package.
  EXPECT_EQ(After(facts, "parts=").find("comments"), std::string::npos);
}

TEST_F(ReportExportTest, ExcelImagesWritesEachWindowsPageAsAPicture) {
  REQUIRE_OPENPYXL();
  Run({"structure", "excelimages"});
  // Asks for the open windows again, now with their pictures, to compare the PNG with the page
  // shown.
  const std::vector<exports::OpenReport> open = exports::gui::OpenReportWindowsOf(core::curest, true);
  ASSERT_EQ(open.size(), 1u);
  const QImage page = QImage::fromData(open[0].png.data(), static_cast<int>(open[0].png.size()), "PNG");
  EXPECT_EQ(page.size(), Window(155)->PageImageShown().size());
  // 96 dots per inch divided by 0.0254 metres per inch is 3779.5, rounded to 3780.
  EXPECT_EQ(page.dotsPerMeterX(), 3780);  // 96 dpi
  const std::vector<std::string> facts = ReadBack(folder_.File("Estimate1.xlsx"));
  EXPECT_TRUE(Holds(facts, "sheets=Estimate1 Info|Structure Image"));
  EXPECT_NE(After(facts, "parts=").find("xl/media/image1.png"), std::string::npos);
}

TEST_F(ReportExportTest, ExportButtonLiveExportFollowsTheCommands) {
  REQUIRE_OPENPYXL();
  Run({"ndsi 10000", "structure"});
  ReportForm* window = Window(155);
  ASSERT_NE(window, nullptr);
  ExportFrom(window, [window](TExportForm& form) {
    EXPECT_EQ(form.windowTitle(), "Select Export Options");
    EXPECT_EQ(form.parentWidget(), window);
    Choose(form, form.LiveUpdate);
  });
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(After(ReadBack(folder_.File("Estimate1.xlsx")), "comment Structure="), exports::LiveMarkerText());
  // Lets anything the export left pending run before the log is cleared, so that the count below
  // belongs to the three commands.
  QCoreApplication::processEvents();

  core::ResetDebugLog();
  core::DebugEnabled = true;
  Run({"ndsi 20000", "ndsi 30000", "ndsi 40000"});
  QCoreApplication::processEvents();
  // Three changes before the event loop runs must share one update, and that update writes the
  // last value, 40000.
  EXPECT_EQ(CountLog("RealUpdateLiveSheets() done"), 1);
  EXPECT_EQ(Cell("Structure!C2"), "n 40000");
}

// The live sheet belongs to the file it was exported into: a text report
// saved into another folder (which moves the Reports folder, and with it
// the default workbook folder) leaves it following the estimate.
TEST_F(ReportExportTest, ALiveSheetFollowsTheEstimateAfterATextExportToAnotherFolder) {
  REQUIRE_OPENPYXL();
  // With no workbook folder set, the default follows the Reports folder, which the text export
  // below moves.
  exports::Folders().workbooks.clear();
  exports::Folders().reports = folder_.Path();
  Run({"dbselect COCOMO_85", "ndsi 10000", "structure"});
  ExportFrom(Window(155), [](TExportForm& form) { Choose(form, form.LiveUpdate); });
  QCoreApplication::processEvents();

  export_test::TempFolder elsewhere;
  chosen_ = elsewhere.File("Estimate1 Structure.rep");
  ExportFrom(Window(155), [](TExportForm& form) { Choose(form, form.Text); });
  // Without this move the rest of the test would prove nothing.
  ASSERT_EQ(exports::Folders().reports, elsewhere.Path());

  Run({"ndsi 20000"});
  QCoreApplication::processEvents();
  EXPECT_EQ(Cell("Structure!C2"), "n 20000");
  // The update must not start a second workbook in the new default folder.
  EXPECT_FALSE(std::filesystem::exists(elsewhere.File("Estimate1.xlsx")));
}

TEST_F(ReportExportTest, ExportAllWritesTheGridReportsInTableOrder) {
  REQUIRE_OPENPYXL();
  Run({"dbselect COCOMO_85", "names"});
  // Only the Names window is open, yet eighteen report sheets are expected after the info sheet:
  // the choice does not depend on open windows.
  ExportFrom(Window(110), [](TExportForm& form) { Choose(form, form.ExcelAll); });
  EXPECT_EQ(After(ReadBack(folder_.File("Estimate1.xlsx")), "sheets="),
            "Estimate1 Info|Effort & Breakage|Cost & Breakage|Increment Summary|Increment Detail|Structure|Size|"
            "Schedule|Names|Detail|Comparison|Archive|Activity|Equations|Cost Driver|Effort|Cost|Size Summary|Risk");
}

TEST(ReportsMenuTest, ExportAllTakesTheReportsTheModelsMenuShows) {
  models::ModelRecord cocomo;
  models::ModelRecord cosysmo;
  cosysmo.ModelKind = models::kModelKindCOSYSMO;
  auto estimate = std::make_unique<core::EstimateRecord>();
  struct Case {
    models::ModelRecord* model;
    int code;
    bool offered;
  };
  const Case cases[] = {
      {&cocomo, 149, false}, {&cocomo, 135, true},   {&cocomo, 61, true},  {&cocomo, 151, true},
      {&cosysmo, 149, true}, {&cosysmo, 61, false},  {&cosysmo, 41, false}, {&cosysmo, 92, false},
      {&cosysmo, 93, false}, {&cosysmo, 151, false}, {&cosysmo, 155, true}, {&cosysmo, 136, true},
  };
  for (const Case& c : cases) {
    estimate->model = c.model;
    EXPECT_EQ(exports::gui::ReportInReportsMenu(estimate.get(), c.code), c.offered)
        << (c.model == &cosysmo ? "COSYSMO " : "COCOMO ") << c.code;
  }
  // With no estimate, no report is offered.
  EXPECT_FALSE(exports::gui::ReportInReportsMenu(nullptr, 149));
}

TEST_F(ReportExportTest, BitmapIsTheWindowsPageAsDrawn) {
  Run({"names"});
  ReportForm* window = Window(110);
  ASSERT_NE(window, nullptr);
  chosen_ = folder_.File("names.bmp");
  ExportFrom(window, [](TExportForm& form) { Choose(form, form.BMP); });
  const QImage saved(QString::fromStdString(chosen_));
  EXPECT_EQ(saved.size(), QSize(632, window->PageImageShown().height()));
}

TEST_F(ReportExportTest, LegacyTextGoesToThePathAsChosen) {
  Run({"dbselect COCOMO_85", "structure"});
  // A double quote and a trailing blank, both legal in a file name.
  chosen_ = folder_.File("the \"plan\" .rep ");
  ExportFrom(Window(155), [](TExportForm& form) { Choose(form, form.Text); });
  // Looks for exactly the chosen string, so a name that was trimmed or had its quote replaced
  // would fail here.
  EXPECT_TRUE(std::filesystem::exists(chosen_));
  EXPECT_GT(std::filesystem::file_size(chosen_), 0u);
}

TEST_F(ReportExportTest, AWindowClosedBeforeTheDialogOpensOpensNone) {
  Run({"structure"});
  ReportForm* window = Window(155);
  ASSERT_NE(window, nullptr);
  // Set by hand because ExportFrom runs the event loop straight after the click, leaving no moment
  // to delete the window in between.
  exports::gui::RunExportDialog() = [this](QDialog&) { ++dialogs_; };
  QTest::mouseClick(window->findChild<QPushButton*>("ExportButton"), Qt::LeftButton);
  delete window;
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs_, 0);
}

}  // namespace

namespace {

TEST(ExportFoldersTest, ReadFromAndWrittenToTheDirectoriesPreferences) {
  const std::string key = "Software\\Maker\\Product\\3.0";
  platform::MemoryRegistry registry;
  platform::InstallRegistry(&registry);
  exports::ResetWorkbookExport();
  registry.Write(key + "\\Directories", "Reports", "/data/reports");
  registry.Write(key + "\\Directories", "CSVs", "/data/csv");
  registry.Write(key + "\\Directories", "BMPs", "/data/pictures");
  exports::gui::ReadExportFolders(key);
  // No Workbooks value: workbooks go to the Reports folder.
  EXPECT_EQ(exports::WorkbookFolder(), "/data/reports");
  EXPECT_EQ(exports::Folders().csvs, "/data/csv");
  EXPECT_EQ(exports::Folders().bmps, "/data/pictures");

  exports::Folders().workbooks = "/data/books";
  exports::gui::WriteExportFolders(key);
  // Forgets the folders held in memory, so the values checked next can only have come from the
  // registry.
  exports::ResetWorkbookExport();
  exports::gui::ReadExportFolders(key);
  EXPECT_EQ(exports::WorkbookFolder(), "/data/books");
  EXPECT_EQ(exports::Folders().reports, "/data/reports");
  exports::ResetWorkbookExport();
  // The registry is a local installed by address, so it is taken out before it goes out of scope.
  platform::InstallRegistry(nullptr);
}

}  // namespace
