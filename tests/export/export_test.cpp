// Exports of a started program into workbooks: the commands' requests, live
// update, the questions before overwriting, and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <tuple>

#include "commands/ReportCodes.h"
#include "core/DebugLog.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "export/GridFixture.h"
#include "export/HostileWorkbooks.h"
#include "export/LiveUpdate.h"
#include "export/workbook/Workbook.h"
#include "export/WorkbookExport.h"
#include "export/workbook/WorkbookFile.h"
#include "export/WorkbookSupport.h"
#include "export/workbook/xml/XmlParts.h"
#include "support/FileBytes.h"
#include "support/HoldingProcess.h"

namespace export_test {
namespace {

using exports::LoadStatus;

class WorkbookExportTest : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    core::DebugEnabled = true;
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    exports::InstallExportHooks();
    exports::Folders().workbooks = folder_.Path();
    // The refresh after every command, as the main window does it.
    core::hooks().AutoEstimate = [] { core::hooks().UpdateLiveSheets(); };
    exports::InstallOpenReportSource([this](core::EstimateRecord*, bool) { return open_; });
  }
  void TearDown() override {
    exports::ResetWorkbookExport();
    exports::ResetLiveUpdate();
    GridFixture::TearDown();
  }

  exports::Workbook Load(const std::string& name) {
    exports::LoadedWorkbook loaded;
    std::string problem;
    EXPECT_EQ(exports::LoadWorkbook(folder_.File(name), loaded, problem), LoadStatus::Loaded) << problem;
    return loaded.workbook;
  }
  static std::vector<std::string> SheetNames(const exports::Workbook& workbook) {
    std::vector<std::string> names;
    for (const exports::Sheet& sheet : workbook.sheets) names.push_back(sheet.name);
    return names;
  }
  static int CountLog(const std::string& text) {
    int count = 0;
    for (const std::string& line : LogLines()) count += line == text;
    return count;
  }
  std::string SizeCell(const std::string& file) {
    exports::Workbook workbook = Load(file);
    const exports::SheetCell* cell = workbook.Find("Structure")->CellAt(1, 2);
    return cell != nullptr ? cell->text.str() : "(none)";
  }

  TempFolder folder_;
  std::vector<exports::OpenReport> open_ = {{155, {}}, {110, {}}};
};

TEST_F(WorkbookExportTest, ExportCommandWritesTheHeadingThenTheOpenReports) {
  REQUIRE_OPENPYXL();
  Run({"dbselect COCOMO_85", "ndsi 10000", "export"});
  const std::vector<std::string> facts = ReadBack(folder_.File("Estimate1.xlsx"));
  EXPECT_TRUE(Holds(facts, "title=Halvermont Report For: Estimate1"));
  EXPECT_TRUE(Holds(facts, "sheets=Estimate1 Info|Structure|Names"));
  EXPECT_TRUE(Holds(facts, "dims Estimate1 Info 2 14"));
  EXPECT_TRUE(Holds(facts, "cell Structure!B1 s Component Name"));
  EXPECT_TRUE(Holds(facts, "cell Structure!C2 n 10000"));
  EXPECT_TRUE(Holds(facts, "cell Names!A2 s Estimate1"));
  EXPECT_EQ(After(facts, "parts=").find("comments"), std::string::npos);
}

TEST_F(WorkbookExportTest, TheHeadingSheetIsWrittenWholeForAModelOfAnotherKind) {
  Run({"dbselect COCOMO_85"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_EQ(Load("Estimate1.xlsx").sheets[0].rows[0].size(), 14u);
  Run({"dbselect \"COCOMO_II.2000_Waterfall\""});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  const exports::Sheet heading = Load("Estimate1.xlsx").sheets[0];
  EXPECT_EQ(heading.name, "Estimate1 Info");
  EXPECT_EQ(heading.rows.at(0).size(), 12u);
}

TEST_F(WorkbookExportTest, ExportAllFollowsTheTableOrderOfTheOfferedReports) {
  exports::InstallReportOfferedRule([](const core::EstimateRecord*, int code) { return code != 110; });
  ASSERT_TRUE(exports::ExportAllReports(core::curest));
  std::vector<std::string> sheets = SheetNames(Load("Estimate1.xlsx"));
  ASSERT_GE(sheets.size(), 2u);
  EXPECT_EQ(sheets[0], "Estimate1 Info");
  EXPECT_EQ(std::count(sheets.begin(), sheets.end(), "Structure"), 1);
  EXPECT_EQ(std::count(sheets.begin(), sheets.end(), "Names"), 0);
  exports::InstallReportOfferedRule(nullptr);
  ASSERT_TRUE(exports::ExportAllReports(core::curest));
  // Names comes after the others in the table; an existing sheet keeps its place.
  sheets.push_back("Names");
  EXPECT_EQ(SheetNames(Load("Estimate1.xlsx")), sheets);
}

TEST_F(WorkbookExportTest, LiveSheetsAreRewrittenOnceAfterSeveralCommands) {
  Run({"ndsi 10000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  EXPECT_TRUE(Load("Estimate1.xlsx").Find("Structure")->HasMarker());
  exports::RunPostedCalls();
  core::ResetDebugLog();
  core::DebugEnabled = true;
  Run({"ndsi 20000", "ndsi 30000", "ndsi 40000"});
  EXPECT_TRUE(exports::LiveUpdatePending());
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
  exports::RunPostedCalls();
  EXPECT_FALSE(exports::LiveUpdatePending());
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "40000");
  EXPECT_EQ(CountLog("RealUpdateLiveSheets() done"), 1);
  EXPECT_TRUE(Load("Estimate1.xlsx").Find("Structure")->HasMarker());

  // A later export of another report keeps the live sheet.
  ASSERT_TRUE(exports::ExportReport(core::curest, 135, false));
  EXPECT_EQ(SheetNames(Load("Estimate1.xlsx")), (std::vector<std::string>{"Estimate1 Info", "Structure", "Detail"}));
  EXPECT_TRUE(Load("Estimate1.xlsx").Find("Structure")->HasMarker());
}

TEST_F(WorkbookExportTest, AOneShotExportOfTheSameReportEndsLiveUpdate) {
  Run({"ndsi 10000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_FALSE(Load("Estimate1.xlsx").Find("Structure")->HasMarker());
  exports::RunPostedCalls();
  Run({"ndsi 20000"});
  exports::RunPostedCalls();
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
}

// Every sheet that carries the marker is live, under whatever name: one
// whose name is a report's, ASCII case aside ("structure", "detail"),
// receives that report, one the user renamed ("My numbers") the Detail
// report; each keeps its name. A sheet without the marker, or with another
// comment, is left.
TEST_F(WorkbookExportTest, EveryMarkedSheetIsLiveWhateverItsName) {
  Run({"ndsi 10000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  ASSERT_TRUE(exports::ExportReport(core::curest, 135, true));
  ASSERT_TRUE(exports::ExportReport(core::curest, 151, true));
  exports::Workbook workbook = Load("Estimate1.xlsx");
  ASSERT_NE(workbook.Find(commands::ReportShortName(151)), nullptr);
  workbook.Find(commands::ReportShortName(151))->name = "My numbers";
  workbook.Find("Structure")->name = "structure";
  workbook.Find("Detail")->name = "detail";
  exports::Sheet mine = NamedSheet("Mine");
  mine.rows[0][0] = TextCell("kept");
  workbook.Put(mine);
  exports::Sheet other = NamedSheet("Names");
  other.comment = "Some other note";
  other.rows[0][0] = TextCell("kept too");
  workbook.Put(other);
  std::string problem;
  ASSERT_TRUE(exports::SaveWorkbook(folder_.File("Estimate1.xlsx"), workbook, problem));
  exports::RunPostedCalls();
  const auto shows = [](const exports::Sheet* sheet, const std::string& text) {
    if (sheet == nullptr) return false;
    for (const auto& [r, cells] : sheet->rows) {
      for (const auto& [c, cell] : cells) {
        if (cell.text == text) return true;
      }
    }
    return false;
  };
  for (const char* size : {"30000", "40000"}) {
    SCOPED_TRACE(size);
    Run({std::string("ndsi ") + size});
    exports::RunPostedCalls();
    exports::Workbook after = Load("Estimate1.xlsx");
    EXPECT_EQ(SheetNames(after),
              (std::vector<std::string>{"Estimate1 Info", "structure", "detail", "My numbers", "Mine", "Names"}));
    for (const char* live : {"structure", "My numbers", "detail"}) {
      EXPECT_TRUE(after.Find(live)->HasMarker()) << live;
      EXPECT_TRUE(shows(after.Find(live), size)) << live;
      // The Detail report, or the Structure report (which has no ids).
      EXPECT_EQ(shows(after.Find(live), "Component ID"), std::string(live) != "structure") << live;
    }
    EXPECT_EQ(after.Find("Mine")->CellAt(0, 0)->text, "kept");
    EXPECT_EQ(after.Find("Names")->CellAt(0, 0)->text, "kept too");
  }
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
}

// One sheet's workbook whose part `name` the zip's directory gives a CRC
// its bytes do not have.
std::vector<hostile::Part> WithLyingCrc(const std::string& name) {
  std::vector<hostile::Part> parts = hostile::OneSheet(hostile::EmptySheet());
  for (hostile::Part& part : parts) {
    if (part.name == name) part.declaredCrc = 12345;
  }
  return parts;
}

// A question before the user's file is replaced takes Cancel when nobody
// answers it (a command file run without a window): the file stays as it
// was, and the question said why it could not be kept.
TEST_F(WorkbookExportTest, AQuestionNobodyAnswersLeavesTheUsersFileAsItWas) {
  const std::string path = folder_.File("Estimate1.xlsx");
  const struct {
    std::function<std::vector<hostile::Part>()> parts;
    std::string why;
    std::function<std::string()> file = nullptr;  // the file's bytes instead of the parts
    long long clockJumpsAfter = -1;                 // JumpingClock
  } cases[] = {
      {[] { return hostile::AmbiguousSheetEntry("xl/worksheets/sheet2.xml"); },
       " (it cannot be kept: a part of the file is damaged (two entries are named xl/worksheets/sheet2.xml))?"},
      // A name as a screen shows it: cut, its line ends and tabs blanks.
      {[] { return hostile::TwoEntriesOfOneName(hostile::LongEntryName()); },
       " (it cannot be kept: a part of the file is damaged (two entries are named custom/a b c " +
           std::string(600 - 13, 'n') + "))?"},
      // Names and targets of the parts that list the sheets longer than any
      // workbook's.
      {[] { return hostile::LongSheetNames(3, 2'000); },
       " (it cannot be kept: a part of the file is damaged (its part xl/workbook.xml cannot be read))?"},
      {[] { return hostile::LongWorkbookTargets(3, 2'000); },
       " (it cannot be kept: a part of the file is damaged (its part xl/_rels/workbook.xml.rels cannot be read))?"},
      // A part the read holds whole whose bytes are not those its CRC gives.
      {[] { return WithLyingCrc("[Content_Types].xml"); },
       " (it cannot be kept: a part of the file is damaged (its part [Content_Types].xml cannot be read))?"},
      {[] { return WithLyingCrc("xl/workbook.xml"); },
       " (it cannot be kept: a part of the file is damaged (its part xl/workbook.xml cannot be read))?"},
      {[] { return WithLyingCrc("xl/_rels/workbook.xml.rels"); },
       " (it cannot be kept: a part of the file is damaged (its part xl/_rels/workbook.xml.rels cannot be read))?"},
      // A local header that is not the directory's; a read whose time went
      // in its opening.
      {nullptr,
       " (it cannot be kept: a part of the file is damaged (the entry xl/worksheets/sheet1.xml is stored otherwise "
       "than the directory says))?",
       [] { return hostile::ChangedSheetEntry([](hostile::RawEntry& e) { e.localMethod = 8; }); }},
      {nullptr, " (it cannot be kept: the file is too large to be read and kept (past what its reading may cost))?",
       [] { return hostile::RawZip(hostile::OneCellEntries(), false); }, 1},
      // A directory of more entries than its end record counts (another
      // reader takes them all); one said to lie past the end of the file,
      // by its place or its size; large-file records that lead nowhere.
      {nullptr, " (it cannot be kept: a part of the file is damaged (its directory holds more entries than it counts))?",
       [] { return hostile::EntriesCounted(-2); }},
      {nullptr,
       " (it cannot be kept: a part of the file is damaged (its directory is said to lie past the end of the file))?",
       [] { return hostile::ChangedEndRecord(false, [](std::string& b, size_t end) { hostile::Set(b, end + 16, 4, 1 << 30); }); }},
      {nullptr,
       " (it cannot be kept: a part of the file is damaged (its directory is said to lie past the end of the file))?",
       [] {
         return hostile::ChangedEndRecord(false, [](std::string& b, size_t end) {
           hostile::Set(b, end + 12, 4, hostile::Get(b, end + 12, 4) + 1);
         });
       }},
      {nullptr, " (it cannot be kept: a part of the file is damaged (its large-file records are damaged))?",
       [] { return hostile::ChangedEndRecord(true, [](std::string& b, size_t end) { b[end - 20] = 'X'; }); }},
      {nullptr, " (it cannot be kept: a part of the file is damaged (its large-file records are damaged))?",
       [] { return hostile::ChangedEndRecord(true, [](std::string& b, size_t end) { b[end - 76] = 'X'; }); }},
      // A sheet packed in a way the reader does not unpack.
      {nullptr,
       " (it cannot be kept: the entry xl/worksheets/sheet1.xml is compressed by a method this program does not "
       "support (method 12))?",
       [] { return hostile::ChangedSheetEntry([](hostile::RawEntry& e) { e.method = 12; }); }},
      {nullptr, " (it cannot be kept: the entry xl/worksheets/sheet1.xml is encrypted)?",
       [] { return hostile::ChangedSheetEntry([](hostile::RawEntry& e) { e.flags |= 1; }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(c.file ? hostile::WriteBytes(path, c.file()) : hostile::WriteZip(path, c.parts()));
    const std::string before = test_support::ReadBytes(path);
    boxes_.Clear();
    const JumpingClock clock(c.clockJumpsAfter);
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.LastText().rfind(" OK to overwrite " + path + " (", 0), 0u) << boxes_.LastText();
    EXPECT_NE(boxes_.LastText().find(c.why), std::string::npos) << boxes_.LastText();
    EXPECT_EQ(test_support::ReadBytes(path), before);
  }
}

// A live workbook whose live sheet now holds what the update would lose (a
// picture the user put on it): the user is asked once; Cancel keeps the
// file as it is and ends its live update, so later edits ask nothing.
TEST_F(WorkbookExportTest, ARefusedOverwriteEndsLiveUpdateOfThatWorkbook) {
  Run({"ndsi 10000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  exports::Workbook workbook = Load("Estimate1.xlsx");
  workbook.Find("Structure")->pictures.push_back({exports::SharePictureBytes(TinyPng()), "png", 4, 4});
  std::string problem;
  ASSERT_TRUE(exports::SaveWorkbook(folder_.File("Estimate1.xlsx"), workbook, problem));
  boxes_.Clear();
  boxes_.Answer(platform::mrCancel);
  for (const char* edit : {"ndsi 20000", "ndsi 30000", "ndsi 40000"}) {
    Run({edit});
    exports::RunPostedCalls();
  }
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_NE(boxes_.LastText().find("(the pictures on its sheet \"Structure\" would be lost; Cancel ends live update "
                                   "of this workbook)"),
            std::string::npos)
      << boxes_.LastText();
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
  EXPECT_TRUE(Load("Estimate1.xlsx").Find("Structure")->HasMarker());

  // A new live export takes it up again.
  boxes_.Answer(platform::mrOk);
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  Run({"ndsi 50000"});
  exports::RunPostedCalls();
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "50000");
}

// A live workbook that can no longer be read or written: the user is told
// once, in a warning, naming the workbook and why, and its live update ends.
TEST_F(WorkbookExportTest, ALiveWorkbookThatCannotBeUpdatedIsNamedOnceWithTheReason) {
  const std::string path = folder_.File("Estimate1.xlsx");
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"not a workbook file", [&] { std::ofstream(path, std::ios::trunc) << "not a zip"; }},
      {"it cannot be opened (Is a directory)",
       [&] {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
  };
  for (const auto& [why, spoil] : cases) {
    SCOPED_TRACE(why);
    std::filesystem::remove_all(path);
    Run({"ndsi 10000"});
    ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
    exports::RunPostedCalls();
    spoil();
    boxes_.Clear();
    for (const char* edit : {"ndsi 20000", "ndsi 30000"}) {
      Run({edit});
      exports::RunPostedCalls();
    }
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_NE(boxes_.LastText().find(path), std::string::npos) << boxes_.LastText();
    EXPECT_NE(boxes_.LastText().find(why), std::string::npos) << boxes_.LastText();
    // It asks nothing: a warning with its OK.
    EXPECT_EQ(boxes_.Shown()[0].type, platform::DialogType::Warning);
    EXPECT_EQ(boxes_.Shown()[0].buttons, platform::mbOK);
    EXPECT_TRUE(exports::LiveWorkbookList().empty());
  }
}

// Every report of an estimate past a million cells, exported twice into one
// workbook: the second export finds a workbook it can keep, asks nothing and
// every sheet survives, the untouched ones copied as they were stored.
TEST_F(WorkbookExportTest, EveryReportOfALargeEstimateExportedTwiceKeepsEverySheet) {
  std::vector<std::string> lines = {"set auto off", "rename Top"};
  for (int made = 1, g = 1; made < 3000; ++g) {
    const std::string group = "G" + std::to_string(g);
    lines.insert(lines.end(), {"goto Top", "subcomp " + group});
    for (int k = 1; k <= 100 && ++made < 3000; ++k) {
      lines.insert(lines.end(), {"goto " + group, "subcomp " + group + "L" + std::to_string(k),
                                 "dsi " + std::to_string(1000 + made)});
    }
  }
  lines.push_back("set auto on");
  for (const std::string& line : lines) ASSERT_EQ(test_support::RunLine(line), "OK") << line;
  ASSERT_TRUE(exports::ExportAllReports(core::curest));
  const std::vector<std::string> sheets = SheetNames(Load("Estimate1.xlsx"));
  ASSERT_EQ(sheets.size(), 1 + exports::ExportAllOrder().size());
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));  // the others carried over
  Run({"wscost  0  0   7000"});
  ASSERT_TRUE(exports::ExportAllReports(core::curest));
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  exports::Workbook after = Load("Estimate1.xlsx");
  EXPECT_EQ(SheetNames(after), sheets);
  size_t cells = 0;
  for (const exports::Sheet& sheet : after.sheets) {
    EXPECT_FALSE(sheet.rows.empty()) << sheet.name;
    for (const auto& [row, columns] : sheet.rows) cells += columns.size();
  }
  EXPECT_GT(cells, 1'000'000u);
  exports::ReportGrid archive;
  EXPECT_EQ(static_cast<int>(after.Find("Archive")->rows.size()), Tabulate(8, archive).rows);
}

// A sheet that an export leaves alone is copied into the new file as it was
// stored, with what the model does not hold (here a zoom set on Structure
// and Detail); a rewritten one is made anew.
TEST_F(WorkbookExportTest, ASheetLeftAloneIsCopiedAsItWasStored) {
  const std::string path = folder_.File("Estimate1.xlsx");
  Run({"ndsi 10000"});
  open_ = {{155, {}}, {110, {}}, {135, {}}};
  Run({"export"});
  const char* zoom =
      "import sys, zipfile\n"
      "src, dst = sys.argv[1:3]\n"
      "zin = zipfile.ZipFile(src)\n"
      "with zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as zout:\n"
      "    for i in zin.infolist():\n"
      "        data = zin.read(i.filename)\n"
      "        if i.filename.startswith('xl/worksheets/sheet'):\n"
      "            data = data.replace(b'<sheetView ', b'<sheetView zoomScale=\"150\" ')\n"
      "        zout.writestr(i, data)\n";
  const std::string zoomed = folder_.File("zoomed.xlsx");
  ASSERT_EQ(test_support::RunProgram("/usr/bin/python3", {"-c", zoom, path, zoomed}, path + ".err").status, 0);
  std::filesystem::rename(zoomed, path);
  const char* zooms =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(''.join('z' if b'zoomScale' in z.read('xl/worksheets/sheet%d.xml' % i) else '-' for i in range(1, 5)))\n";
  Run({"ndsi 20000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 110, false));
  // The heading and Names made anew, Structure and Detail copied.
  EXPECT_EQ(test_support::RunProgram("/usr/bin/python3", {"-c", zooms, path}, path + ".err").out, "-z-z\n");
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(WorkbookExportTest, NothingIsPostedOnceTheProgramIsStopping) {
  core::Exiting = true;
  exports::UpdateLiveSheets();
  EXPECT_FALSE(exports::LiveUpdatePending());
}

TEST_F(WorkbookExportTest, RenamingTheEstimateStartsANewWorkbook) {
  Run({"ndsi 10000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  exports::RunPostedCalls();
  Run({"estname Renamed", "ndsi 20000"});
  exports::RunPostedCalls();
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_EQ(Load("Renamed.xlsx").title, "Halvermont Report For: Renamed");
}

TEST_F(WorkbookExportTest, PictureSheetsAreNeverLive) {
  open_ = {{155, TinyPng()}};
  Run({"excelimages"});
  exports::Workbook workbook = Load("Estimate1.xlsx");
  ASSERT_NE(workbook.Find("Structure Image"), nullptr);
  EXPECT_FALSE(workbook.Find("Structure Image")->HasMarker());
}

TEST_F(WorkbookExportTest, AnEstimateNameWithBracketsExports) {
  Run({"estname a[b]", "ndsi 100"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_EQ(SheetNames(Load("a[b].xlsx")), (std::vector<std::string>{"a b Info", "Structure"}));
}

// A formula the user put on the program's own sheet is named before the
// export replaces the sheet; Cancel leaves the file byte for byte, OK
// replaces that sheet alone. The same formula on a sheet of the user's is
// carried over without a question.
TEST_F(WorkbookExportTest, TheUserIsAskedBeforeLosingContentAndNothingIsWrittenWhenRefused) {
  REQUIRE_OPENPYXL();
  const std::string path = folder_.File("Estimate1.xlsx");
  MakeForeignWorkbook(path, "formula", "Structure");
  const std::string old = test_support::ReadBytes(path);

  boxes_.Answer(platform::mrCancel);
  EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.LastText(), " OK to overwrite " + path + " (the formulas on its sheet \"Structure\" would be lost)?");
  EXPECT_EQ(test_support::ReadBytes(path), old);

  boxes_.Answer(platform::mrOk);
  EXPECT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_EQ(SheetNames(Load("Estimate1.xlsx")), (std::vector<std::string>{"Estimate1 Info", "Structure"}));

  boxes_.Clear();
  MakeForeignWorkbook(path, "formula");
  EXPECT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  const std::vector<std::string> facts = ReadBack(path);
  EXPECT_TRUE(Holds(facts, "sheets=Estimate1 Info|Mine|Structure"));
  EXPECT_TRUE(Holds(facts, "cell Mine!B1 s =A1*2"));
  EXPECT_TRUE(Holds(facts, "cell Mine!A2 s kept text"));
}

// Two report windows whose sheets share a name (the Staffing Profile's graph
// and its report) write that sheet once, the later window's report in it.
// Exported three times, into a new workbook and into a user's, each file
// reads back with one sheet and one entry of each name, nothing is asked,
// and the user's parts stay as they were stored.
TEST_F(WorkbookExportTest, TwoWindowsOfOneSheetNameWriteOneSheet) {
  const std::vector<exports::SheetRequest> one =
      exports::OneRequestPerSheet({{84, false, {}}, {155, false, {}}, {152, true, {}}, {135, false, {}, "detail"},
                                   {135, false, {}}});
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(std::make_tuple(one[0].code, one[0].live, one[1].code, one[2].code, one[2].sheet),
            std::make_tuple(152, true, 155, 135, std::string()));
  REQUIRE_OPENPYXL();
  const std::string path = folder_.File("Estimate1.xlsx");
  const std::string original = folder_.File("original.xlsx");
  Run({"ndsi 10000"});
  for (const bool users : {false, true}) {
    SCOPED_TRACE(users ? "into a user's workbook" : "into a new workbook");
    std::filesystem::remove(path);
    if (users) {
      MakeForeignWorkbook(path, "formula");
      std::filesystem::copy_file(path, original, std::filesystem::copy_options::overwrite_existing);
    }
    for (int run = 1; run <= 3; ++run) {
      SCOPED_TRACE(run);
      open_ = {{84, {}}, {155, {}}, {152, {}}};
      Run({"export"});
      open_ = {{84, TinyPng()}, {152, TinyPng()}};
      Run({"excelimages"});
      EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
      const exports::Workbook workbook = Load("Estimate1.xlsx");  // refuses two entries of one name
      const std::vector<std::string> expected =
          users ? std::vector<std::string>{"Estimate1 Info", "Mine", "Staffing Profile", "Structure",
                                           "Staffing Profile Image"}
                : std::vector<std::string>{"Estimate1 Info", "Staffing Profile", "Structure", "Staffing Profile Image"};
      EXPECT_EQ(SheetNames(workbook), expected);
      const std::vector<std::string> facts = ReadBack(path);
      EXPECT_TRUE(Holds(facts, "sheets=" + [&] {
        std::string joined;
        for (const std::string& name : expected) joined += (joined.empty() ? "" : "|") + name;
        return joined;
      }()));
      // The later window's report: the Staffing Profile graph has no grid.
      EXPECT_TRUE(Holds(facts, "cell Staffing Profile!A1 s Error"));
      if (users) {
        EXPECT_TRUE(Holds(facts, "cell Mine!B1 s =A1*2"));
        ExpectCarriedOver(original, path,
                          {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                           "docProps/core.xml", "xl/worksheets/sheet2.xml", "xl/worksheets/sheet3.xml",
                           "xl/worksheets/sheet4.xml", "xl/worksheets/sheet5.xml", "xl/worksheets/_rels/",
                           "xl/drawings/", "xl/media/"});
      }
    }
  }
}

// A workbook of more entries than a zip counts without its large-file
// records (70,000 tiny ones beside four sheets) is exported into without a
// question: the new file has the large-file end records, and the program's
// reader finds every entry carried over as it was stored.
TEST_F(WorkbookExportTest, AWorkbookOfMoreThan65535EntriesIsExportedInto) {
  const std::string path = folder_.File("Estimate1.xlsx");
  const std::string original = folder_.File("original.xlsx");
  ASSERT_TRUE(hostile::WriteBytes(original, hostile::Zip64(hostile::FourSheets(false), 70'000)));
  std::filesystem::copy_file(original, path);
  Run({"ndsi 10000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  const std::string bytes = test_support::ReadBytes(path);
  EXPECT_EQ(bytes.substr(bytes.size() - 22 - 20, 4), std::string("PK\6\7"));
  ExpectCarriedOver(original, path,
                    {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"});
  EXPECT_EQ(StoredParts(path).size(), StoredParts(original).size() + 4);  // two sheets, the styles, the title
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
}

// Boxes that answer OK, and run `onFirst` while the first box is up (as
// another program would save the file meanwhile).
class ChangingBoxes final : public platform::MessageBoxes {
 public:
  explicit ChangingBoxes(std::function<void()> onFirst) : onFirst_(std::move(onFirst)) {}
  int16_t Show(const platform::MessageRequest& request) override {
    shown.push_back(request);
    if (shown.size() == 1) onFirst_();
    return platform::mrOk;
  }
  std::vector<platform::MessageRequest> shown;

 private:
  std::function<void()> onFirst_;
};

// What the questions and messages of an export say, each naming what is
// really at stake: an encrypted workbook is refused with that reason and
// never offered for overwrite; a damaged part of the program's own sheet
// goes with it, unasked, the user's sheets kept; what is lost is named with
// its own article; the workbook of another estimate whose name makes the
// same file name is named, with the sheets replaced; a file another program
// saved while the question was up is kept, and the user told to export
// again; a live update that stops says so in a warning.
TEST_F(WorkbookExportTest, TheQuestionsAndMessagesNameWhatIsAtStake) {
  const std::string path = folder_.File("Estimate1.xlsx");
  Run({"ndsi 10000"});
  {
    SCOPED_TRACE("encrypted");
    const std::string encrypted = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(4000, '\0');
    ASSERT_TRUE(hostile::WriteBytes(path, encrypted));
    boxes_.Clear();
    boxes_.Answer(platform::mrOk);
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.LastText(), "Can't open file.  It is encrypted (protected by a password to open):\r" + path);
    EXPECT_EQ(test_support::ReadBytes(path), encrypted);
  }
  {
    SCOPED_TRACE("a damaged sheet of the program's");
    std::vector<hostile::Part> parts = hostile::Skeleton({"Mine", "Structure"});
    parts.push_back({"xl/worksheets/sheet1.xml", hostile::Text(hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>mine</t></is></c></row>" + hostile::SheetTail())});
    parts.push_back({"xl/worksheets/sheet2.xml", hostile::Text(hostile::SheetHead() + "<row r=\"1\"><c")});
    const std::string original = folder_.File("damaged.xlsx");
    ASSERT_TRUE(hostile::WriteZip(original, parts));
    std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
    boxes_.Clear();
    EXPECT_TRUE(exports::ExportReport(core::curest, 155, false));
    EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
    EXPECT_EQ(SheetNames(Load("Estimate1.xlsx")), (std::vector<std::string>{"Estimate1 Info", "Mine", "Structure"}));
    EXPECT_EQ(SizeCell("Estimate1.xlsx"), "10000");
    ExpectCarriedOver(original, path,
                      {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                       "xl/worksheets/sheet2.xml"});
  }
  {
    SCOPED_TRACE("a tab colour");
    std::vector<hostile::Part> parts = hostile::Skeleton({"Structure"});
    parts.push_back({"xl/worksheets/sheet1.xml",
                     hostile::Text(std::string("<worksheet xmlns=\"") + hostile::kMain +
                                   "\"><sheetPr><tabColor rgb=\"FFFF0000\"/></sheetPr><sheetData/></worksheet>")});
    ASSERT_TRUE(hostile::WriteZip(path, parts));
    boxes_.Clear();
    boxes_.Answer(platform::mrCancel);
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    EXPECT_EQ(boxes_.LastText(), " OK to overwrite " + path + " (a tab colour on its sheet \"Structure\" would be lost)?");
  }
  {
    SCOPED_TRACE("changed under the question");
    MakeForeignWorkbook(path, "formula", "Structure");
    std::string saved;
    ChangingBoxes changing([&] {
      MakeForeignWorkbook(path, "merged", "Structure");
      saved = test_support::ReadBytes(path);
    });
    const platform::ScopedMessageBoxes installed(changing);
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    ASSERT_EQ(changing.shown.size(), 2u);
    EXPECT_EQ(changing.shown[1].type, platform::DialogType::Warning);
    EXPECT_EQ(changing.shown[1].text, "Another program changed " + path +
                                          " while it was being exported into, so nothing was written.  Export again.");
    EXPECT_EQ(test_support::ReadBytes(path), saved);
  }
  {
    SCOPED_TRACE("another estimate of the same file name");
    std::filesystem::remove(path);
    Run({"estname A/B"});
    ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
    Run({"estcreate \"A B\"", "dsi 100"});
    const std::string shared = folder_.File("A B.xlsx");
    ASSERT_TRUE(std::filesystem::exists(shared));
    boxes_.Clear();
    boxes_.Answer(platform::mrCancel);
    EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
    EXPECT_EQ(boxes_.LastText(), " OK to overwrite " + shared +
                                     " (it is the workbook of the estimate \"A/B\": its sheets \"A B Info\" and "
                                     "\"Structure\" would be replaced by this estimate's)?");
  }
}

// Everything of a sheet that the model holds.
void ExpectSameSheet(const exports::Sheet& kept, const exports::Sheet& before) {
  SCOPED_TRACE(before.name);
  EXPECT_EQ(kept.comment, before.comment);
  EXPECT_EQ(kept.columnWidths, before.columnWidths);
  ASSERT_EQ(kept.rows.size(), before.rows.size());
  for (const auto& [row, cells] : before.rows) {
    for (const auto& [column, cell] : cells) {
      const exports::SheetCell* after = kept.CellAt(row, column);
      ASSERT_NE(after, nullptr) << row << "," << column;
      EXPECT_EQ(std::tie(after->text, after->number, after->bold, after->border, after->decimals, after->grouped),
                std::tie(cell.text, cell.number, cell.bold, cell.border, cell.decimals, cell.grouped))
          << row << "," << column;
    }
  }
}

// A cell as another reader (openpyxl) reads it from the LibreOffice fixture.
struct ExpectedCell {
  std::string sheet, reference;
  bool number = false;
  std::string value;
};

std::vector<ExpectedCell> LibreOfficeFixtureCells() {
  std::vector<ExpectedCell> cells;
  std::ifstream in(ScriptPath("saved-by-libreoffice-cells.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ExpectedCell cell;
    const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    cell.sheet = line.substr(0, a);
    cell.reference = line.substr(a + 1, b - a - 1);
    cell.number = line.substr(b + 1, c - b - 1) == "n";
    cell.value = line.substr(c + 1);
    cells.push_back(cell);
  }
  return cells;
}

// "AB12" -> row 11, column 27 (from 0).
std::pair<int, int> CellPlace(const std::string& reference) {
  int column = 0;
  size_t i = 0;
  for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) column = column * 26 + (reference[i] - 'A' + 1);
  return {std::stoi(reference.substr(i)) - 1, column - 1};
}

// Every sheet of the workbook but those skipped holds the fixture's cells
// as the other reader read them, and no others.
void ExpectFixtureCells(exports::Workbook workbook, const std::vector<std::string>& skipped) {
  const std::vector<ExpectedCell> expected = LibreOfficeFixtureCells();
  ASSERT_GT(expected.size(), 2000u);
  std::map<std::string, size_t> counts;
  for (const ExpectedCell& e : expected) {
    if (std::find(skipped.begin(), skipped.end(), e.sheet) != skipped.end()) continue;
    ++counts[e.sheet];
    const exports::Sheet* sheet = workbook.Find(e.sheet);
    ASSERT_NE(sheet, nullptr) << e.sheet;
    const auto [row, column] = CellPlace(e.reference);
    const exports::SheetCell* cell = sheet->CellAt(row, column);
    ASSERT_NE(cell, nullptr) << e.sheet << "!" << e.reference << " " << e.value;
    EXPECT_EQ(cell->number, e.number) << e.sheet << "!" << e.reference;
    if (e.number) {
      EXPECT_EQ(cell->value, std::strtod(e.value.c_str(), nullptr)) << e.sheet << "!" << e.reference;
    } else {
      EXPECT_EQ(cell->text.str(), e.value) << e.sheet << "!" << e.reference;
    }
  }
  EXPECT_EQ(counts.size() + skipped.size(), workbook.sheets.size());
  // (Cells that show only a format are held too; they hold no value.)
  for (const auto& [name, count] : counts) {
    size_t valued = 0;
    for (const auto& [row, columns] : workbook.Find(name)->rows) {
      for (const auto& [column, cell] : columns) valued += cell.number || !cell.text.empty();
    }
    EXPECT_EQ(valued, count) << name;
  }
}

// A workbook this program wrote (every report of an estimate of two
// components, Structure live), opened and saved by LibreOffice 7.4
// ("soffice --headless --convert-to xlsx"): its texts shared, styles of its
// own with General under an id of its own, and alignment and protection at
// their defaults in every cell format. Exported into again, it asks nothing
// and keeps every sheet but the two written as they were stored.
TEST_F(WorkbookExportTest, AWorkbookSavedByLibreOfficeIsExportedIntoWithoutAQuestion) {
  const std::string path = folder_.File("Estimate1.xlsx");
  const std::string fixture = std::string(PELMAR_TEST_DATA) + "/workbooks/saved-by-libreoffice.xlsx";
  std::filesystem::copy_file(fixture, path);
  const exports::Workbook before = Load("Estimate1.xlsx");
  ASSERT_EQ(before.sheets.size(), 20u);
  ExpectFixtureCells(before, {});
  Run({"dbselect COCOMO_85", "ndsi 12500", "subcomp Parser", "dsi 2300"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 135, false));
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  const exports::Workbook after = Load("Estimate1.xlsx");
  ASSERT_EQ(SheetNames(after), SheetNames(before));
  for (size_t i = 1; i < before.sheets.size(); ++i) {
    if (before.sheets[i].name != "Detail") ExpectSameSheet(after.sheets[i], before.sheets[i]);
  }
  // Compared with what another reader finds in the fixture, so that a text
  // the reader loses is not lost on both sides alike.
  ExpectFixtureCells(after, {"Estimate1 Info", "Detail"});
  ExpectCarriedOver(fixture, path,
                    {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                     "docProps/core.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet10.xml",
                     "xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/_rels/sheet10.xml.rels"});
}

// openpyxl's workbook of the user's sheet "Mine" (3 in a cell of the
// built-in format 1, 1234.5 in one of 3), its styles part changed from
// openpyxl's: the text from the first `from` through the first `through`
// after it (or `from` alone) given to `to`, and the root's start replaced by
// `root`.
void MakeStyledWorkbook(const std::string& path, const std::string& root, const std::string& from,
                        const std::string& through, const std::function<std::string(const std::string&)>& to) {
  MakeForeignWorkbook(path, "formats");
  const exports::ZipReader zip(path, 1ull << 32);
  std::vector<hostile::Part> parts;
  for (const std::string& name : zip.EntryNames()) {
    std::string bytes = zip.Read(name).value_or("");
    if (name == "xl/styles.xml") {
      const size_t begin = bytes.find(from);
      const size_t end = through.empty() ? begin + from.size() : bytes.find(through, begin) + through.size();
      ASSERT_TRUE(begin != std::string::npos && end >= begin + from.size()) << bytes;
      bytes.replace(begin, end - begin, to(bytes.substr(begin, end - begin)));
      bytes.replace(0, bytes.find('>'), root);
    }
    parts.emplace_back(name, hostile::Text(bytes));
  }
  ASSERT_TRUE(hostile::WriteZip(path, parts));
}

// Whether openpyxl opens a workbook as it is stored (it skips alternatives
// of markup compatibility, and so counts entries given in them as none);
// then what it shows as a reader that takes the first alternative, or the
// fallback, finds it: the value and number format of the cell under
// "Developed Size" on Detail, then of Mine's A1 and B1; or why it cannot
// open it.
std::string OpenpyxlShows(const std::string& path) {
  const char* script =
      "import io, re, sys, zipfile, openpyxl\n"
      "stored = open(sys.argv[1], 'rb').read()\n"
      "def taking(branch):\n"
      "  out = io.BytesIO()\n"
      "  with zipfile.ZipFile(io.BytesIO(stored)) as zin, zipfile.ZipFile(out, 'w') as zout:\n"
      "    for name in zin.namelist():\n"
      "      data = zin.read(name)\n"
      "      if name == 'xl/styles.xml':\n"
      "        data = re.sub(rb'<mc:AlternateContent>.*?<mc:' + branch + rb'[^>]*>(.*?)</mc:' + branch +\n"
      "                      rb'>.*?</mc:AlternateContent>', rb'\\1', data, flags=re.S)\n"
      "      zout.writestr(name, data)\n"
      "  return out.getvalue()\n"
      "for view, data in (('stored', stored), ('choice', taking(b'Choice')), ('fallback', taking(b'Fallback'))):\n"
      "  try:\n"
      "    wb = openpyxl.load_workbook(io.BytesIO(data))\n"
      "    if view == 'stored':\n"
      "      print('stored: opens')\n"
      "      continue\n"
      "    head = next(c for row in wb['Detail'].iter_rows() for c in row if c.value == 'Developed Size')\n"
      "    size = wb['Detail'].cell(head.row + 1, head.column)\n"
      "    cells = (size, wb['Mine']['A1'], wb['Mine']['B1'])\n"
      "    print(view + ': ' + '|'.join('%s %s' % (c.value, c.number_format) for c in cells))\n"
      "  except Exception as e:\n"
      "    print(view + ': ' + type(e).__name__)\n";
  const test_support::ProgramRun run =
      test_support::RunProgram("/usr/bin/python3", {"-c", script, path}, path + ".err");
  return run.status == 0 ? run.out : "error: " + run.err;
}

// (The table below a slice at a time: the cases i with i % kOwnFormatSlices
// the slice, so that the suite's shards share them.)
constexpr size_t kOwnFormatSlices = 3;
class OwnFormatSlicesTest : public WorkbookExportTest, public ::testing::WithParamInterface<size_t> {};

// A workbook's own number formats (under the built-in ids 1 and 3, and one
// id a differential format names), and its styles' first font, first
// border, whole fonts table or cell formats given in markup-compatibility
// alternatives (as other programs write them; the alternatives of a cell
// format differing, or one giving an entry more): the estimate exported
// into it three times, each export followed by two live updates, asks
// nothing; the styles part grows at the first export alone, and no table
// or id is added that the part holds; to a reader that takes either
// alternative, Developed Size shows "10,000" (the program's own format,
// under an id of its own), and the user's cells keep the workbook's
// formats.
TEST_P(OwnFormatSlicesTest, AWorkbooksOwnFormatsAndAlternativesAreLeftItsOwn) {
  REQUIRE_OPENPYXL();
  const std::string mc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
  const std::string x14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
  const std::string main = std::string("<styleSheet xmlns=\"") + hostile::kMain + "\"";
  const std::string compatible = main + " xmlns:mc=\"" + mc + "\" xmlns:x14ac=\"" + x14ac + "\" mc:Ignorable=\"x14ac\"";
  const auto xf = [](const char* format, const char* border) {
    return "<xf numFmtId=\"" + std::string(format) + "\" fontId=\"0\" fillId=\"0\" borderId=\"" + border +
           "\" xfId=\"0\"/>";
  };
  const std::string thin = "<border><left style=\"thin\"/><right style=\"thin\"/><top style=\"thin\"/><bottom "
                           "style=\"thin\"/><diagonal/></border>";
  const auto alternatives = [](const std::string& choice, const std::string& fallback) {
    return "<mc:AlternateContent><mc:Choice Requires=\"x14ac\">" + choice + "</mc:Choice><mc:Fallback>" + fallback +
           "</mc:Fallback></mc:AlternateContent>";
  };
  using To = std::function<std::string(const std::string&)>;
  const auto text = [](const std::string& given) -> To { return [given](const std::string&) { return given; }; };
  const auto wrapped = [&](const std::string& more) -> To {
    return [&, more](const std::string& table) {
      return alternatives(table.substr(0, table.rfind("</")) + more + table.substr(table.rfind("</")), table);
    };
  };
  const struct {
    const char* shape;
    std::string root, from, through;
    To to;
    const char* mine;    // what openpyxl shows of Mine's cells
    const char* stored;  // why openpyxl cannot open it as stored (nor the original)
    std::string kept;    // a tag the program adds none of
  } cases[] = {
      {"number formats of its own under ids 1 and 3", main, "<numFmts count=\"0\"/>", "",
       text("<numFmts count=\"2\"><numFmt numFmtId=\"1\" formatCode=\"0.##\"/><numFmt numFmtId=\"3\" "
            "formatCode=\"[$$-409]#,##0.00;[$$-409][Red]-#,##0.00\"/></numFmts>"),
       "3 0.##|1234.5 [$$-409]#,##0.00;[$$-409][Red]-#,##0.00", nullptr, ""},
      {"a differential format's number format", main, "<tableStyles", "",
       text("<dxfs count=\"1\"><dxf><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/></dxf></dxfs><tableStyles"),
       "3 0|1234.5 #,##0", nullptr, "<numFmt numFmtId=\"164\""},
      {"the first font in alternatives", compatible, "<font>", "</font>", wrapped(""), "3 0|1234.5 #,##0", nullptr, ""},
      {"the first border in alternatives", compatible, "<border>", "</border>", wrapped(""), "3 0|1234.5 #,##0",
       nullptr, ""},
      {"the fonts table in alternatives", compatible, "<fonts", "</fonts>", wrapped(""), "3 0|1234.5 #,##0",
       "IndexError", ""},
      {"a bordered cell format whose alternatives differ", compatible, "</borders>", "</cellXfs>",
       [&](const std::string& tables) {
         return thin + tables.substr(0, tables.size() - 10) + alternatives(xf("3", "1"), xf("1", "1")) + "</cellXfs>";
       },
       "3 0|1234.5 #,##0", nullptr, ""},
      {"cell formats in alternatives, one more in the first", compatible, "<cellXfs", "</cellXfs>",
       wrapped(xf("0", "0")), "3 0|1234.5 #,##0", "IndexError", ""},
  };
  for (size_t i = GetParam(); i < std::size(cases); i += kOwnFormatSlices) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.shape);
    const std::string path = folder_.File("Estimate1.xlsx");
    const std::string original = folder_.File("original.xlsx");
    std::filesystem::remove(path);
    exports::ResetLiveUpdate();
    MakeStyledWorkbook(original, c.root, c.from, c.through, c.to);
    std::filesystem::copy_file(original, path);
    boxes_.Clear();
    std::string shown;
    for (const char* view : {"stored", "choice", "fallback"}) {
      const bool stored = std::string(view) == "stored";
      shown += view + std::string(": ") +
               (stored ? (c.stored != nullptr ? c.stored : "opens") : "10000 #,##0|" + std::string(c.mine)) + "\n";
    }
    std::string styles;
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(round);
      Run({"ndsi 10000"});
      exports::RunPostedCalls();
      const bool exported = exports::ExportReport(core::curest, 135, true);
      EXPECT_TRUE(exported) << boxes_.LastText();
      if (!exported) break;
      Run({"ndsi 20000"});
      exports::RunPostedCalls();
      Run({"ndsi 10000"});
      exports::RunPostedCalls();
      EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
      const std::string now = exports::ZipReader(path, 1ull << 32).Read("xl/styles.xml").value_or("");
      if (round == 1) styles = now;
      EXPECT_TRUE(now == styles) << "the styles part of " << styles.size() << " bytes is now of " << now.size();
      ExpectCarriedOver(original, path,
                        {"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml",
                         "docProps/core.xml"});
      EXPECT_EQ(OpenpyxlShows(path), shown);
    }
    const std::string before = exports::ZipReader(original, 1ull << 32).Read("xl/styles.xml").value_or("");
    const auto count = [](const std::string& text, const std::string& tag) {
      size_t found = 0;
      for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) ++found;
      return found;
    };
    for (const std::string& tag : {std::string("<numFmts"), std::string("<fonts"), std::string("<fills"),
                                   std::string("<borders"), std::string("<cellXfs"), c.kept}) {
      if (!tag.empty()) {
        EXPECT_EQ(count(styles, tag), count(before, tag)) << tag;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Slices, OwnFormatSlicesTest, ::testing::Range<size_t>(0, kOwnFormatSlices));

// Live update of a workbook that LibreOffice saved in between asks nothing.
TEST_F(WorkbookExportTest, LiveUpdateOfAWorkbookSavedByLibreOfficeAsksNothing) {
  Run({"dbselect COCOMO_85", "ndsi 12500", "subcomp Parser", "dsi 2300"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  std::filesystem::copy_file(std::string(PELMAR_TEST_DATA) + "/workbooks/saved-by-libreoffice.xlsx",
                             folder_.File("Estimate1.xlsx"), std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(SizeCell("Estimate1.xlsx"), "2300");
  Run({"dsi 4600"});
  exports::RunPostedCalls();
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  exports::Workbook after = Load("Estimate1.xlsx");
  EXPECT_EQ(after.sheets.size(), 20u);
  EXPECT_TRUE(after.Find("Structure")->HasMarker());
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "4600");
}

// A workbook of the 1904 date system as Excel for the Mac saves it, the
// estimate's workbook (its title) with two sheets of the user's own:
// "Dates", whose A2 shows 2016-05-23 (as a serial of that system, formatted
// as a date), and "Notes", the active one. Its workbook part as Excel writes
// it: its version, the date system with other settings of the workbook,
// extensions (a path, a revision, settings of their own under the same
// names), its structure protected, the window, how it calculates (by
// iteration, at the precision shown).
std::vector<hostile::Part> Excel1904Workbook() {
  const std::string main = hostile::kMain, rel = hostile::kRel;
  const std::string relationships = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string head = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\r\n";
  const std::string workbook =
      head + R"(<workbook xmlns=")" + main + R"(" xmlns:r=")" + rel +
      R"(" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x15 xr xr6 xr10 xr2" )"
      R"(xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main" )"
      R"(xmlns:xr="http://schemas.microsoft.com/office/spreadsheetml/2014/revision" )"
      R"(xmlns:xr6="http://schemas.microsoft.com/office/spreadsheetml/2016/revision6" )"
      R"(xmlns:xr10="http://schemas.microsoft.com/office/spreadsheetml/2016/revision10" )"
      R"(xmlns:xr2="http://schemas.microsoft.com/office/spreadsheetml/2015/revision2">)"
      R"(<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="10228"/>)"
      R"(<workbookPr date1904="1" filterPrivacy="1" defaultThemeVersion="166925"/>)"
      R"(<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
      R"(<mc:Choice Requires="x15"><x15ac:absPath url="/Users/ann/Documents/Estimates/" )"
      R"(xmlns:x15ac="http://schemas.microsoft.com/office/spreadsheetml/2010/11/ac"/></mc:Choice></mc:AlternateContent>)"
      R"(<xr:revisionPtr revIDLastSave="0" documentId="13_ncr:1_{6B1C9E4A-1E2B-9A4C-8F1D-2C1A5E3B7D90}" )"
      R"(xr6:coauthVersionLast="47" xr6:coauthVersionMax="47" xr10:uidLastSave="{00000000-0000-0000-0000-000000000000}"/>)"
      R"(<workbookProtection lockStructure="1"/>)"
      R"(<bookViews><workbookView xWindow="2300" yWindow="500" windowWidth="26500" windowHeight="15500" activeTab="1" )"
      R"(xr2:uid="{C4F5A3B2-8E1D-4A47-B0B5-3E9B7A1F2D6C}"/></bookViews>)"
      R"(<sheets><sheet name="Dates" sheetId="1" r:id="rId1"/><sheet name="Notes" sheetId="2" r:id="rId2"/></sheets>)"
      R"(<calcPr calcId="191029" iterate="1" iterateCount="50" fullPrecision="0"/>)"
      R"(<extLst><ext uri="{140A7094-0E35-4892-8432-C4D2E57EDEB5}" )"
      R"(xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main">)"
      R"(<x15:workbookPr chartTrackingRefBase="1"/></ext><ext uri="{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}" )"
      R"(xmlns:xcalcf="http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures"><xcalcf:calcFeatures>)"
      R"(<xcalcf:feature name="microsoft.com:RD"/><xcalcf:feature name="microsoft.com:Single"/></xcalcf:calcFeatures>)"
      R"(</ext></extLst></workbook>)";
  const auto sheet = [&](const std::string& rows) {
    return head + R"(<worksheet xmlns=")" + main + R"(" xmlns:r=")" + rel +
           R"(" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac" )"
           R"(xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"><dimension ref="A1:A2"/>)"
           R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews>)"
           R"(<sheetFormatPr baseColWidth="10" defaultRowHeight="16" x14ac:dyDescent="0.2"/><sheetData>)" +
           rows + R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" )"
           R"(footer="0.3"/></worksheet>)";
  };
  const auto relationship = [&](const std::string& id, const std::string& type, const std::string& target) {
    return R"(<Relationship Id=")" + id + R"(" Type=")" + rel + "/" + type + R"(" Target=")" + target + R"("/>)";
  };
  return {
      {"[Content_Types].xml",
       hostile::Text(head + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                            R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                            R"(<Default Extension="xml" ContentType="application/xml"/>)"
                            R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                            R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
                            R"(<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
                            R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
                            R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
                            R"(<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/></Types>)")},
      {"_rels/.rels", hostile::Text(head + R"(<Relationships xmlns=")" + relationships + R"(">)" +
                                    relationship("rId1", "officeDocument", "xl/workbook.xml") +
                                    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/)"
                                    R"(relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
                                    "</Relationships>")},
      {"docProps/core.xml",
       hostile::Text(head + R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
                            R"(xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Halvermont Report For: Estimate1</dc:title>)"
                            R"(<dc:creator>Ann</dc:creator></cp:coreProperties>)")},
      {"xl/workbook.xml", hostile::Text(workbook)},
      {"xl/_rels/workbook.xml.rels",
       hostile::Text(head + R"(<Relationships xmlns=")" + relationships + R"(">)" +
                     relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                     relationship("rId2", "worksheet", "worksheets/sheet2.xml") +
                     relationship("rId3", "styles", "styles.xml") +
                     relationship("rId4", "sharedStrings", "sharedStrings.xml") + "</Relationships>")},
      {"xl/styles.xml",
       hostile::Text(head + R"(<styleSheet xmlns=")" + main + R"("><fonts count="1"><font><sz val="12"/>)"
                            R"(<color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font></fonts>)"
                            R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill>)"
                            R"(<patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/>)"
                            R"(<right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1">)"
                            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="2">)"
                            R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                            R"(<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
                            R"(</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/>)"
                            R"(</cellStyles></styleSheet>)")},
      {"xl/sharedStrings.xml",
       hostile::Text(head + R"(<sst xmlns=")" + main + R"(" count="2" uniqueCount="2"><si><t>Delivered</t></si>)"
                            R"(<si><t>Dates count from 1904</t></si></sst>)")},
      {"xl/worksheets/sheet1.xml",
       hostile::Text(sheet(R"(<row r="1" spans="1:1"><c r="A1" t="s"><v>0</v></c></row>)"
                           R"(<row r="2" spans="1:1"><c r="A2" s="1"><v>41051</v></c></row>)"))},
      {"xl/worksheets/sheet2.xml", hostile::Text(sheet(R"(<row r="1" spans="1:1"><c r="A1" t="s"><v>1</v></c></row>)"))},
  };
}

// The workbook part of a workbook file.
std::string WorkbookPartOf(const std::string& path) {
  const exports::ZipReader zip(path, 1 << 20);
  return zip.Read("xl/workbook.xml").value_or("(none)");
}

// Exported into and updated live, a workbook of the 1904 date system keeps
// it, and every other setting of the whole workbook it had (Excel's
// extensions among them), the window's active sheet where it now stands:
// the serial of A2 still means 2016-05-23. Nothing is asked: the user's
// sheets are carried over as they are.
TEST_F(WorkbookExportTest, AWorkbookOfThe1904DateSystemKeepsItsDatesAndSettings) {
  using namespace std::chrono;
  const long long days = (sys_days{year{2016} / 5 / 23} - sys_days{year{1904} / 1 / 1}).count();
  ASSERT_EQ(days, 41051);
  const std::string path = folder_.File("Estimate1.xlsx");
  ASSERT_TRUE(hostile::WriteZip(path, Excel1904Workbook()));
  const auto expectKept = [&] {
    const std::string part = WorkbookPartOf(path);
    EXPECT_TRUE(exports::ParseXml(part, {})) << part;
    for (const char* kept :
         {R"(<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="10228"/>)",
          R"(<workbookPr date1904="1" filterPrivacy="1" defaultThemeVersion="166925"/>)",
          R"(<workbookProtection lockStructure="1"/>)",
          R"(<bookViews><workbookView xWindow="2300" yWindow="500" windowWidth="26500" windowHeight="15500" )"
          R"(activeTab="2" xr2:uid="{C4F5A3B2-8E1D-4A47-B0B5-3E9B7A1F2D6C}"/></bookViews><sheets>)",
          R"(</sheets><calcPr calcId="191029" iterate="1" iterateCount="50" fullPrecision="0"/><extLst>)",
          R"(<x15:workbookPr chartTrackingRefBase="1"/>)"}) {
      EXPECT_NE(part.find(kept), std::string::npos) << kept << "\nin\n" << part;
    }
    const exports::Workbook workbook = Load("Estimate1.xlsx");
    ASSERT_EQ(SheetNames(workbook), (std::vector<std::string>{"Estimate1 Info", "Dates", "Notes", "Structure"}));
    const exports::SheetCell* date = workbook.sheets[1].CellAt(1, 0);
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->number);
    EXPECT_EQ(date->value, static_cast<double>(days));
    // As another reader reads the file.
    if (HaveOpenpyxl()) {
      const std::vector<std::string> facts = ReadBack(path);
      EXPECT_TRUE(Holds(facts, "epoch=1904-01-01"));
      EXPECT_TRUE(Holds(facts, "cell Dates!A2 s 2016-05-23 00:00:00")) << After(facts, "cell Dates!A2");
    }
  };
  Run({"ndsi 1000"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  expectKept();
  exports::RunPostedCalls();
  boxes_.Clear();
  Run({"ndsi 2000"});
  exports::RunPostedCalls();
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "2000");
  expectKept();
}

// A live workbook that another program made into one that cannot be kept:
// the live update, which looks at its sheets first, says why it stops and
// leaves the file as it is.
TEST_F(WorkbookExportTest, ALiveUpdateStopsAtAWorkbookThatCannotBeReadAndLeavesIt) {
  const std::string path = folder_.File("Estimate1.xlsx");
  const struct {
    std::vector<hostile::Part> parts;
    const char* why;
    std::string file = {};           // the file's bytes instead of the parts
    long long clockJumpsAfter = -1;  // JumpingClock
  } cases[] = {
      {hostile::LongSheetNames(3, 2'000), "a part of the file is damaged (its part xl/workbook.xml cannot be read)"},
      {hostile::LongWorkbookTargets(3, 2'000),
       "a part of the file is damaged (its part xl/_rels/workbook.xml.rels cannot be read)"},
      {hostile::AmbiguousSheetEntry("xl/worksheets/sheet2.xml"),
       "a part of the file is damaged (two entries are named xl/worksheets/sheet2.xml)"},
      {{},
       "a part of the file is damaged (the entry xl/worksheets/sheet1.xml is stored otherwise than the directory "
       "says)",
       hostile::ChangedSheetEntry([](hostile::RawEntry& e) { e.localName = "xl/worksheets/sheet9.xml"; })},
      {{}, "the file is too large to be read and kept (past what its reading may cost)",
       hostile::RawZip(hostile::OneCellEntries(), false), 1},
  };
  int size = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Run({"ndsi " + std::to_string(size++)});
    // The file the case before left is replaced.
    boxes_.Answer(platform::mrOk);
    ASSERT_TRUE(exports::ExportReport(core::curest, 155, true)) << boxes_.LastText();
    ASSERT_TRUE(c.file.empty() ? hostile::WriteZip(path, c.parts) : hostile::WriteBytes(path, c.file));
    const std::string before = test_support::ReadBytes(path);
    boxes_.Clear();
    Run({"ndsi " + std::to_string(size++)});
    const JumpingClock clock(c.clockJumpsAfter);
    exports::RunPostedCalls();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.LastText(), "Live update of " + path + " has stopped: it cannot be read (" + c.why + ").");
    EXPECT_EQ(test_support::ReadBytes(path), before);
    EXPECT_TRUE(exports::LiveWorkbookList().empty());
  }
}

// What would be lost is listed as far as a screen holds it, in a user's
// words: the kinds of content on each of the program's sheets that Export
// All replaces (never the names of parts); the rest is counted. Cancel
// leaves the file as it was.
TEST_F(WorkbookExportTest, TheQuestionListsAScreenfulOfWhatWouldBeLostAndCountsTheRest) {
  const std::string path = folder_.File("Estimate1.xlsx");
  std::vector<std::string> names;
  for (int code : exports::ExportAllOrder()) {
    std::string name = commands::ReportShortName(code);
    if (const size_t amp = name.find('&'); amp != std::string::npos) name.replace(amp, 1, "&amp;");
    names.push_back(name);
  }
  std::vector<hostile::Part> parts = hostile::Skeleton(names);
  for (size_t i = 0; i < names.size(); ++i) {
    parts.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                     hostile::Text(hostile::SheetHead() + "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>"
                                   "</sheetData><mergeCells><mergeCell ref=\"A2:B2\"/></mergeCells></worksheet>")});
  }
  for (int i = 0; i < 50; ++i) parts.push_back({"custom/item" + std::to_string(i), hostile::Text("x")});
  ASSERT_TRUE(hostile::WriteZip(path, parts));
  const std::string before = test_support::ReadBytes(path);
  boxes_.Answer(platform::mrCancel);
  EXPECT_FALSE(exports::ExportAllReports(core::curest));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  const std::string text = boxes_.LastText();
  EXPECT_LT(text.size(), 1'000u);
  EXPECT_NE(text.find(" (the formulas and merged cells on its sheet \"Effort & Breakage\", the formulas and merged "
                      "cells on its sheet \"Cost & Breakage\", "),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" more would be lost)?"), std::string::npos) << text;
  EXPECT_EQ(text.find("custom"), std::string::npos) << text;
  EXPECT_EQ(test_support::ReadBytes(path), before);
}

// A file server holds a write lease on the workbook while its client has it
// open: an export and a live update wait once for the holder, under the
// hourglass, and go on once it gives the lease back; one that keeps it past
// that wait is named (error 24 for the export, the reason live update stops
// for an update), and the workbook is never called damaged, never offered
// for overwrite and left as it was.
TEST_F(WorkbookExportTest, AnExportAndALiveUpdateWaitOnceForALeaseHolderAndNameOneThatKeepsIt) {
  const std::string path = folder_.File("Estimate1.xlsx");
  const std::string held = "The file is held open by another process that did not let it go";
  for (const bool live : {false, true}) {
    for (const bool givesBack : {true, false}) {
      SCOPED_TRACE(std::string(live ? "a live update" : "an export") + (givesBack ? ", the lease given back" : ", kept"));
      exports::ResetLiveUpdate();
      exports::ResetWorkbookExport();
      exports::InstallExportHooks();
      exports::Folders().workbooks = folder_.Path();
      std::filesystem::remove(path);
      ASSERT_TRUE(hostile::WriteZip(path, hostile::OneSheet(hostile::EmptySheet())));
      Run({"ndsi 1000"});
      ASSERT_TRUE(exports::ExportReport(core::curest, 155, true));
      exports::RunPostedCalls();
      const std::string before = test_support::ReadBytes(path);
      boxes_.Clear();
      const test_support::LeasedOpen leased = test_support::OpenUnderWriteLease(path, givesBack, [&] {
        if (live) {
          Run({"ndsi 2000"});
          exports::RunPostedCalls();
        } else {
          exports::ExportReport(core::curest, 135, false);
        }
      });
      EXPECT_EQ(leased.holderSaw, "told to give it back");
      if (givesBack) {
        EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();
        EXPECT_NE(test_support::ReadBytes(path), before);
        EXPECT_LE(leased.waits, 1);
        continue;
      }
      EXPECT_EQ(leased.waits, 1);
      EXPECT_EQ(test_support::ReadBytes(path), before);
      ASSERT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
      EXPECT_EQ(boxes_.LastText(), live ? "Live update of " + path + " has stopped: it cannot be opened (" + held + ")."
                                        : "Can't open file.  " + held + ":\r" + path);
    }
  }
}

// A calculation chain that names a cell of a sheet the export replaces is
// dropped with its relationship and its content type (spreadsheet programs
// make it anew); one that names only the user's sheets is kept as stored.
TEST_F(WorkbookExportTest, ACalculationChainThatNamesAReplacedSheetIsDroppedAndAnotherKept) {
  const std::string path = folder_.File("Estimate1.xlsx");
  for (const bool namesStructure : {true, false}) {
    SCOPED_TRACE(namesStructure ? "naming Structure" : "naming the user's sheet alone");
    std::vector<hostile::Part> parts = hostile::Skeleton({"Structure", "Mine"});
    parts[0].content = hostile::Text(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
        "ContentType=\"application/xml\"/><Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>");
    parts[3].content = hostile::Text(
        std::string("<Relationships xmlns=\"") + hostile::kPackageRelationships + "\">" +
        hostile::RelationshipElement("rId1", std::string(hostile::kRel) + "/worksheet", "worksheets/sheet1.xml") +
        hostile::RelationshipElement("rId2", std::string(hostile::kRel) + "/worksheet", "worksheets/sheet2.xml") +
        hostile::RelationshipElement("rId3", std::string(hostile::kRel) + "/calcChain", "calcChain.xml") +
        "</Relationships>");
    const std::string formula = "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>";
    parts.push_back({"xl/worksheets/sheet1.xml",
                     hostile::Text(hostile::SheetHead() + (namesStructure ? formula : "") + hostile::SheetTail())});
    parts.push_back({"xl/worksheets/sheet2.xml", hostile::Text(hostile::SheetHead() + formula + hostile::SheetTail())});
    parts.push_back({"xl/calcChain.xml",
                     hostile::Text(std::string("<calcChain xmlns=\"") + hostile::kMain + "\"><c r=\"A1\" i=\"" +
                                   (namesStructure ? "1" : "2") + "\"/>" + (namesStructure ? "<c r=\"A1\" i=\"2\"/>" : "") +
                                   "</calcChain>")});
    ASSERT_TRUE(hostile::WriteZip(path, parts));
    const std::string before = folder_.File("before.xlsx");
    std::filesystem::copy_file(path, before, std::filesystem::copy_options::overwrite_existing);
    boxes_.Answer(platform::mrOk);
    ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
    const std::map<std::string, StoredPart> after = StoredParts(path);
    const std::string types = exports::ZipReader(path, 1 << 20).Read("[Content_Types].xml").value_or("");
    const std::string rels = exports::ZipReader(path, 1 << 20).Read("xl/_rels/workbook.xml.rels").value_or("");
    if (namesStructure) {
      EXPECT_EQ(after.count("xl/calcChain.xml"), 0u);
      EXPECT_EQ(types.find("calcChain"), std::string::npos) << types;
      EXPECT_EQ(rels.find("calcChain"), std::string::npos) << rels;
    } else {
      ExpectCarriedOver(before, path, {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                       "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"});
      EXPECT_NE(rels.find("calcChain.xml"), std::string::npos) << rels;
    }
    EXPECT_TRUE(exports::ParseXml(types, {}));
    EXPECT_TRUE(exports::ParseXml(rels, {}));
  }
}

TEST_F(WorkbookExportTest, AFailedWriteShowsTheNumberedErrorAndKeepsTheOldWorkbook) {
  Run({"ndsi 100"});
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  exports::Folders().workbooks = folder_.File("missing");
  EXPECT_FALSE(exports::ExportReport(core::curest, 155, false));
  EXPECT_EQ(core::LastErrorCode(), 24);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Estimate1.xlsx"});
}

// A name of 255 characters is allowed; its workbook's file name is cut to the
// file system's limit, on a whole character, and keeps its extension.
TEST_F(WorkbookExportTest, ALongEstimateNameGivesAFileNameThatFits) {
  core::curest->name = std::string(250, 'n') + "\xE9\xE9\xE9\xE9\xE9";
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  const std::string expected = std::string(250, 'n') + ".xlsx";
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{expected});
  EXPECT_EQ(Load(expected).sheets[0].name.substr(0, 4), "nnnn");
}

TEST_F(WorkbookExportTest, ALongPathIsUsedWhole) {
  std::string folder = folder_.Path();
  while (folder.size() < 300) folder += "/" + std::string(60, 'd');
  std::filesystem::create_directories(folder);
  exports::Folders().workbooks = folder;
  ASSERT_TRUE(exports::ExportReport(core::curest, 155, false));
  EXPECT_TRUE(std::filesystem::exists(folder + "/Estimate1.xlsx"));
}

// In a folder that takes no new file (a shared folder whose files the user
// may change), the workbook is written in place: its old content is kept
// aside and the new one made whole before it is copied over the file, and the
// sheets the export leaves alone are carried over. So also for a workbook
// that another estimate's export made.
TEST_F(WorkbookExportTest, AWorkbookWrittenInPlaceKeepsTheSheetsItCarriesOver) {
  TempFolder temporary;
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const std::string saved = savedState != nullptr ? savedState : "";
  ::setenv("XDG_STATE_HOME", temporary.Path().c_str(), 1);
  Run({"ndsi 10000", "export"});
  const std::vector<std::string> sheets = SheetNames(Load("Estimate1.xlsx"));
  ASSERT_EQ(sheets, (std::vector<std::string>{"Estimate1 Info", "Structure", "Names"}));
  core::RefuseFilesBesideForTests(EACCES);
  Run({"ndsi 20000"});
  EXPECT_TRUE(exports::ExportReport(core::curest, 155, false));  // Names carried over
  EXPECT_EQ(SheetNames(Load("Estimate1.xlsx")), sheets);
  EXPECT_EQ(SizeCell("Estimate1.xlsx"), "20000");
  EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.LastText();

  std::filesystem::copy_file(folder_.File("Estimate1.xlsx"), folder_.File("Other.xlsx"));
  Run({"estname Other", "ndsi 30000"});
  boxes_.Answer(platform::mrOk);  // its title would be lost
  EXPECT_TRUE(exports::ExportReport(core::curest, 155, false));
  core::RefuseFilesBesideForTests(0);
  EXPECT_EQ(SheetNames(Load("Other.xlsx")), (std::vector<std::string>{"Other Info", "Estimate1 Info", "Structure", "Names"}));
  EXPECT_EQ(SizeCell("Other.xlsx"), "30000");
  EXPECT_EQ(boxes_.Shown().size(), 1u) << boxes_.LastText();
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Estimate1.xlsx", "Other.xlsx"}));
  EXPECT_TRUE(std::filesystem::is_empty(temporary.File("pelmar"))) << "the kept copy and the new content are removed";
  if (savedState != nullptr) ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_STATE_HOME");
}

}  // namespace
}  // namespace export_test
