// The test tools behave as the program: pelmar_replay and pelmar_render run a
// file as the program runs the file named on its command line, so that what
// they write and draw is what the program writes and draws for that file.
// What the tools write is compared with what the program itself (Pelmar,
// started on the same file without a screen) writes; the pages pelmar_render
// draws, which the program shows only in its windows, with the program's
// pages drawn here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "platform/PageRecord.h"
#include "platform/ScriptedMessageBoxes.h"
#include "reports/PageMachinery.h"
#include "reports/ReportToCanvas.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/HoldingProcess.h"
#include "support/RunProgram.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Files of the kinds a user names at start, with the calculation model the
// program gives the estimate (a model chosen by a file brings its own) and
// the estimates the file leaves in memory, in list order.
struct FileCase {
  const char* what;
  const char* name;
  std::vector<std::string> lines;
  const char* calcmodelLine;
  std::vector<std::string> estimates;
};

const FileCase kFiles[] = {
    {"a model whose default is the detailed model, no calcmodel line", "apm.cmd",
     {"dbselect \"APM_88\"", "rename \"Top\"", "dsi 20000"}, "calcmodel detailed", {"Estimate1"}},
    {"the same file asking for the intermediate model", "apm_int.cmd",
     {"dbselect \"APM_88\"", "calcmodel intermediate", "rename \"Top\"", "dsi 20000"}, "calcmodel intermediate",
     {"Estimate1"}},
    {"one estimate", "one.cmd",
     {"estcreate \"First\"", "dbselect \"COCOMO_87\"", "mode embedded", "dsi 32000", "pact 15"},
     "calcmodel detailed", {"First"}},
    {"a COCOMO II model and two estimates", "two.cmd",
     {"estcreate \"First\"", "dbselect \"COCOMO_II.2000_Waterfall\"", "dsi 10000", "estcreate \"Second\"",
      "dbselect \"COCOMO_87\"", "dsi 5000", "estselect \"First\""},
     "calcmodel intermediate", {"First", "Second"}},
    {"three estimates, the third a copy", "three.cmd",
     {"estcreate \"First\"", "dbselect \"COCOMO_II.2000_Waterfall\"", "dsi 10000", "estcreate \"Second\"",
      "dbselect \"COCOMO_87\"", "dsi 5000", "estselect \"First\"", "estcopy \"Third\"", "estselect \"Third\"",
      "dsi 12000"},
     "calcmodel intermediate", {"First", "Second", "Third"}},
};

class ToolsTest : public ::testing::Test {
 protected:
  void TearDown() override { test_support::ResetProgramState(); }

  // The case's lines and then `tail`, as a command file in the runner's own
  // folder.
  std::string CommandFile(const FileCase& c, const std::string& runner, const std::vector<std::string>& tail) {
    std::vector<std::string> lines = c.lines;
    lines.insert(lines.end(), tail.begin(), tail.end());
    const std::string path = (Folder(runner) / c.name).string();
    test_support::WriteCommandFile(path, lines);
    return path;
  }

  // Lines that write into the runner's folder the Names and Comparison
  // reports, the estimate's commands (WRITE after a command file) and the
  // estimate file (SAVE); then `ending`.
  std::vector<std::string> Outputs(const std::string& runner, const std::vector<std::string>& ending) {
    const fs::path out = Folder(runner);
    std::vector<std::string> lines = {"print names \"" + (out / "names.rep").string() + "\"",
                                      "print comparison \"" + (out / "comparison.rep").string() + "\"",
                                      "write \"" + (out / "commands.cmd").string() + "\"",
                                      "save \"" + (out / "saved.pmt").string() + "\""};
    lines.insert(lines.end(), ending.begin(), ending.end());
    return lines;
  }

  fs::path Folder(const std::string& runner) const {
    const fs::path out = folder_.Path() / runner;
    fs::create_directories(out);
    return out;
  }

  // What a runner wrote, named as the file asked.
  std::string Written(const std::string& runner, const std::string& name) const {
    return test_support::ReadBytes((folder_.Path() / runner / name).string());
  }

  std::string Run(const char* tool, const std::vector<std::string>& arguments) {
    const test_support::ProgramRun run = test_support::RunProgram(tool, arguments, folder_.File("stderr"));
    EXPECT_EQ(run.status, 0) << tool << "\n" << run.err;
    return run.out;
  }

  test_support::TempDir folder_{"pelmar_tools_"};
  platform::ScriptedMessageBoxes boxes_;
  platform::ScopedMessageBoxes scope_{boxes_};
};

// The estimates the Names report lists, in its order.
std::vector<std::string> ListedEstimates(const std::string& report) {
  std::vector<std::string> names;
  for (const std::string& line : test_support::CrLfLines(report)) {
    if (line.rfind(" Estimate: ", 0) == 0) names.push_back(core::TrimTrailing(line.substr(11, 12)));
  }
  return names;
}

// The names the Comparison report heads its columns with.
std::set<std::string> ComparedEstimates(const std::string& report) {
  std::set<std::string> names;
  for (const std::string& line : test_support::CrLfLines(report)) {
    if (line.rfind(" Estimate Name  ", 0) != 0) continue;
    std::istringstream words(line.substr(15));
    for (std::string word; words >> word;) names.insert(word);
    break;
  }
  return names;
}

// The texts of a page dump, in order, without the report's date and time
// (the tool stamps its own clock) and without the positions (the tool
// measures with the screen's fonts).
std::vector<std::string> PageTexts(const std::string& dump) {
  std::vector<std::string> texts;
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("T ", 0) != 0) continue;
    const std::string text = line.substr(line.find("] ") + 2);
    const size_t n = text.size();
    const bool clock = n >= 8 && text[n - 3] == ':' && text[n - 6] == ':';
    if (!clock) texts.push_back(text);
  }
  return texts;
}

// Every estimate calculated, as the report windows do before they draw.
bool CalculateEveryEstimate() {
  core::EstimateRecord* current = core::curest;
  bool failed = false;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr && !failed; e = e->next) {
    core::curest = e;
    core::CalculateEstimate(failed);
  }
  core::curest = current;
  return !failed;
}

// The program's page of the report for the current estimate, as texts.
std::vector<std::string> ProgramPageTexts(int code) {
  reports::PageRequest request;
  int n = 0;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr && n < 3; e = e->next) request.compared[n++] = e;
  platform::SyntheticMetrics metrics;
  reports::StampReportDateTime();
  std::vector<std::string> texts =
      PageTexts(platform::DumpPage(reports::RecordPage(core::curest, code, request, metrics).page));
  // The tool writes its dump in UTF-8, each text as the page shows it.
  for (std::string& text : texts) text = core::TextToUtf8(text);
  return texts;
}

// The estimates a drawn page names, of those the files make and the start-up
// placeholder.
std::set<std::string> NamedOnPage(const std::vector<std::string>& texts) {
  std::set<std::string> names;
  for (const std::string& text : texts) {
    const std::string name = core::TrimLeading(core::TrimTrailing(text));
    if (name == "Estimate1" || name == "First" || name == "Second" || name == "Third") names.insert(name);
  }
  return names;
}

// The first text where the tool's page and the program's part.
void ExpectSameTexts(const std::vector<std::string>& tool, const std::vector<std::string>& program) {
  for (size_t i = 0; i < std::min(tool.size(), program.size()); ++i) {
    if (tool[i] == program[i]) continue;
    ADD_FAILURE() << "text " << i << ": the tool drew \"" << tool[i] << "\", the program \"" << program[i] << "\"";
    return;
  }
  EXPECT_EQ(tool.size(), program.size());
}

// pelmar_replay and pelmar_render write what the program itself writes for
// the same file (the program's file ends with the lines that end it): the
// Names and Comparison reports and the estimate's files, for files that make
// one, two and three estimates. The start-up placeholder "Estimate1" is gone
// once a file makes an estimate of its own, and every estimate file carries
// the program's version.
TEST_F(ToolsTest, ReplayAndRenderWriteWhatTheProgramWritesForTheSameFile) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.what);
    const fs::path home = folder_.Path() / "home";
    fs::create_directories(home);
    const test_support::ProgramRun program =
        test_support::RunProgramOnFile(CommandFile(c, "program", Outputs("program", test_support::EndingLines())), home.string());
    ASSERT_EQ(program.status, 0) << program.err;
    Run(PELMAR_REPLAY_TOOL, {CommandFile(c, "replay", Outputs("replay", test_support::EndingLines()))});
    Run(PELMAR_RENDER_TOOL, {CommandFile(c, "render", Outputs("render", {})), "37", "1", folder_.File("page")});

    EXPECT_EQ(ListedEstimates(Written("program", "names.rep")), c.estimates);
    const std::set<std::string> listed(c.estimates.begin(), c.estimates.end());
    EXPECT_EQ(ComparedEstimates(Written("program", "comparison.rep")), listed);
    const std::vector<std::string> saved = test_support::CrLfLines(Written("program", "saved.pmt"));
    ASSERT_GT(saved.size(), 10u);
    EXPECT_EQ(saved[4], "902 Build:          3.0.3.1003");
    EXPECT_NE(std::find(saved.begin(), saved.end(), c.calcmodelLine), saved.end());
    for (const char* tool : {"replay", "render"}) {
      SCOPED_TRACE(tool);
      for (const char* report : {"names.rep", "comparison.rep"}) {
        EXPECT_EQ(test_support::WithoutClock(Written(tool, report)),
                  test_support::WithoutClock(Written("program", report)))
            << report;
      }
      EXPECT_EQ(Written(tool, "commands.cmd"), Written("program", "commands.cmd"));
      EXPECT_EQ(test_support::SavedFilesDiffer(Written(tool, "saved.pmt"), Written("program", "saved.pmt")), "");
    }
    const std::vector<std::string> drawn = PageTexts(test_support::ReadBytes(folder_.File("page.txt")));
    EXPECT_EQ(NamedOnPage(drawn), listed);
  }
}

TEST_F(ToolsTest, RenderDrawsWhatTheProgramDrawsForTheSameFile) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  for (const FileCase& c : kFiles) {
    for (int code : {135, 37, 155}) {
      SCOPED_TRACE(std::string(c.what) + ", report " + std::to_string(code));
      const std::string file = CommandFile(c, "pages", {});
      test_support::StartProgramOn(file);
      ASSERT_TRUE(CalculateEveryEstimate());
      const std::string prefix = folder_.File("page");
      Run(PELMAR_RENDER_TOOL, {file, std::to_string(code), "1", prefix});
      ExpectSameTexts(PageTexts(test_support::ReadBytes(prefix + ".txt")), ProgramPageTexts(code));
    }
  }
}

// The text dump is UTF-8: a model name's registered sign, which the model
// holds as a Windows-1252 byte, as the page shows it, and an ID typed in
// UTF-8 as it is.
TEST_F(ToolsTest, RenderWritesItsTextDumpInUtf8) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  const FileCase wide = {"an ID of wide characters", "wide.cmd",
                         {"estcreate \"Wide\"", "dbselect \"COCOMO_87\"", "estid \"\xCE\xB1\xCE\xB2\xCE\xB3\"",
                          "dsi 32000"},
                         "calcmodel detailed", {"Wide"}};
  const std::string prefix = folder_.File("page");
  Run(PELMAR_RENDER_TOOL, {CommandFile(wide, "pages", {}), "135", "1", prefix});
  const std::string dump = test_support::ReadBytes(prefix + ".txt");
  EXPECT_TRUE(core::IsValidUtf8(dump));
  EXPECT_NE(dump.find("] COCOMO\xC2\xAE 87\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("] \xCE\xB1\xCE\xB2\xCE\xB3"), std::string::npos) << dump;
}

// A page number below 1 is the first page, in every report the tool draws.
TEST_F(ToolsTest, RenderTakesPageZeroForTheFirstPage) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  const std::string file = CommandFile(kFiles[3], "pages", {});
  for (int code : {155, 135, 143, 151, 8, 37}) {
    SCOPED_TRACE(code);
    const std::string first = folder_.File("first");
    const std::string zero = folder_.File("zero");
    Run(PELMAR_RENDER_TOOL, {file, std::to_string(code), "1", first});
    Run(PELMAR_RENDER_TOOL, {file, std::to_string(code), "0", zero});
    ExpectSameTexts(PageTexts(test_support::ReadBytes(zero + ".txt")),
                    PageTexts(test_support::ReadBytes(first + ".txt")));
  }
}

// pelmar_replay of an estimate file or a command file while another process
// holds a write lease on it (a file server's, for a client that has it
// open): the replay waits once for the holder and runs the file once the
// lease is given back; a holder that keeps it past the wait is named. It
// never hangs in the kernel for the whole time the system lets a holder take.
TEST_F(ToolsTest, ReplayWaitsOnceForALeaseHolderAndNamesOneThatKeepsIt) {
  const std::string estimate = (Folder("made") / "leased.pmt").string();
  const FileCase made = {"the estimate saved", "made.cmd", {"estcreate \"Leased\"", "dsi 12000"}, "", {}};
  Run(PELMAR_REPLAY_TOOL, {CommandFile(made, "made", {"save \"" + estimate + "\""})});
  const FileCase commands = {"a command file", "leased.cmd", {"estcreate \"Leased\"", "dsi 12000"}, "", {}};
  for (const std::string& file : {estimate, CommandFile(commands, "made", {})}) {
    for (const bool givesBack : {true, false}) {
      SCOPED_TRACE(file + (givesBack ? ", the lease given back" : ", the lease kept"));
      test_support::ProgramRun run;
      const test_support::LeasedOpen leased = test_support::OpenUnderWriteLease(file, givesBack, [&] {
        run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {file}, folder_.File("stderr"));
      });
      EXPECT_EQ(leased.holderSaw, "told to give it back");
      if (givesBack) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("OK   estcreate \"Leased\""), std::string::npos) << run.out;
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "pelmar_replay: cannot open " + file +
                               ": The file is held open by another process that did not let it go\n");
      }
    }
  }
}

}  // namespace
