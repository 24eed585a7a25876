// Every setting the command language gives an estimate or a component, in
// every model family, each at a value other than its default: saved, read
// back and saved again, the reports show the same and the files hold the same
// lines. A setting a family does not take is refused (or ignored) the same way
// after the round trip as before it.
//
// Each setting first goes alone into an estimate of its family (read back in
// this process, as the main window opens a file), so that a failure names the
// setting; then every setting of a family goes into one estimate, which the
// program itself, started on the file, and pelmar_replay read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/CommandQueue.h"
#include "commands/ResultDump.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "support/EveryWay.h"
#include "support/TestPaths.h"

namespace {

using namespace estfiles_test;

// ---- The table ---------------------------------------------------------------

struct Family {
  const char* name;
  std::vector<std::string> select;  // the lines that give a new estimate the family's model
  std::string size;                 // a size that a component of the family takes
  bool detailed;                    // the family's estimates use the detailed calculation
};

const Family kFamilies[] = {
    {"COCOMO 81 (COCOMO_85)", {"dbselect COCOMO_85"}, "dsi 10000", false},
    {"COCOMO 81 intermediate", {"dbselect COCOMO_87", "calcmodel intermediate"}, "dsi 10000", false},
    {"COCOMO 81 detailed", {"dbselect COCOMO_87", "calcmodel detailed"}, "dsi 10000", true},
    {"Ada COCOMO", {"dbselect APM_88"}, "dsi 10000", false},
    {"REVIC", {"dbselect REVIC_9.2"}, "dsi 10000", false},
    {"COCOMO II waterfall", {"dbselect COCOMO_II.2000_Waterfall"}, "dsi 10000", false},
    {"COCOMO II MBASE", {"dbselect COCOMO_II.2000_MBASE"}, "dsi 10000", false},
    {"COSYSMO 2.0", {"dbselect \"COSYSMO 2.0\""}, "wsszdist y 0 1 0 0 1 120", false},
    {"COSYSMO 632 phases", {"dbselect \"COSYSMO 2005 Initial Calibration -- 632 Phases\""},
     "wsszdist y 0 1 0 0 1 120", false},
};

// The first cost driver of the model with a maintenance setting (not RELY,
// RUSE, SCED, nor MODP under Ada COCOMO).
std::string MaintainedDriver() {
  const models::ModelRecord& m = *core::curest->model;
  for (int d = 0; d < core::kDriverSlots; ++d) {
    if (!m.DriverEnabled[d] || (d >= 7 && d <= 9) || (d == 5 && m.ModelKind == 1)) continue;
    const auto& a = m.DriverAbbrevFixed[d];
    return std::string(a.Chars.data(), std::min<size_t>(a.Length, a.Chars.size()));
  }
  return "ACAP";
}

using LinesOf = std::function<std::vector<std::string>(const Family&)>;

LinesOf Fixed(std::vector<std::string> lines) {
  return [lines](const Family&) { return lines; };
}

// One setting: the lines that give it, run with a leaf of its own current
// (named after the row, sized by the family's size). Rows whose lines undo
// another row's stay out of the estimate that holds every row.
struct Setting {
  const char* name;
  LinesOf lines;
  bool alone = false;
};

std::vector<std::string> FunctionPointsAnd(std::vector<std::string> lines) {
  lines.insert(lines.begin(), {"wsfp 0 0 5", "wsfp 2 1 4", "wsfp 4 2 7"});
  return lines;
}

std::vector<std::string> AdaptedAnd(std::vector<std::string> lines) {
  lines.insert(lines.begin(), {"adsi 5000", "ndsi 2000"});
  return lines;
}

// The lines of the estimate file format's estimate and component tables,
// and the commands of the command language that set what those lines hold.
const std::vector<Setting>& Settings() {
  static const std::vector<Setting> rows = {
      // The estimate.
      {"estimate id", Fixed({"estid E9"})},
      {"estimate comment", Fixed({"estcomment \"priced for the 2027 bid\""})},
      {"calculation model",
       [](const Family& f) {
         return std::vector<std::string>{f.detailed ? "calcmodel intermediate" : "calcmodel detailed"};
       }},
      {"development mode", Fixed({"mode embedded"})},
      {"scale factors", Fixed({"prec 1", "flex 2", "resl 4", "team 5", "pmat 0"})},
      {"Ada process model typed", Fixed({"apm 0.125", "mnapm 0.25"}), true},
      {"Ada process model worksheet",
       Fixed({"wsapm 0 2", "wsapm 1 3", "wsapm 2 1", "wsapm 3 4", "wsapm 4 5", "wsapm 5 0"})},
      {"labour names and rates", Fixed({"wsname 1 \"Lead\"", "wscost 0 0 5000", "wscost 11 9 7777"})},
      {"hourly labour rate", Fixed({"wscstph 2 60"})},
      {"SCED rating", Fixed({"sced high"}), true},
      {"SCED value and schedule", Fixed({"sced 1.2 130"})},
      {"AMCF maintenance style", Fixed({"amcf *"}), true},
      {"start point", Fixed({"wsstartpoint 1"})},
      {"milestone", Fixed({"increment 2", "wsmilestone 2 104"})},
      {"breakage", Fixed({"increment 2", "wsbreakage 2 15"})},
      {"delay", Fixed({"increment 2", "wsdelay 2 103 1.5"})},
      {"filters off", Fixed({"efilter -"}), true},
      {"model filters off", Fixed({"efilter e"}), true},
      {"effort and schedule filters", Fixed({"efilter 101 1 90", "sfilter 102 1 110", "efilter 107 1 57"})},
      {"filters of later increments", Fixed({"increment 3", "efilter 103 3 80", "sfilter 104 3 120"})},
      {"maintenance filters of later increments", Fixed({"increment 2", "efilter 107 2 57", "sfilter 107 1 80"})},
      {"total schedule", Fixed({"wsschedule t 30.5"}), true},
      {"months per phase",
       Fixed({"wsschedule p", "wsschedule 101 1.5", "wsschedule 102 2.5", "wsschedule 103 3.5",
              "wsschedule 104 4.5", "wsschedule 105 5.5"})},
      // The component.
      {"component id and comment", Fixed({"id C7", "comment \"the radar's own part\""})},
      {"driver ratings", [](const Family&) { return std::vector<std::string>{MaintainedDriver() + " high (vl)"}; }},
      {"driver values",
       [](const Family&) { return std::vector<std::string>{MaintainedDriver() + " 1.1875 (0.8125)"}; }},
      {"maintenance as development",
       [](const Family&) { return std::vector<std::string>{MaintainedDriver() + " low (=)"}; }},
      {"REVL", Fixed({"brak 15"})},
      {"PACT", Fixed({"pact 12"})},
      {"AMCF", Fixed({"amcf 13"})},
      {"reuse factors by value",
       Fixed(AdaptedAnd({"assessment 5", "swunderstand 30", "unfamiliar 0.4", "mnunderstand 45",
                         "mnunfamiliar 0.7"}))},
      {"reuse factors by letter",
       Fixed(AdaptedAnd({"assessment c", "swunderstand d", "unfamiliar e", "mnunderstand b", "mnunfamiliar f"}))},
      {"maintenance reuse as development",
       Fixed(AdaptedAnd({"swunderstand 30", "unfamiliar 0.4", "mnunderstand =", "mnunfamiliar ="}))},
      {"adaptation", Fixed(AdaptedAnd({"CM 20", "DM 30", "IM 40"}))},
      {"conversion planning increment", Fixed(AdaptedAnd({"cpi 2"}))},
      {"size", Fixed({"dsi 12345"})},
      {"fractional size", Fixed({"dsi 12345.5"})},
      {"fractional adapted and new size", Fixed({"adsi 500.5", "ndsi 300.25"})},
      {"adapted and new size", Fixed({"adsi 500", "ndsi 300"})},
      {"uniform size", Fixed({"wsslocdist y 1 1 1000", "wsslocdist y 1 2 3000"})},
      {"triangular size", Fixed({"wsslocdist y 2 1 1000", "wsslocdist y 2 2 2000", "wsslocdist y 2 3 4000"})},
      {"trapezoidal size",
       Fixed({"wsslocdist y 3 1 1000", "wsslocdist y 3 2 2000", "wsslocdist y 3 3 3000", "wsslocdist y 3 4 5000"})},
      {"normal size", Fixed({"wsslocdist y 4 1 5000", "wsslocdist y 4 2 500"})},
      {"phase costs",
       Fixed({"rqcost 8000", "pdcost 8100", "ddcost 8200", "ctcost 8300", "itcost 8400", "p5cost 8500",
              "txcost 8600", "mncost 8700"})},
      {"hourly phase cost", Fixed({"cstph 2 60"})},
      {"labour mix", Fixed({"wsdistrib 201 50 50 0 0 0 0 0 0 0 0 0 0", "wsdistrib 203 0 25 75 0 0 0 0 0 0 0 0 0"})},
      {"function points", Fixed(FunctionPointsAnd({}))},
      {"PCAF", Fixed(FunctionPointsAnd({"wspcaf 1.1"}))},
      {"degrees of influence", Fixed(FunctionPointsAnd({"wsca 0 0 3", "wsca 4 1 2.5"}))},
      {"language", Fixed(FunctionPointsAnd({"wslang 2"}))},
      {"DSI per function point", Fixed(FunctionPointsAnd({"wsdsipfp 60"}))},
      {"size driver distribution",
       Fixed({"wsszdist y 1 2 0 2 1 10", "wsszdist y 1 2 0 2 2 20", "wsszdist y 1 2 0 2 3 40"})},
      {"fractional size driver", Fixed({"wsszdist y 2 1 0 4 1 30.125", "wsszdist y 2 1 0 4 2 3.0625"})},
      {"size driver count", Fixed({"wssize 2 1 1 7"})},
      {"size proxy", Fixed({"wsproxy 1 1 9"})},
      {"increment", Fixed({"increment 3"})},
  };
  return rows;
}

// The text reports PRINT writes.
const char* const kReports[] = {"activity", "reparchive", "milestones", "clef",   "cost",     "cbreakage",
                                "ebreakage", "incdetails", "incsummary", "maintsize", "names", "details",
                                "schedule", "sizing",     "staff",      "structure"};

std::string ReportFile(const std::string& folder, const char* report) { return folder + "/" + report + ".rep"; }

// The lines that print every text report into the folder.
std::vector<std::string> PrintLines(const std::string& folder) {
  std::vector<std::string> lines;
  for (const char* report : kReports) {
    lines.push_back(std::string("print ") + report + " \"" + ReportFile(folder, report) + "\"");
  }
  return lines;
}

// A report's lines, their clocks blanked, and the file the estimate was last
// saved to or read from left out (the program and the replay read a copy of
// the file), with the further lines a long name takes; the model's file stays.
std::string Comparable(const std::string& report) {
  std::string out;
  bool fileName = false;
  for (std::string line : CrLfLines(test_support::WithoutClock(report))) {
    if (fileName && line.size() > 7 && line.find_first_not_of(' ') == 7) continue;
    const size_t file = line.find("File: ");
    fileName = file != std::string::npos && line.find("Built in", file) == std::string::npos;
    if (fileName) line = line.substr(0, file) + "File: (the file)";
    out += line + "\n";
  }
  return out;
}

// The reports printed into the folder; a report that was not written reads
// as missing. Another program's list of the estimates in memory is left out:
// it holds what that program held before it read the file.
std::string PrintedReports(const std::string& folder, bool sameProgram = true) {
  std::string all;
  for (const char* report : kReports) {
    if (!sameProgram && std::string(report) == "names") continue;
    const std::string file = ReportFile(folder, report);
    all += std::string("==== ") + report + "\n";
    all += std::filesystem::exists(file) ? Comparable(ReadBytes(file)) : "(missing)\n";
  }
  return all;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The lines of two report texts that differ, each with the report it is in
// ("" when there are none).
std::string ReportsDiffer(const std::string& a, const std::string& b) {
  const std::vector<std::string> left = Lines(a), right = Lines(b);
  std::string differences, report;
  int shown = 0;
  for (size_t i = 0; i < std::max(left.size(), right.size()) && shown < 12; ++i) {
    const std::string l = i < left.size() ? left[i] : "(none)", r = i < right.size() ? right[i] : "(none)";
    if (l.rfind("==== ", 0) == 0) report = l.substr(5);
    if (l == r) continue;
    differences += report + ", line " + std::to_string(i + 1) + ": \"" + l + "\" / \"" + r + "\"\n";
    ++shown;
  }
  return differences;
}

// ---- The test ----------------------------------------------------------------

class EverySettingTest : public StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    test_support::GiveProgramVersion();
  }

  std::string Folder(const std::string& name) {
    const std::string folder = PathOf(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }

  // What one row's lines answered, line by line.
  using Answers = std::vector<int>;

  // A new estimate of the family with the rows, each on its own leaf; what
  // each row's lines answered.
  std::vector<Answers> Build(const Family& family, const std::vector<const Setting*>& rows) {
    EXPECT_EQ(Run("estcreate \"Every Setting\""), -1);
    EXPECT_EQ(RunAll(family.select), -1);
    EXPECT_EQ(RunAll({"rename Top"}), -1);
    std::vector<Answers> answers;
    for (size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(RunAll({"goto Top", "subcomp R" + std::to_string(k + 1), family.size}), -1) << rows[k]->name;
      answers.push_back(Answer(rows[k]->lines(family)));
    }
    Run("goto Top");
    return answers;
  }

  Answers Answer(const std::vector<std::string>& lines) {
    Answers answers;
    for (const std::string& line : lines) {
      answers.push_back(Run(line));
      core::ClearLastErrorCode();
    }
    return answers;
  }

  // Every report the command language prints, and the result dump.
  std::string Reports(const std::string& folder) {
    Answers printed = Answer(PrintLines(folder));
    std::string all = PrintedReports(folder);
    for (size_t k = 0; k < printed.size(); ++k) {
      if (printed[k] != -1) all += std::string(kReports[k]) + " refused: " + std::to_string(printed[k]) + "\n";
    }
    return all + Dump();
  }

  static std::string Dump() {
    bool failed = false;
    core::CalculateEstimate(failed);
    const size_t before = LogLines().size();
    commands::DumpResultTables();
    std::vector<std::string> lines = LogLines();
    std::string dump = "==== dump" + std::string(failed ? " (calculation failed)" : "") + "\n";
    for (size_t k = before; k < lines.size(); ++k) dump += lines[k] + "\n";
    return dump;
  }

  std::string Save(const std::string& file) {
    EXPECT_EQ(Run("save \"" + file + "\""), -1);
    return ReadBytes(file);
  }

  // Lines refused before are refused the same way in the estimate read back.
  void ExpectRefusedAlike(const Family& family, const std::vector<const Setting*>& rows,
                          const std::vector<Answers>& before) {
    for (size_t k = 0; k < rows.size(); ++k) {
      const std::vector<std::string> lines = rows[k]->lines(family);
      ASSERT_EQ(RunAll({"goto R" + std::to_string(k + 1)}), -1);
      for (size_t n = 0; n < lines.size(); ++n) {
        if (before[k][n] == -1) continue;
        EXPECT_EQ(Run(lines[n]), before[k][n]) << rows[k]->name << ": " << lines[n];
        core::ClearLastErrorCode();
      }
    }
  }
};

// The tables run one family at a time, so that a family's failure names it
// and the suite's shards share the families out.
class EverySettingOfAFamily : public EverySettingTest, public ::testing::WithParamInterface<size_t> {
 protected:
  static const Family& TheFamily() { return kFamilies[GetParam()]; }
};

std::string FamilyTestName(const ::testing::TestParamInfo<size_t>& info) {
  std::string name;
  for (const char* c = kFamilies[info.param].name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Families, EverySettingOfAFamily, ::testing::Range<size_t>(0, std::size(kFamilies)),
                         FamilyTestName);

// Each setting alone, read back as the main window opens a file.
TEST_P(EverySettingOfAFamily, EachSettingAlone) {
  const Family& family = TheFamily();
  for (const Setting& row : Settings()) {
    SCOPED_TRACE(std::string(family.name) + ", " + row.name);
    Restart();
    test_support::GiveProgramVersion();
    const std::string folder = Folder("row");
    const std::vector<const Setting*> rows = {&row};
    const std::vector<Answers> answers = Build(family, rows);
    const std::string first = Save(folder + "/a.pmt");
    const std::string before = Reports(Folder("row/before"));

    ASSERT_EQ(test_support::OpenSaved(test_support::OpenWay::Opened, folder + "/a.pmt", {}, folder), "");
    EXPECT_EQ(ReportsDiffer(before, Reports(Folder("row/after"))), "");
    EXPECT_EQ(test_support::SavedFilesDiffer(Save(folder + "/b.pmt"), first), "");
    ExpectRefusedAlike(family, rows, answers);
    boxes_.Clear();
  }
}

// Every setting of a family in one estimate, read back by the program itself
// started on the file and by pelmar_replay.
TEST_P(EverySettingOfAFamily, EverySettingTogetherInTheProgramAndTheReplay) {
  std::vector<const Setting*> rows;
  for (const Setting& row : Settings()) {
    if (!row.alone) rows.push_back(&row);
  }
  const Family& family = TheFamily();
  const std::string familyFolder = "family" + std::to_string(GetParam() + 1);
  SCOPED_TRACE(family.name);
  Restart();
  test_support::GiveProgramVersion();
  const std::string folder = Folder(familyFolder);
  Build(family, rows);
  const std::string first = Save(folder + "/a.pmt");
  Answer(PrintLines(Folder(familyFolder + "/before")));
  const std::string printedBefore = PrintedReports(folder + "/before", false);

  // The program itself started on the file: it prints, saves and ends.
  const std::string programFolder = Folder(familyFolder + "/program");
  std::vector<std::string> after = PrintLines(programFolder);
  after.push_back("save \"" + programFolder + "/b.pmt\"");
  std::vector<std::string> ended = after;
  ended.insert(ended.end(), test_support::EndingLines().begin(), test_support::EndingLines().end());
  const std::string given = programFolder + "/given.pmt";
  WriteBytes(given, test_support::WithLinesBeforeAutoOn(ReadBytes(folder + "/a.pmt"), ended));
  const std::string home = programFolder + "/home";
  std::filesystem::create_directories(home);
  std::filesystem::permissions(home, std::filesystem::perms::owner_all);
  const test_support::ProgramRun run = test_support::RunProgramOnFile(given, home);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(ReportsDiffer(printedBefore, PrintedReports(programFolder, false)), "");
  EXPECT_EQ(test_support::SavedFilesDiffer(ReadBytes(programFolder + "/b.pmt"), first), "");

  // pelmar_replay on the file.
  const std::string replayFolder = Folder(familyFolder + "/replay");
  after = PrintLines(replayFolder);
  after.push_back("save \"" + replayFolder + "/b.pmt\"");
  EXPECT_EQ(test_support::OpenSaved(test_support::OpenWay::Replay, folder + "/a.pmt", after, replayFolder), "");
  EXPECT_EQ(ReportsDiffer(printedBefore, PrintedReports(replayFolder, false)), "");
  EXPECT_EQ(test_support::SavedFilesDiffer(ReadBytes(replayFolder + "/b.pmt"), first), "");
}

// A COSYSMO estimate in two increments with breakage between them: the
// Detail report's total and the breakage the Effort & Breakage Report charges
// to increment 2 are the same once the file is read back.
TEST_F(EverySettingTest, CosysmoIncrementsAndBreakage) {
  struct Case {
    const char* model;
    const char* total;     // the start of the Detail report's total line, staff-months
    const char* breakage;  // increment 2's breakage line, effort by phase and total
  };
  const Case cases[] = {
      {"COSYSMO 2.0", " Totals (CN+DV+OP+TR)                66.7             0.0",
       " Breakage                  0.0      2.2      1.7      0.9         4.8"},
      {"COSYSMO 2005 Initial Calibration -- 632 Phases", " Totals (PS+SD+SB+DD+IT)              67.0             0.0",
       " Breakage                  0.0      1.7      1.5      1.0      0.9         5.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Restart();
    test_support::GiveProgramVersion();
    const std::string folder = Folder("cosysmo");
    ASSERT_EQ(RunAll({"estcreate \"Sys\"", std::string("dbselect \"") + c.model + "\"", "rename Top", "subcomp Alpha",
                      "wsszdist y 0 1 0 0 1 120", "goto Top", "subcomp Beta", "wsszdist y 0 1 0 0 1 60",
                      "increment 2", "wsbreakage 2 15", "goto Top"}),
              -1);
    Save(folder + "/a.pmt");
    for (const char* when : {"as given", "read back"}) {
      SCOPED_TRACE(when);
      ASSERT_EQ(RunAll({"print details \"" + folder + "/details.rep\"", "print ebreakage \"" + folder + "/eb.rep\""}),
                -1);
      const std::vector<std::string> details = CrLfLines(ReadBytes(folder + "/details.rep"));
      const std::vector<std::string> breakage = CrLfLines(ReadBytes(folder + "/eb.rep"));
      auto begins = [](const std::string& start) {
        return [start](const std::string& line) { return line.rfind(start, 0) == 0; };
      };
      EXPECT_TRUE(std::any_of(details.begin(), details.end(), begins(c.total)));
      EXPECT_TRUE(std::any_of(breakage.begin(), breakage.end(), begins(c.breakage)));
      ASSERT_EQ(test_support::OpenSaved(test_support::OpenWay::Opened, folder + "/a.pmt", {}, folder), "");
    }
  }
}

}  // namespace
