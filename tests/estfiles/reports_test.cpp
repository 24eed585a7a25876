// The report codes and the commands that ask for reports: report windows,
// DISPLAY and PRINT with the report destination, the comparison lists and
// the export commands. The report bodies are hooks here; the tests record
// which report ran, for which estimates, and whether it was printing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Fixture.h"
#include "commands/ReportCodes.h"
#include "commands/ReportCommands.h"
#include "commands/ReportFiles.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"

namespace {

using namespace commands;
using estfiles_test::ReadBytes;

// A code without a report gives a title of one blank and the short name "ERROR", never an empty
// string. 33 checks a gap among the codes in use, 0 and 200 the values outside them.
TEST(ReportCodes, TitlesAndShortNames) {
  struct Case {
    int code;
    const char* title;
    const char* shortName;
  };
  const Case cases[] = {
      {1, "Activity Report", "Activity"},
      {37, "Estimate Comparison Report", "Comparison"},
      {38, "Component Data Report", "CLEF"},
      {41, "Cost & Breakage Report", "Cost & Breakage"},
      {82, "Cumulative Probability Distribution", "CDF"},
      {135, "Detail Report", "Detail"},
      {155, "Component Structure Report", "Structure"},
      {33, " ", "ERROR"},
      {0, " ", "ERROR"},
      {200, " ", "ERROR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportTitle(c.code), c.title) << c.code;
    EXPECT_EQ(ReportShortName(c.code), c.shortName) << c.code;
  }
}

// Codes are passed as a byte, so all 256 values are tried, those without a report included. The
// limit of 35 is reached exactly by "Cumulative Probability Distribution".
TEST(ReportCodes, TitlesAndShortNamesFitTheirFields) {
  for (int code = 0; code < 256; ++code) {
    EXPECT_LE(ReportTitle(code).size(), 35u) << code;
    EXPECT_LE(ReportShortName(code).size(), 17u) << code;
  }
}

// Places in `estimates` that a command leaves unfilled hold nullptr, and the tests compare all
// three.
struct Opened {
  int code;
  std::array<core::EstimateRecord*, 3> estimates;
};

// Each hook appends to one of the vectors below, so a test runs commands and then checks what was
// recorded and in which order. An empty vector shows that a command was accepted, or refused,
// without reaching any report.
class ReportCommandsTest : public estfiles_test::StartedProgram {
 protected:
  void SetUp() override {
    // The recorders go in after the start, so nothing the start does to the hooks can replace
    // them.
    StartedProgram::SetUp();
    core::Hooks& h = core::hooks();
    h.OpenReportWindow = [this](uint8_t code, core::EstimateRecord* a, core::EstimateRecord* b,
                                core::EstimateRecord* c) { windows_.push_back({code, {a, b, c}}); };
    h.WriteActivityTextReport = [this] { TextReport("activity"); };
    h.WriteScheduleTextReport = [this] { TextReport("schedule"); };
    h.WriteComponentDataTextReport = [this] { TextReport("component data"); };
    // The name of the current component goes into the record, because that is the only way to see
    // which component a detail report was run for.
    h.WriteDetailTextReport = [this](bool&) {
      TextReport("detail " + core::curest->curcomponent->name.str());
    };
    // Recorded twice: the estimates in comparisons_, and the run itself in reports_ along with the
    // other text reports.
    h.WriteComparisonTextReport = [this](core::EstimateRecord* a, core::EstimateRecord* b, core::EstimateRecord* c) {
      comparisons_.push_back({37, {a, b, c}});
      TextReport("comparison");
    };
    h.ExportImages = [this] { exports_.push_back("images"); };
    h.ExportReports = [this] { exports_.push_back("reports"); };
  }

  // A text report writes one line while printing, as the real ones do.
  void TextReport(const std::string& name) {
    // ReportPrinting is read at the moment the report runs, which is what tells DISPLAY from
    // PRINT; its value after the command would not show that.
    reports_.push_back(name + (ReportPrinting ? " printed" : " shown"));
    if (ReportPrinting) WriteReportLine(name);
  }

  core::EstimateRecord* Estimate(const std::string& name) { return core::FindEstimate(name); }

  std::vector<Opened> windows_;
  std::vector<Opened> comparisons_;
  std::vector<std::string> reports_;
  std::vector<std::string> exports_;
};

// Several words share a code: estimate, details and results open 135, while show, structure and
// summary open 155. No estimate is passed along; only comparisons name theirs.
TEST_F(ReportCommandsTest, ReportCommandsOpenTheirWindow) {
  const std::pair<const char*, int> cases[] = {
      {"activity", 1},    {"reparchive", 8},  {"cdreport", 30},   {"milestones", 32}, {"clef", 38},
      {"cost", 40},       {"cbreakage", 41},  {"ebreakage", 61},  {"equations", 64},  {"incdetails", 92},
      {"incsummary", 93}, {"maintsize", 100}, {"names", 110},     {"repcost", 131},   {"repeffort", 132},
      {"estimate", 135},  {"details", 135},   {"results", 135},   {"reprisk", 136},   {"schedule", 143},
      {"repreuse", 149},  {"sizesummary", 150}, {"sizing", 151},  {"staff", 152},     {"show", 155},
      {"structure", 155}, {"summary", 155},
  };
  for (auto [word, code] : cases) {
    windows_.clear();
    EXPECT_EQ(Run(word), -1) << word;
    ASSERT_EQ(windows_.size(), 1u) << word;
    EXPECT_EQ(windows_[0].code, code) << word;
    EXPECT_EQ(windows_[0].estimates[0], nullptr) << word;
  }
}

// Extra words are error 12 for most of these, but incdetails and incsummary accept them without an
// error and still open no window.
TEST_F(ReportCommandsTest, ReportCommandsWithArguments) {
  EXPECT_EQ(Run("activity x"), 12);
  EXPECT_EQ(Run("gstaff x"), 12);
  EXPECT_EQ(Run("incdetails x"), -1);
  EXPECT_EQ(Run("incsummary x y"), -1);
  EXPECT_TRUE(windows_.empty());
}

TEST_F(ReportCommandsTest, GraphsCalculateFirstAndOpenOnlyWhenThatWorks) {
  ASSERT_EQ(Run("dsi 10000"), -1);
  for (const char* word : {"gcdf", "gcost", "gstaff", "gpdf", "gmilestones"}) {
    // Set again for each word, because the graph before it has calculated and cleared the flag.
    core::curest->needscalc = 1;
    windows_.clear();
    EXPECT_EQ(Run(word), -1) << word;
    EXPECT_EQ(windows_.size(), 1u) << word;
    EXPECT_EQ(core::curest->needscalc, 0) << word;
  }
  // A rating the model leaves undefined makes the calculation fail.
  core::ComponentRecord* top = core::curest->topcomponent;
  // This is the state that "ACAP extra lo" leaves: the first driver does not inherit, counts as
  // rated, and has rating 0, which the model does not define.
  top->drivers.Edit().devinherit[0] = 0;
  top->drivers.Edit().devrated[0] = 1;
  top->drivers.Edit().devrating[0] = 0;
  // The fields were written directly and the last graph left the flag at 0. Without this line the
  // graph would have no calculation to fail.
  core::curest->needscalc = 1;
  windows_.clear();
  Run("gstaff");
  EXPECT_TRUE(windows_.empty());
}

// DISPLAY without a report name gives the detail report of the current component alone, where
// "print details" walks the whole tree. "a" is enough for activity.
TEST_F(ReportCommandsTest, DisplayRunsTextFormsWithoutPrinting) {
  EXPECT_EQ(Run("display"), -1);
  EXPECT_EQ(Run("display activity"), -1);
  EXPECT_EQ(Run("display a"), -1);
  EXPECT_EQ(Run("display clef"), -1);
  EXPECT_EQ((std::vector<std::string>{"detail Component1 shown", "activity shown", "activity shown",
                                      "component data shown"}),
            reports_);
  EXPECT_TRUE(windows_.empty());
  EXPECT_FALSE(ReportPrinting);
}

// Code 0 in the table means that no window opens. The graphs and the risk and reuse reports open
// their window instead of a text form; the others do nothing, and that is no error.
TEST_F(ReportCommandsTest, DisplayOfReportsWithoutTextForm) {
  const std::pair<const char*, int> cases[] = {
      {"display gcdf", 82}, {"display gpdf", 85},    {"display gcost", 83},   {"display gstaff", 84},
      {"display gmilestones", 86}, {"display reprisk", 136}, {"display repreuse", 149},
      {"display cdreport", 0}, {"display equations", 0}, {"display repcost", 0}, {"display repeffort", 0},
      {"display sizesummary", 0},
  };
  for (auto [line, code] : cases) {
    windows_.clear();
    EXPECT_EQ(Run(line), -1) << line;
    if (code == 0) {
      EXPECT_TRUE(windows_.empty()) << line;
    } else {
      ASSERT_EQ(windows_.size(), 1u) << line;
      EXPECT_EQ(windows_[0].code, code) << line;
    }
  }
  EXPECT_TRUE(reports_.empty());
}

// 30 is a report name that is not known, 12 a word too many, 6 an estimate that is not loaded, and
// 51 a list whose parenthesis is not closed.
TEST_F(ReportCommandsTest, DisplayErrors) {
  const std::pair<const char*, int> cases[] = {
      {"display comp", 10},
      {"display xyz", 30},
      {"display activity extra", 12},
      {"display comparison nosuch", 6},
      {"display comparison ( Estimate1", 51},
  };
  for (auto [line, error] : cases) EXPECT_EQ(Run(line), error) << line;
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ReportCommandsTest, PrintCreatesThenAppendsToTheDestination) {
  std::string out = PathOf("out.rep");
  // Error 31: no destination has been named yet, so there is nothing to append to.
  EXPECT_EQ(Run("print activity"), 31);
  EXPECT_EQ(Run("print activity \"" + out + "\""), -1);
  EXPECT_TRUE(ReportPrinting);
  EXPECT_EQ(Run("print schedule"), -1);
  EXPECT_EQ(ReadBytes(out), "activity\r\nschedule\r\n");
  EXPECT_EQ((std::vector<std::string>{"activity printed", "schedule printed"}), reports_);

  // A new name starts a new file, which later lines append to.
  std::string fresh = PathOf("new.rep");
  // ANullReport writes no text but still opens and records its destination, so it begins an empty
  // file that the next PRINT without a name appends to.
  EXPECT_EQ(Run("print ANullReport \"" + fresh + "\""), -1);
  EXPECT_EQ(ReadBytes(fresh), "");
  EXPECT_EQ(ReportState.fileName, fresh);
  EXPECT_EQ(Run("print activity"), -1);
  EXPECT_EQ(ReadBytes(fresh), "activity\r\n");
  EXPECT_EQ(ReadBytes(out), "activity\r\nschedule\r\n");

  // Printing leaves ReportPrinting set; the next report command clears it.
  EXPECT_EQ(Run("display activity"), -1);
  EXPECT_FALSE(ReportPrinting);
  EXPECT_EQ(ReadBytes(fresh), "activity\r\n");
}

// Without a file name ANullReport must not start the current destination over. Its name is matched
// by case: in small letters it is an unknown report, error 30.
TEST_F(ReportCommandsTest, PrintNullReportInAppendModeKeepsTheFile) {
  std::string out = PathOf("out.rep");
  ASSERT_EQ(Run("print activity \"" + out + "\""), -1);
  EXPECT_EQ(Run("print ANullReport"), -1);
  EXPECT_EQ(ReadBytes(out), "activity\r\n");
  EXPECT_EQ(Run("print anullreport"), 30);
}

TEST_F(ReportCommandsTest, PrinterModels) {
  std::string out = PathOf("out.rep");
  EXPECT_EQ(Run("print activity \"" + out + "\" PS"), -1);
  EXPECT_EQ(ReportState.printerModel, pmPostScript);
  EXPECT_EQ(Run("print activity \"" + out + "\" epson9"), -1);
  EXPECT_EQ(ReportState.printerModel, pmEpson9);
  // The model stays for later lines that name none.
  EXPECT_EQ(Run("print activity"), -1);
  EXPECT_EQ(ReportState.printerModel, pmEpson9);

  std::string other = PathOf("other.rep");
  // The whole line is checked before anything is opened, so a wrong printer model creates no file
  // and leaves the destination and model as they were. A word too many is reported first: "laser
  // more" is 12, not 60.
  EXPECT_EQ(Run("print activity \"" + other + "\" laser"), 60);
  EXPECT_EQ(Run("print activity \"" + other + "\" laser more"), 12);
  EXPECT_EQ(Run("print activity \"" + other + "\" hp75 more"), 12);
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_EQ(ReportState.fileName, out);
  EXPECT_EQ(ReportState.printerModel, pmEpson9);
}

// PRINT decides that a report has no text form before it touches the file. It returns no error,
// creates nothing and opens no window, not even for the graphs that DISPLAY shows in one.
TEST_F(ReportCommandsTest, PrintOfAReportWithoutTextFormOpensAndRecordsNothing) {
  for (const char* word : {"cdreport", "equations", "repcost", "gcdf", "gpdf", "gcost", "gstaff"}) {
    std::string path = PathOf(std::string(word) + ".rep");
    EXPECT_EQ(Run("print " + std::string(word) + " \"" + path + "\""), -1) << word;
    EXPECT_FALSE(std::filesystem::exists(path)) << word;
  }
  EXPECT_TRUE(windows_.empty());
  // Nothing was opened, so there is still no destination to append to.
  EXPECT_EQ(Run("print activity"), 31);
}

// Unlike the reports above, these two do open their destination, so an empty file is left behind.
// DISPLAY would open a window for them; PRINT does not.
TEST_F(ReportCommandsTest, PrintOfRiskAndReuseLeavesAnEmptyFile) {
  for (const char* word : {"reprisk", "repreuse"}) {
    std::string path = PathOf(std::string(word) + ".rep");
    EXPECT_EQ(Run("print " + std::string(word) + " \"" + path + "\""), -1) << word;
    EXPECT_EQ(ReadBytes(path), "") << word;
  }
  EXPECT_TRUE(windows_.empty());
}

// The open fails with 24 before the report runs, and the name is not kept as the destination, so
// the next PRINT without one still gets 31.
TEST_F(ReportCommandsTest, PrintToAPlaceThatCannotBeOpened) {
  std::string path = PathOf("missing/dir/out.rep");
  EXPECT_EQ(Run("print activity \"" + path + "\""), 24);
  EXPECT_TRUE(reports_.empty());
  EXPECT_EQ(Run("print activity"), 31);
}

TEST_F(ReportCommandsTest, PrintDetailsWritesOneReportPerComponentInPreOrder) {
  // The last goto leaves A current, neither the first nor the last of the walk. The check thus
  // shows that printing starts from the top component whatever is current, and puts the current
  // one back afterwards.
  ASSERT_EQ(RunAll({"subcomp A", "subcomp A1", "goto Component1", "subcomp B", "goto A"}), -1);
  core::ComponentRecord* current = core::curest->curcomponent;
  EXPECT_EQ(Run("print details \"" + PathOf("d.rep") + "\""), -1);
  EXPECT_EQ((std::vector<std::string>{"detail Component1 printed", "detail A printed", "detail A1 printed",
                                      "detail B printed"}),
            reports_);
  EXPECT_EQ(core::curest->curcomponent, current);
}

TEST_F(ReportCommandsTest, ComparisonLists) {
  ASSERT_EQ(RunAll({"estcreate b", "estcreate c", "estcreate d", "estselect c"}), -1);
  core::EstimateRecord* e1 = Estimate("Estimate1");
  core::EstimateRecord* b = Estimate("b");
  core::EstimateRecord* c = Estimate("c");
  core::EstimateRecord* d = Estimate("d");
  struct Case {
    const char* line;
    std::array<core::EstimateRecord*, 3> expected;
  };
  // With c current: a list in parentheses gets the current estimate added if there is room and it
  // is not listed yet, so "( b )" gives b, c and "( b c )" stays as it is. Without names the
  // current estimate comes first, then the others in loaded order until three are filled: c,
  // Estimate1, b, leaving out d. The parentheses need no blanks around them.
  const Case cases[] = {
      {"estcompare b d Estimate1", {b, d, e1}},
      {"estcompare ( b )", {b, c, nullptr}},
      {"estcompare ( c )", {c, nullptr, nullptr}},
      {"estcompare ( b d )", {b, d, c}},
      {"estcompare ( b c )", {b, c, nullptr}},
      {"estcompare ( )", {c, e1, b}},
      {"estcompare", {c, e1, b}},
      {"estcompare (b d Estimate1)", {b, d, e1}},
  };
  for (const Case& k : cases) {
    windows_.clear();
    EXPECT_EQ(Run(k.line), -1) << k.line;
    ASSERT_EQ(windows_.size(), 1u) << k.line;
    EXPECT_EQ(windows_[0].code, 37) << k.line;
    EXPECT_EQ(windows_[0].estimates, k.expected) << k.line;
  }
}

// Four names are error 51 inside parentheses but 12 without them. A word that cannot be a name,
// such as "1abc" or a parenthesis standing alone, is 4, while a proper name that is not loaded is
// 6.
TEST_F(ReportCommandsTest, ComparisonListErrors) {
  ASSERT_EQ(RunAll({"estcreate b", "estcreate c", "estcreate d"}), -1);
  const std::pair<const char*, int> cases[] = {
      {"estcompare ( b c d Estimate1 )", 51},
      {"estcompare ( b c", 51},
      {"estcompare b c d Estimate1", 12},
      {"estcompare ( b ) x", 12},
      {"estcompare nosuch", 6},
      {"estcompare 1abc", 4},
      {"estcompare (", 4},
      {"estcompare )", 4},
      {"estcompare ( nosuch )", 6},
  };
  for (auto [line, error] : cases) EXPECT_EQ(Run(line), error) << line;
  EXPECT_TRUE(windows_.empty());
}

// With nothing to compare against, the window still opens and the other two places stay empty.
TEST_F(ReportCommandsTest, DefaultListWithOneEstimate) {
  EXPECT_EQ(Run("estcompare"), -1);
  ASSERT_EQ(windows_.size(), 1u);
  EXPECT_EQ(windows_[0].estimates, (std::array<core::EstimateRecord*, 3>{core::curest, nullptr, nullptr}));
}

TEST_F(ReportCommandsTest, PrintAndDisplayOfComparisons) {
  ASSERT_EQ(RunAll({"estcreate a", "estcreate b", "estselect Estimate1"}), -1);
  core::EstimateRecord* e1 = core::curest;
  core::EstimateRecord* a = Estimate("a");
  core::EstimateRecord* b = Estimate("b");
  std::string cmp = PathOf("cmp.rep");
  EXPECT_EQ(Run("print estcompare \"" + cmp + "\""), -1);
  // For PRINT the names must stand in parentheses, since a bare word would be taken as the
  // destination. Estimate1 is current and fills the third place.
  EXPECT_EQ(Run("print comparison ( a b ) \"" + cmp + "\""), -1);
  EXPECT_EQ(Run("display comparison"), -1);
  // A list without parentheses is taken as it stands: the current estimate is not added, so the
  // third place stays empty.
  EXPECT_EQ(Run("display comparison b a"), -1);
  ASSERT_EQ(comparisons_.size(), 4u);
  EXPECT_EQ(comparisons_[0].estimates, (std::array<core::EstimateRecord*, 3>{e1, a, b}));
  EXPECT_EQ(comparisons_[1].estimates, (std::array<core::EstimateRecord*, 3>{a, b, e1}));
  EXPECT_EQ(comparisons_[2].estimates, (std::array<core::EstimateRecord*, 3>{e1, a, b}));
  EXPECT_EQ(comparisons_[3].estimates, (std::array<core::EstimateRecord*, 3>{b, a, nullptr}));
  // Two reports went to this file but one line is left, because naming the destination starts the
  // file over even when it is the same one.
  EXPECT_EQ(ReadBytes(cmp), "comparison\r\n");
  // A single word after the report name is the destination, not an estimate.
  EXPECT_EQ(Run("print comparison a b"), 12);
}

TEST_F(ReportCommandsTest, ExportCommands) {
  // Both flags are set to the opposite of what the export command should leave, so the checks
  // below can only pass if it changes them.
  ReportPrinting = true;
  core::AutomaticEstimation = false;
  EXPECT_EQ(Run("excelimages"), -1);
  EXPECT_FALSE(ReportPrinting);
  EXPECT_TRUE(core::AutomaticEstimation);
  EXPECT_EQ(Run("excelreports"), -1);
  EXPECT_EQ(Run("export"), -1);
  EXPECT_EQ(Run("excelimages x"), 12);
  EXPECT_EQ(Run("export x"), 12);
  EXPECT_EQ(Run("excelallreps x y"), -1);
  EXPECT_EQ(Run("excelallimgs"), -1);
  EXPECT_EQ(Run("redraw anything at all"), -1);
  // Only excelimages, excelreports and export reached a hook. excelallreps, excelallimgs and
  // redraw are accepted, with or without further words, and export nothing.
  EXPECT_EQ((std::vector<std::string>{"images", "reports", "reports"}), exports_);
}

}  // namespace
