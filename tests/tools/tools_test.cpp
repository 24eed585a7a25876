// The test tools behave as the program: pelmar_replay and pelmar_render run a
// file as the program runs the file named on its command line, so that what
// they write and draw is what the program writes and draws for that file.
// The program's side runs here, in this process, through the same start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/CommandQueue.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "platform/PageRecord.h"
#include "platform/ScriptedMessageBoxes.h"
#include "reports/PageMachinery.h"
#include "reports/ReportToCanvas.h"
#include "support/FileBytes.h"
#include "support/RunProgram.h"
#include "support/StartedProgram.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// Files of the kinds a user names at start, with the calculation model the
// program gives the estimate: a model chosen by a file brings its own.
struct FileCase {
  const char* what;
  const char* name;
  std::vector<std::string> lines;
  int calcmodel;  // 0 intermediate, 1 detailed
};

const FileCase kFiles[] = {
    {"a model whose default is the detailed model, no calcmodel line", "apm.cmd",
     {"dbselect \"APM_88\"", "rename \"Top\"", "dsi 20000"}, 1},
    {"the same file asking for the intermediate model", "apm_int.cmd",
     {"dbselect \"APM_88\"", "calcmodel intermediate", "rename \"Top\"", "dsi 20000"}, 0},
    {"a COCOMO II model and two estimates", "two.cmd",
     {"estcreate \"First\"", "dbselect \"COCOMO_II.2000_Waterfall\"", "dsi 10000", "estcreate \"Second\"",
      "dbselect \"COCOMO_87\"", "dsi 5000", "estselect \"First\""}, 0},
};

class ToolsTest : public ::testing::Test {
 protected:
  void TearDown() override { test_support::ResetProgramState(); }

  // Writes the file's lines and then a WRITE of the estimate to `written`.
  std::string CommandFile(const FileCase& c, const std::string& stem, const std::string& written) {
    const std::string path = folder_.File(stem + "_" + c.name);
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : c.lines) out << line << "\r\n";
    out << "write \"" << written << "\"\r\n";
    return path;
  }

  // The program started with the file named on its command line, as its main
  // window starts: the start-up estimate, then the file.
  void StartProgramWith(const std::string& path) {
    test_support::ResetProgramState();
    core::SetProgramArguments({path});
    core::InitializeProgram();
    commands::RealDoCommand("goto .c");
    core::RunCommandLineFile();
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
  return PageTexts(platform::DumpPage(reports::RecordPage(core::curest, code, request, metrics).page));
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

TEST_F(ToolsTest, ReplayWritesWhatTheProgramWritesForTheSameFile) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.what);
    const std::string byProgram = folder_.File("program.cmd");
    StartProgramWith(CommandFile(c, "program", byProgram));
    ASSERT_EQ(core::LastError, -1);
    EXPECT_EQ(core::curest->calcmodel, c.calcmodel);
    const std::string byReplay = folder_.File("replay.cmd");
    Run(PELMAR_REPLAY_TOOL, {CommandFile(c, "replay", byReplay)});
    EXPECT_EQ(test_support::ReadBytes(byReplay), test_support::ReadBytes(byProgram));
  }
}

TEST_F(ToolsTest, RenderDrawsWhatTheProgramDrawsForTheSameFile) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  for (const FileCase& c : kFiles) {
    for (int code : {135, 37, 155}) {
      SCOPED_TRACE(std::string(c.what) + ", report " + std::to_string(code));
      const std::string file = CommandFile(c, "render", folder_.File("unused.cmd"));
      StartProgramWith(file);
      ASSERT_TRUE(CalculateEveryEstimate());
      const std::string prefix = folder_.File("page");
      Run(PELMAR_RENDER_TOOL, {file, std::to_string(code), "1", prefix});
      ExpectSameTexts(PageTexts(test_support::ReadBytes(prefix + ".txt")), ProgramPageTexts(code));
    }
  }
}

// A page number below 1 is the first page, in every report the tool draws.
TEST_F(ToolsTest, RenderTakesPageZeroForTheFirstPage) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  const std::string file = CommandFile(kFiles[2], "pages", folder_.File("unused.cmd"));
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

}  // namespace
