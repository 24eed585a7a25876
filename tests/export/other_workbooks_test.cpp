// Exports into the workbooks of other programs: the files other programs'
// packages ship as their test data (Excel of several versions, Mac Excel,
// Excel Online, LibreOffice and the packages' own writers; fetched by
// scripts/other-workbooks) and workbooks made here by openpyxl, XlsxWriter
// and by hand in the shapes they take (formulas, styles, merged cells,
// conditional formats, validation, comments, tables, charts, a chartsheet,
// pivot tables, protected, hidden and very hidden sheets, hidden rows,
// panes, tab colours, defined names, macros, the 1904 date system,
// pretty-printed XML, inline strings with blanks and phonetic readings).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/Globals.h"
#include "core/Hooks.h"
#include "export/GridFixture.h"
#include "export/LiveUpdate.h"
#include "export/WorkbookExport.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/xml/XmlParts.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace export_test {
namespace {

namespace fs = std::filesystem;

// The workbooks of other programs' making: those fetched, then those made.
std::vector<std::string> OtherWorkbooks(const TempFolder& folder) {
  std::vector<std::string> paths;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(PELMAR_OTHER_WORKBOOKS, none)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && (name.ends_with(".xlsx") || name.ends_with(".xlsm"))) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  const std::string made = folder.File("made");
  fs::create_directory(made);
  const test_support::ProgramRun run =
      test_support::RunProgram("/usr/bin/python3", {ScriptPath("make_shapes.py"), made}, folder.File("made.err"));
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> ours;
  for (const auto& entry : fs::directory_iterator(made)) ours.push_back(entry.path().string());
  std::sort(ours.begin(), ours.end());
  paths.insert(paths.end(), ours.begin(), ours.end());
  return paths;
}

// What openpyxl finds in each workbook (dump_workbooks.py), by the
// workbook's place among them, each fact of this program's sheets left out.
std::vector<std::vector<std::string>> Facts(const std::vector<std::string>& paths, const std::string& errors) {
  std::vector<std::string> arguments = {ScriptPath("dump_workbooks.py")};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  const test_support::ProgramRun run = test_support::RunProgram("/usr/bin/python3", arguments, errors);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<std::string>> facts(paths.size());
  std::istringstream lines(run.out);
  std::string line;
  const std::vector<std::string> own = {"'Estimate1 Info'", "'Structure'"};
  while (std::getline(lines, line)) {
    const size_t blank = line.find(' ');
    const size_t number = std::stoul(line.substr(0, blank));
    std::string fact = line.substr(blank + 1);
    if (fact.rfind("sheets ", 0) == 0) {
      for (const std::string& sheet : own) {
        for (const std::string& form : {sheet + ":visible|", "|" + sheet + ":visible"}) {
          if (const size_t at = fact.find(form); at != std::string::npos) fact.erase(at, form.size());
        }
      }
    }
    const bool ours = std::any_of(own.begin(), own.end(), [&](const std::string& sheet) {
      return fact.find(" " + sheet + " ") != std::string::npos || fact.find(" " + sheet + "!") != std::string::npos;
    });
    if (!ours && number < facts.size()) facts[number].push_back(fact);
  }
  return facts;
}

// Each workbook saved by LibreOffice as a new workbook file, in the folder.
std::vector<std::string> ConvertedByLibreOffice(const std::vector<std::string>& paths, const std::string& folder) {
  fs::create_directories(folder);
  std::vector<std::string> arguments = {"-env:UserInstallation=file://" + folder + "/profile", "--headless",
                                        "--convert-to", "xlsx", "--outdir", folder + "/out"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  test_support::RunProgram("/usr/bin/soffice", arguments, folder + "/soffice.err");
  std::vector<std::string> converted;
  for (const std::string& path : paths) {
    converted.push_back(folder + "/out/" + fs::path(path).stem().string() + ".xlsx");
  }
  return converted;
}

class OtherWorkbooksTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    core::hooks().AutoEstimate = [] { core::hooks().UpdateLiveSheets(); };
  }
  TempFolder folder_;

  // Each of the workbooks exported into (the Structure report, live) and
  // updated live twice, then read as they were and as they are by openpyxl
  // and by LibreOffice.
  void ExportIntoEachAndCompare(const std::vector<std::string>& workbooks) {
    const std::vector<std::string> edited = {"[Content_Types].xml", "_rels/.rels",     "xl/workbook.xml",
                                             "xl/_rels/workbook.xml.rels", "xl/styles.xml", "docProps/core.xml"};
    std::vector<std::string> results;
    int size = 1000;
    // The program's sheets as a new workbook of its own holds them.
    const std::string fresh = folder_.File("fresh");
    fs::create_directory(fresh);
    exports::ResetLiveUpdate();
    exports::InstallExportHooks();
    exports::Folders().workbooks = fresh;
    Run({"ndsi " + std::to_string(size)});
    exports::RunPostedCalls();
    ASSERT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
    std::vector<std::string> looked = {fresh + "/Estimate1.xlsx"};
    for (size_t i = 0; i < workbooks.size(); ++i) {
      const std::string& original = workbooks[i];
      SCOPED_TRACE(original);
      const std::string folder = folder_.File("w" + std::to_string(i));
      fs::create_directory(folder);
      exports::ResetLiveUpdate();
      exports::InstallExportHooks();
      exports::Folders().workbooks = folder;
      const std::string path = folder + "/Estimate1.xlsx";
      fs::copy_file(original, path);
      boxes_.Clear();
      Run({"ndsi " + std::to_string(size++)});
      exports::RunPostedCalls();
      ASSERT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
      // After the export, each update rewrites only the program's sheets:
      // the styles, and every entry of the original, stay as they are.
      const std::map<std::string, StoredPart> theirs = StoredParts(original);
      for (int update = 0; update < 2; ++update) {
        const std::map<std::string, StoredPart> before = StoredParts(path);
        Run({"ndsi " + std::to_string(size++)});
        exports::RunPostedCalls();
        const std::map<std::string, StoredPart> after = StoredParts(path);
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [name, part] : after) {
          const auto was = before.find(name);
          EXPECT_TRUE(was != before.end() && (was->second == part || theirs.count(name) == 0)) << name << " changed";
        }
      }
      EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
      ExpectCarriedOver(original, path, edited);
      results.push_back(path);
      looked.push_back(original);
      looked.push_back(path);
    }
    // Every cell the program wrote looks as in its new workbook, every cell
    // of the user's as it did (but for a workbook these rules cannot read).
    const Looks looks = LooksOf(looked, folder_.File("looks.err"));
    for (size_t i = 0; i < workbooks.size(); ++i) {
      SCOPED_TRACE(workbooks[i] + ", its cells' looks");
      if (looks[1 + 2 * i].count("unreadable") != 0) continue;
      ExpectLooks(looks[1 + 2 * i], looks[2 + 2 * i], looks[0], {"Estimate1 Info", "Structure"}, false);
    }
    const std::vector<std::vector<std::string>> before = Facts(workbooks, folder_.File("before.err"));
    const std::vector<std::vector<std::string>> after = Facts(results, folder_.File("after.err"));
    // (A workbook that openpyxl cannot read as it was is compared as the
    // other readers read it.)
    const auto unreadable = [](const std::vector<std::string>& facts) {
      return std::any_of(facts.begin(), facts.end(), [](const std::string& f) { return f.rfind("unreadable", 0) == 0; });
    };
    size_t compared = 0;
    for (size_t i = 0; i < workbooks.size(); ++i) {
      SCOPED_TRACE(workbooks[i]);
      if (unreadable(before[i])) continue;
      EXPECT_EQ(after[i], before[i]);
      ++compared;
    }
    EXPECT_GE(compared, workbooks.size() - 4);
    if (!fs::exists("/usr/bin/soffice")) {
      ADD_FAILURE() << "LibreOffice is not installed (scripts/setup installs it)";
      return;
    }
    std::vector<std::string> renamed;
    for (size_t i = 0; i < results.size(); ++i) {
      renamed.push_back(folder_.File("result" + std::to_string(i) + ".xlsx"));
      fs::copy_file(results[i], renamed.back());
    }
    const std::vector<std::vector<std::string>> convertedBefore =
        Facts(ConvertedByLibreOffice(workbooks, folder_.File("lo-before")), folder_.File("lo-before.err"));
    const std::vector<std::vector<std::string>> convertedAfter =
        Facts(ConvertedByLibreOffice(renamed, folder_.File("lo-after")), folder_.File("lo-after.err"));
    compared = 0;
    for (size_t i = 0; i < workbooks.size(); ++i) {
      SCOPED_TRACE(workbooks[i] + ", converted by LibreOffice");
      std::vector<std::string> cellsBefore, cellsAfter;
      for (const std::string& fact : convertedBefore[i]) {
        if (fact.rfind("cell ", 0) == 0 || fact.rfind("sheets ", 0) == 0) cellsBefore.push_back(fact);
      }
      for (const std::string& fact : convertedAfter[i]) {
        if (fact.rfind("cell ", 0) == 0 || fact.rfind("sheets ", 0) == 0) cellsAfter.push_back(fact);
      }
      if (unreadable(convertedBefore[i])) continue;
      EXPECT_EQ(cellsAfter, cellsBefore);
      ++compared;
    }
    EXPECT_GE(compared, workbooks.size() - 4);
  }
};

// The workbooks of other programs are shared out in quarters, every fourth
// one from the first, the second, ...: each quarter a test of its own, so
// that the suite's shards share them out.
constexpr size_t kQuarters = 4;
std::vector<std::string> Quarter(const std::vector<std::string>& workbooks, size_t first) {
  std::vector<std::string> quarter;
  for (size_t i = first; i < workbooks.size(); i += kQuarters) quarter.push_back(workbooks[i]);
  return quarter;
}

class OtherWorkbooksQuarterTest : public OtherWorkbooksTest, public ::testing::WithParamInterface<size_t> {};

// Exported into once (the Structure report, live) and updated live twice,
// every workbook keeps every entry that is not the program's own byte for
// byte as it was stored, but for the parts that list the sheets, the styles
// and the title, which are edited in place; no question is asked. Read by
// openpyxl, and converted by LibreOffice, every sheet, state, cell and
// setting of the user's is what it was, the opening sheet too.
TEST_P(OtherWorkbooksQuarterTest, ExportedIntoAndUpdatedLiveTwiceEveryPartOfTheirsIsKept) {
  REQUIRE_OPENPYXL();
  const std::vector<std::string> workbooks = OtherWorkbooks(folder_);
  if (GetParam() == 0 && workbooks.size() < 40) {
    ADD_FAILURE() << "only " << workbooks.size() << " workbooks: scripts/other-workbooks fetches those of other programs";
  }
  ExportIntoEachAndCompare(Quarter(workbooks, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Quarters, OtherWorkbooksQuarterTest, ::testing::Range<size_t>(0, kQuarters));

// openxlsx's cloneWorksheetExample.xlsx relates its sheets to note drawings
// (../drawings/vmlDrawing1.vml and vmlDrawing2.vml) that the file lacks: no
// part of the program's takes those names. Exported into (live) and updated
// three times, each update changes only the program's sheets: the entries
// are those of the update before, and those whose bytes differ are sheets
// of the program's, not parts of the original.
TEST_F(OtherWorkbooksTest, EachUpdateOfAWorkbookNamingPartsItLacksChangesOnlyTheProgramsSheets) {
  const std::string original = std::string(PELMAR_OTHER_WORKBOOKS) + "/cloneWorksheetExample.xlsx";
  if (!fs::exists(original)) GTEST_SKIP() << "scripts/other-workbooks fetches the workbooks of other programs";
  exports::Folders().workbooks = folder_.Path();
  const std::string path = folder_.File("Estimate1.xlsx");
  fs::copy_file(original, path);
  const std::map<std::string, StoredPart> theirs = StoredParts(original);
  boxes_.Clear();
  Run({"ndsi 1000"});
  exports::RunPostedCalls();
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
  ExpectCarriedOver(original, path, {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                     "xl/styles.xml", "docProps/core.xml"});
  for (int update = 0; update < 3; ++update) {
    SCOPED_TRACE("update " + std::to_string(update + 1));
    const std::map<std::string, StoredPart> before = StoredParts(path);
    Run({"ndsi " + std::to_string(2000 + update)});
    exports::RunPostedCalls();
    const std::map<std::string, StoredPart> after = StoredParts(path);
    std::vector<std::string> namesBefore, namesAfter;
    for (const auto& [name, part] : before) namesBefore.push_back(name);
    for (const auto& [name, part] : after) namesAfter.push_back(name);
    ASSERT_EQ(namesAfter, namesBefore);
    for (const auto& [name, part] : after) {
      if (part == before.at(name)) continue;
      EXPECT_TRUE(theirs.count(name) == 0 && name.rfind("xl/worksheets/sheet", 0) == 0) << name << " changed";
    }
    ExpectCarriedOver(original, path, {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                       "xl/styles.xml", "docProps/core.xml"});
  }
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

}  // namespace
}  // namespace export_test
