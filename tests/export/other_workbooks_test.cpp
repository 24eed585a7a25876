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

#include <algorithm>
#include <cctype>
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

// The workbooks other programs' packages ship (scripts/other-workbooks
// fetches them), by name, as the folder holds them when the tests are
// listed: each a test of its own, so that the suite's shards share them out
// one by one.
std::vector<std::string> FetchedWorkbookNames() {
  std::vector<std::string> names;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(PELMAR_OTHER_WORKBOOKS, none)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 5 && (name.ends_with(".xlsx") || name.ends_with(".xlsm"))) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FetchedWorkbook(const std::string& name) { return std::string(PELMAR_OTHER_WORKBOOKS) + "/" + name; }

// A folder of the process's own, kept until it ends, for what its tests
// share: the workbooks made here and LibreOffice's profile.
const TempFolder& ProcessFolder() {
  static const TempFolder folder;
  return folder;
}

// The workbooks made here by openpyxl, XlsxWriter and by hand
// (make_shapes.py), made once a process.
const std::vector<std::string>& MadeWorkbooks() {
  static const std::vector<std::string> made = [] {
    const std::string folder = ProcessFolder().File("made");
    fs::create_directory(folder);
    const test_support::ProgramRun run = test_support::RunProgram(
        "/usr/bin/python3", {ScriptPath("make_shapes.py"), folder}, ProcessFolder().File("made.err"));
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
  }();
  return made;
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

bool Unreadable(const std::vector<std::string>& facts) {
  return std::any_of(facts.begin(), facts.end(), [](const std::string& f) { return f.rfind("unreadable", 0) == 0; });
}

// LibreOffice's profile for the process's conversions, which run one at a
// time. LibreOffice runs a self-test of its drawing at the first start of
// each of its versions, for seconds, and a run that only converts never
// records its version as seen, so that it would run the test at every start:
// the profile is made holding a version later than any as the last one seen.
const std::string& LibreOfficeProfile() {
  static const std::string profile = [] {
    const std::string folder = ProcessFolder().File("libreoffice");
    fs::create_directories(folder + "/user");
    std::ofstream(folder + "/user/registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\">"
           "<value>999</value></prop></item>\n"
           "</oor:items>\n";
    return folder;
  }();
  return profile;
}

// Each workbook saved by LibreOffice as a new workbook file, in one run of
// its own: each copied first under a name of its place among them (two
// workbooks may share a name), so each conversion's name is known.
std::vector<std::string> ConvertedByLibreOffice(const std::vector<std::string>& paths, const std::string& folder) {
  fs::create_directories(folder + "/in");
  std::vector<std::string> arguments = {"-env:UserInstallation=file://" + LibreOfficeProfile(), "--headless",
                                        "--convert-to", "xlsx", "--outdir", folder + "/out"};
  std::vector<std::string> converted;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string name = "w" + std::to_string(i);
    arguments.push_back(folder + "/in/" + name + fs::path(paths[i]).extension().string());
    fs::copy_file(paths[i], arguments.back());
    converted.push_back(folder + "/out/" + name + ".xlsx");
  }
  test_support::RunProgram("/usr/bin/soffice", arguments, folder + "/soffice.err");
  return converted;
}

// Only the cells and the list of sheets.
std::vector<std::string> CellsAndSheets(std::vector<std::string> facts) {
  std::erase_if(facts, [](const std::string& fact) { return fact.rfind("cell ", 0) != 0 && fact.rfind("sheets ", 0) != 0; });
  return facts;
}

class OtherWorkbooksTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    core::hooks().AutoEstimate = [] { core::hooks().UpdateLiveSheets(); };
  }
  TempFolder folder_;

  // The program's sheets (the Structure report, live) as a new workbook of
  // its own holds them.
  std::string FreshWorkbook() {
    const std::string fresh = folder_.File("fresh");
    fs::create_directory(fresh);
    exports::ResetLiveUpdate();
    exports::InstallExportHooks();
    exports::Folders().workbooks = fresh;
    Run({"ndsi 999"});
    exports::RunPostedCalls();
    EXPECT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
    return fresh + "/Estimate1.xlsx";
  }

  // The workbook copied to `path`, exported into (the Structure report,
  // live) and updated live twice; after the export, each update rewrites
  // only the program's sheets: the styles, and every entry of the original,
  // stay as they are.
  void ExportIntoAndUpdate(const std::string& original, const std::string& path) {
    const std::vector<std::string> edited = {"[Content_Types].xml", "_rels/.rels",     "xl/workbook.xml",
                                             "xl/_rels/workbook.xml.rels", "xl/styles.xml", "docProps/core.xml"};
    fs::create_directory(fs::path(path).parent_path());
    exports::ResetLiveUpdate();
    exports::InstallExportHooks();
    exports::Folders().workbooks = fs::path(path).parent_path().string();
    fs::copy_file(original, path);
    boxes_.Clear();
    Run({"ndsi 1000"});
    exports::RunPostedCalls();
    ASSERT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
    const std::map<std::string, StoredPart> theirs = StoredParts(original);
    for (int update = 1; update <= 2; ++update) {
      const std::map<std::string, StoredPart> before = StoredParts(path);
      Run({"ndsi " + std::to_string(1000 + update)});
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
  }

  // Each of the workbooks exported into and updated live twice: each
  // original, then its result.
  std::vector<std::string> ExportedIntoEach(const std::vector<std::string>& workbooks) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < workbooks.size() && !HasFatalFailure(); ++i) {
      SCOPED_TRACE(workbooks[i]);
      paths.push_back(workbooks[i]);
      paths.push_back(folder_.File("w" + std::to_string(i) + "/Estimate1.xlsx"));
      ExportIntoAndUpdate(workbooks[i], paths.back());
    }
    return paths;
  }

  // Each of the workbooks exported into and updated live twice: every cell
  // the program wrote looks as in its new workbook, every cell of the
  // user's as it did (but for a workbook these rules cannot read).
  void ExportIntoEachAndCompareLooks(const std::vector<std::string>& workbooks) {
    // looked: the program's new workbook, then each original and its result.
    std::vector<std::string> looked = {FreshWorkbook()};
    const std::vector<std::string> exported = ExportedIntoEach(workbooks);
    if (HasFatalFailure()) return;
    looked.insert(looked.end(), exported.begin(), exported.end());
    const Looks looks = LooksOf(looked, folder_.File("looks.err"));
    for (size_t i = 0; i < workbooks.size(); ++i) {
      SCOPED_TRACE(workbooks[i] + ", its cells' looks");
      if (looks[1 + 2 * i].count("unreadable") != 0) continue;
      ExpectLooks(looks[1 + 2 * i], looks[2 + 2 * i], looks[0], {"Estimate1 Info", "Structure"}, false);
    }
  }

  // Each of the workbooks exported into and updated live twice, then read
  // as it was and as it is by openpyxl and by LibreOffice (openpyxl reads
  // them all, and LibreOffice's conversions, in one run).
  void ExportIntoEachAndCompareReadings(const std::vector<std::string>& workbooks) {
    std::vector<std::string> read = ExportedIntoEach(workbooks);
    if (HasFatalFailure()) return;
    const size_t converted = read.size();
    const bool libreOffice = fs::exists("/usr/bin/soffice");
    if (libreOffice) {
      const std::vector<std::string> conversions = ConvertedByLibreOffice(read, folder_.File("lo"));
      read.insert(read.end(), conversions.begin(), conversions.end());
    }
    const std::vector<std::vector<std::string>> facts = Facts(read, folder_.File("facts.err"));
    // (A workbook that openpyxl cannot read as it was is compared as the
    // other readers read it.)
    for (size_t i = 0; i < workbooks.size(); ++i) {
      SCOPED_TRACE(workbooks[i]);
      if (Unreadable(facts[2 * i])) continue;
      EXPECT_EQ(facts[1 + 2 * i], facts[2 * i]);
    }
    if (!libreOffice) {
      ADD_FAILURE() << "LibreOffice is not installed (scripts/setup installs it)";
      return;
    }
    // Converted by LibreOffice, each original and its result hold the same
    // sheets and cells: every original converts.
    for (size_t i = 0; i < workbooks.size(); ++i) {
      SCOPED_TRACE(workbooks[i] + ", converted by LibreOffice");
      EXPECT_FALSE(Unreadable(facts[converted + 2 * i])) << "LibreOffice does not convert it";
      EXPECT_EQ(CellsAndSheets(facts[converted + 1 + 2 * i]), CellsAndSheets(facts[converted + 2 * i]));
    }
  }
};

// Exported into once (the Structure report, live) and updated live twice,
// every workbook keeps every entry that is not the program's own byte for
// byte as it was stored, but for the parts that list the sheets, the styles
// and the title, which are edited in place; no question is asked. Every
// cell keeps its look (...LooksOfEachCell); read by openpyxl, and converted
// by LibreOffice, every sheet, state, cell and setting of the user's is what
// it was, the opening sheet too (...ReadingsOfEachReader). Each workbook
// fetched is a test of its own, and the few made here are dealt out to a
// few groups, so that the suite's shards share the work out evenly.
class FetchedWorkbookTest : public OtherWorkbooksTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FetchedWorkbookTest, ExportedIntoAndUpdatedLiveTwiceKeepsEveryPartAndTheLooksOfEachCell) {
  REQUIRE_OPENPYXL();
  ExportIntoEachAndCompareLooks({FetchedWorkbook(GetParam())});
}

TEST_P(FetchedWorkbookTest, ExportedIntoAndUpdatedLiveTwiceKeepsEveryPartAndTheReadingsOfEachReader) {
  REQUIRE_OPENPYXL();
  ExportIntoEachAndCompareReadings({FetchedWorkbook(GetParam())});
}

// (Without the fetched workbooks there is no test of them: the count below
// fails.)
INSTANTIATE_TEST_SUITE_P(Fetched, FetchedWorkbookTest, ::testing::ValuesIn(FetchedWorkbookNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FetchedWorkbookTest);

// The workbooks made here, every kMadeGroups-th one from the first, the
// second, ...
constexpr size_t kMadeGroups = 3;
class MadeWorkbooksTest : public OtherWorkbooksTest, public ::testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    OtherWorkbooksTest::SetUp();
    REQUIRE_OPENPYXL();
    for (size_t i = GetParam(); i < MadeWorkbooks().size(); i += kMadeGroups) group_.push_back(MadeWorkbooks()[i]);
    if (group_.empty()) GTEST_SKIP() << "no workbook made here falls to this group (another test counts them)";
  }
  std::vector<std::string> group_;
};

TEST_P(MadeWorkbooksTest, ExportedIntoAndUpdatedLiveTwiceKeepEveryPartAndTheLooksOfEachCell) {
  ExportIntoEachAndCompareLooks(group_);
}

TEST_P(MadeWorkbooksTest, ExportedIntoAndUpdatedLiveTwiceKeepEveryPartAndTheReadingsOfEachReader) {
  ExportIntoEachAndCompareReadings(group_);
}

INSTANTIATE_TEST_SUITE_P(Groups, MadeWorkbooksTest, ::testing::Range<size_t>(0, kMadeGroups));

// The program's own new workbook, beside which the tests above read the
// others, is read by openpyxl as it is and as LibreOffice converts it.
TEST_F(OtherWorkbooksTest, EachReaderReadsTheProgramsOwnNewWorkbook) {
  REQUIRE_OPENPYXL();
  const std::string fresh = FreshWorkbook();
  const std::vector<std::vector<std::string>> facts = Facts({fresh}, folder_.File("facts.err"));
  EXPECT_FALSE(Unreadable(facts[0])) << "openpyxl cannot read it";
  EXPECT_EQ(LooksOf({fresh}, folder_.File("looks.err"))[0].count("unreadable"), 0u);
  if (!fs::exists("/usr/bin/soffice")) {
    ADD_FAILURE() << "LibreOffice is not installed (scripts/setup installs it)";
    return;
  }
  const std::vector<std::vector<std::string>> converted =
      Facts(ConvertedByLibreOffice({fresh}, folder_.File("lo")), folder_.File("lo.err"));
  EXPECT_FALSE(Unreadable(converted[0])) << "LibreOffice does not convert it";
}

// There are enough workbooks of other programs for the tests above to
// mean something, and openpyxl reads all but a few of them as they were
// (those it cannot read are compared only as the other readers read them).
TEST_F(OtherWorkbooksTest, ThereAreEnoughAndOpenpyxlReadsAllButAFew) {
  REQUIRE_OPENPYXL();
  std::vector<std::string> workbooks;
  for (const std::string& name : FetchedWorkbookNames()) workbooks.push_back(FetchedWorkbook(name));
  workbooks.insert(workbooks.end(), MadeWorkbooks().begin(), MadeWorkbooks().end());
  if (workbooks.size() < 40) {
    FAIL() << "only " << workbooks.size() << " workbooks: scripts/other-workbooks fetches those of other programs";
  }
  const std::vector<std::vector<std::string>> facts = Facts(workbooks, folder_.File("facts.err"));
  std::vector<std::string> unreadable;
  for (size_t i = 0; i < workbooks.size(); ++i) {
    if (Unreadable(facts[i])) unreadable.push_back(fs::path(workbooks[i]).filename().string());
  }
  EXPECT_LE(unreadable.size() * 10, workbooks.size()) << testing::PrintToString(unreadable);
}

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
