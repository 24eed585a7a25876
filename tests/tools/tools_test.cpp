// The test tools behave as the program: pelmar_replay and pelmar_render run a
// file as the program runs the file named on its command line, so that what
// they write and draw is what the program writes and draws for that file.
// What the tools write is compared with what the program itself (Pelmar,
// started on the same file without a screen) writes; the pages pelmar_render
// draws, which the program shows only in its windows, with the program's
// pages drawn here.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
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
#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
#include "core/safewrite/Locks.h"
#include "support/DeviceWatch.h"
#include "support/EveryWay.h"
#include "support/FileBytes.h"
#include "support/GrowingFile.h"
#include "support/HoldingProcess.h"
#include "support/PipeWriter.h"
#include "support/RunProgram.h"
#include "support/SparseLines.h"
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

// ---- What the tools refuse ---------------------------------------------------

// The user who runs a tool, whose private files the links point at, and
// another user who put the links in that user's way.
constexpr uid_t kRunner = 4201, kPlanter = 4202;

// Runs the tool as the user (root: as this process), with its home, runtime
// and private folders in `home`, which that user owns.
test_support::ProgramRun RunToolAs(uid_t user, const std::string& home, const char* tool,
                                   const std::vector<std::string>& arguments) {
  const std::string out = home + "/stdout", err = home + "/stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) std::_Exit(126);
    for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) ::setenv(name, home.c_str(), 1);
    for (const auto& [fd, name] : {std::pair{1, out}, std::pair{2, err}}) {
      const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (file < 0 || ::dup2(file, fd) < 0) std::_Exit(126);
    }
    std::vector<char*> argv{const_cast<char*>(tool)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(tool, argv.data());
    std::_Exit(127);
  }
  test_support::ProgramRun run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = test_support::ReadBytes(out);
  run.err = test_support::ReadBytes(err);
  return run;
}

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// pelmar_replay with its standard output sent to `out` (and its error
// output to `errFile`): its status and error output.
test_support::ProgramRun ReplayInto(const std::string& file, int out, const std::string& errFile) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (::dup2(out, STDOUT_FILENO) < 0 || err < 0 || ::dup2(err, STDERR_FILENO) < 0) std::_Exit(126);
    ::execl(PELMAR_REPLAY_TOOL, PELMAR_REPLAY_TOOL, file.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  test_support::ProgramRun run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.err = test_support::ReadBytes(errFile);
  return run;
}

// pelmar_replay run with its standard output sent to a file, a pipe or
// /dev/null, on a file that prints the Detail report to "/dev/stdout" twice
// among other lines (each time also to a file of its own, to compare): each
// report goes through the run's own standard output, between the echoes of
// the lines before and after it, so that the log holds every line in the
// order the lines ran; the log file is the one the run began with, and
// nothing else is made in its folder.
TEST_F(ToolsTest, ReplayPrintsToItsOwnStandardOutputThroughIt) {
  const fs::path folder = Folder("stdout");
  const std::string first = (folder / "first.rep").string(), second = (folder / "second.rep").string();
  const std::vector<std::string> lines = {"estcreate \"Alpha\"",
                                          "dsi 12000",
                                          "print details \"/dev/stdout\"",
                                          "print details \"" + first + "\"",
                                          "dsi 15000",
                                          "print details \"/dev/stdout\"",
                                          "print details \"" + second + "\"",
                                          "estname \"Beta\""};
  const std::string file = (folder / "job.cmd").string(), log = (folder / "log.txt").string();
  test_support::WriteCommandFile(file, lines);
  for (const std::string into : {"a file", "a pipe", "/dev/null"}) {
    SCOPED_TRACE(into);
    fs::remove(log);
    test_support::ProgramRun run;
    struct stat opened {}, after {};
    if (into == "a pipe") {
      run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {file}, folder_.File("stderr"));
    } else {
      const int out = into == "a file" ? ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                                       : ::open("/dev/null", O_WRONLY);
      ASSERT_GE(out, 0);
      run = ReplayInto(file, out, folder_.File("stderr"));
      ::fstat(out, &opened);
      ::close(out);
      if (into == "a file") run.out = test_support::ReadBytes(log);
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> expected = {"first.rep", "job.cmd", "second.rep"};
    if (into == "a file") {
      EXPECT_EQ(::stat(log.c_str(), &after), 0);
      EXPECT_TRUE(after.st_ino == opened.st_ino && after.st_dev == opened.st_dev) << "the log was replaced";
      expected.insert(expected.begin() + 2, "log.txt");
    }
    EXPECT_EQ(NamesIn(folder), expected);
    if (into == "/dev/null") continue;
    const auto echo = [&](size_t line) { return "OK   " + lines[line] + "\n"; };
    const std::string whole = echo(0) + echo(1) + test_support::ReadBytes(first) + echo(2) + echo(3) + echo(4) +
                              test_support::ReadBytes(second) + echo(5) + echo(6) + echo(7);
    EXPECT_EQ(test_support::WithoutClock(run.out), test_support::WithoutClock(whole));
  }
}

// A round's folders: one others may write, with the sticky bit (as /tmp),
// and the runner's private folder and home.
void MakeFolders(uid_t runner, const fs::path& shared, const fs::path& mine, const fs::path& home) {
  for (const auto& [folder, owner, mode] : {std::tuple{shared, uid_t{0}, 01777}, std::tuple{mine, runner, 0700},
                                            std::tuple{home, runner, 0700}}) {
    fs::create_directories(folder);
    ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), static_cast<mode_t>(mode)), 0);
  }
}

// pelmar_render writes its three outputs as the programs write every file.
// Another user's link at the name of any of them, in a folder that others
// may write and that has the sticky bit (as /tmp), pointing at a private
// file of the user who renders or at a new name in that user's private
// folder, is refused before anything is written: the private file keeps its
// content, nothing is made (neither through the link nor the other two
// outputs), and the tool names the output and why, with a failing status.
// Rendered by a user and by root.
TEST_F(ToolsTest, RenderWritesNothingWhereAnotherUsersLinkStandsAtAnOutput) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "built without the window code";
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant another user's links and to render as a user";
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  const std::string file = CommandFile(kFiles[2], "input", {});
  const std::string privateText = "the runner's own private text";
  int round = 0;
  for (const uid_t runner : {kRunner, uid_t{0}}) {
    for (const char* ending : {".txt", ".png", ".pdf"}) {
      for (const bool dangling : {false, true}) {
        SCOPED_TRACE(std::string(runner == 0 ? "root" : "a user") + ", " + ending +
                     (dangling ? ", a link to a new name in the private folder" : ", a link to a private file"));
        const fs::path base = folder_.Path() / ("round" + std::to_string(++round));
        const fs::path shared = base / "shared", mine = base / "mine", home = base / "home";
        ASSERT_NO_FATAL_FAILURE(MakeFolders(runner, shared, mine, home));
        const std::string secret = (mine / "private.txt").string();
        test_support::WriteBytes(secret, privateText);
        ASSERT_EQ(::chown(secret.c_str(), runner, runner), 0);
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        const std::string link = (shared / ("x" + std::string(ending))).string();
        fs::create_symlink(dangling ? (mine / "new").string() : secret, link);
        ASSERT_EQ(::lchown(link.c_str(), kPlanter, kPlanter), 0);

        const test_support::ProgramRun run =
            RunToolAs(runner, home.string(), PELMAR_RENDER_TOOL, {file, "135", "1", (shared / "x").string()});
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find("pelmar_render: cannot write " + link +
                               ": Another user's symbolic link in a folder others may write is not followed\n"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(test_support::ReadBytes(secret) == privateText) << "the private file was written";
        EXPECT_EQ(NamesIn(mine), std::vector<std::string>{"private.txt"});
        EXPECT_EQ(NamesIn(shared), std::vector<std::string>{"x" + std::string(ending)});
        EXPECT_TRUE(fs::is_symlink(link));
      }
    }
    // Another user's link to the private folder, as a folder on the way of
    // every output.
    SCOPED_TRACE(std::string(runner == 0 ? "root" : "a user") + ", a link to the private folder");
    const fs::path base = folder_.Path() / ("round" + std::to_string(++round));
    const fs::path shared = base / "shared", mine = base / "mine", home = base / "home";
    ASSERT_NO_FATAL_FAILURE(MakeFolders(runner, shared, mine, home));
    const std::string link = (shared / "work").string();
    fs::create_symlink(mine, link);
    ASSERT_EQ(::lchown(link.c_str(), kPlanter, kPlanter), 0);
    const test_support::ProgramRun run =
        RunToolAs(runner, home.string(), PELMAR_RENDER_TOOL, {file, "135", "1", link + "/x"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(": Another user's symbolic link in a folder others may write is not followed (" + link + ")\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(NamesIn(mine), std::vector<std::string>{});
  }
}

// Each tool given a link to a device where it reads a file refuses it at
// once, told as the programs tell it, with a failing status: /dev/zero,
// which would be read without end, is never opened; /dev/null is not taken
// for an empty file. (Any process may hold /dev/null open for its own ends,
// so only /dev/zero is watched.)
TEST_F(ToolsTest, EachToolRefusesALinkToADeviceAtOnce) {
  const std::string page = folder_.File("page");
  const struct {
    const char* tool;
    std::function<std::vector<std::string>(const std::string& link)> arguments;
    const char* said;  // before the link's name
    int status;
  } tools[] = {
      {PELMAR_REPLAY_TOOL, [](const std::string& link) { return std::vector<std::string>{link}; },
       "pelmar_replay: cannot open ", 2},
      {TORMET_CALIBRATE_TOOL,
       [](const std::string& link) { return std::vector<std::string>{"COCOMO_85", link, "2"}; },
       "tormet_calibrate: cannot open ", 2},
      {PELMAR_RENDER_TOOL,
       [&page](const std::string& link) { return std::vector<std::string>{link, "135", "1", page}; },
       "pelmar_render: cannot open ", 1},
  };
  for (const auto& t : tools) {
    if (!fs::exists(t.tool)) continue;  // pelmar_render, built with the window code
    for (const char* device : {"/dev/zero", "/dev/null"}) {
      SCOPED_TRACE(std::string(t.tool) + ", a link to " + device);
      const std::string link = folder_.File("device.cmd");
      for (const char* name : {"device.cmd", "page.txt", "page.png", "page.pdf"}) fs::remove(folder_.File(name));
      fs::create_symlink(device, link);
      const bool endless = device == std::string("/dev/zero");
      bool opened = false;
      const test_support::ProgramRun run =
          endless ? test_support::RunProgramWatched(t.tool, t.arguments(link), folder_.File("err"), device, opened)
                  : test_support::RunProgram(t.tool, t.arguments(link), folder_.File("err"));
      EXPECT_FALSE(opened) << "the device was opened";
      EXPECT_EQ(run.status, t.status) << run.out;
      EXPECT_NE(run.err.find(t.said + link + ": " + core::kNotARegularFile + "\n"), std::string::npos) << run.err;
      for (const char* ending : {".txt", ".png", ".pdf"}) EXPECT_FALSE(fs::exists(page + ending)) << ending;
    }
  }
}

// Each tool given a file that no reader may hold whole, or that gives no
// file's bytes, refuses it naming the file and why, with a failing status,
// and holds no more than the bound of a file meanwhile: a sparse file of
// 20 GB (refused at once, with its size), a file that grows whenever it is
// read (read up to the bound, then refused; by the tools that read command
// lines as the program reads them, at its first line longer than a line may
// be, the holes it grows by read as one line) and /proc/self/mem (no
// regular file: never an empty file of histories or lines).
TEST_F(ToolsTest, EachToolRefusesAHugeAGrowingAndAKernelFileWithinTheBound) {
  const std::string page = folder_.File("page");
  const struct {
    const char* tool;
    std::function<std::vector<std::string>(const std::string& file)> arguments;
    const char* said;  // before the file's name, where the tool says it itself
    int status;
  } tools[] = {
      {PELMAR_REPLAY_TOOL, [](const std::string& file) { return std::vector<std::string>{file}; },
       "pelmar_replay: cannot open ", 2},
      {TORMET_CALIBRATE_TOOL,
       [](const std::string& file) { return std::vector<std::string>{"COCOMO_85", file, "2"}; },
       "tormet_calibrate: cannot open ", 2},
      {PELMAR_RENDER_TOOL,
       [&page](const std::string& file) { return std::vector<std::string>{file, "135", "1", page}; },
       "pelmar_render: cannot open ", 1},
  };
  const std::string file = folder_.File("lines.cmd");
  const std::string start = "estcreate \"Bounded\"\r\n1000 \"History\"\r\n";
  const long long kHuge = 20ll << 30;
  for (const auto& t : tools) {
    if (!fs::exists(t.tool)) continue;  // pelmar_render, built with the window code
    test_support::WriteBytes(file, start);
    const long baseKiB = test_support::RunProgram(t.tool, t.arguments(file), folder_.File("err")).peakKiB;
    const struct {
      const char* what;
      std::string file;
      std::string why;
    } cases[] = {
        {"a sparse file of 20 GB", file, core::TooLargeToRead(kHuge)},
        {"a file that grows whenever it is read", file,
         t.tool == std::string(TORMET_CALIBRATE_TOOL) ? core::GrewPastTheBound() : core::LineTooLong(3)},
        {"/proc/self/mem", "/proc/self/mem", core::kNotARegularFile},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(t.tool) + ", " + c.what);
      test_support::WriteBytes(file, start);
      if (c.what == cases[0].what) {
        ASSERT_EQ(::truncate(file.c_str(), kHuge), 0);
      }
      std::optional<test_support::GrowingFile> grows;
      if (c.what == cases[1].what) grows.emplace(file);
      if (grows && !grows->Watching()) {
        ADD_FAILURE() << "the test cannot make its file (it needs root)";
        continue;
      }
      const test_support::ProgramRun run = test_support::RunProgram(t.tool, t.arguments(c.file), folder_.File("err"));
      EXPECT_EQ(run.status, t.status) << run.out << run.err;
      // The tool says it, or (pelmar_render, which starts as the program
      // does) the program's own message does: a box on stderr, which names
      // the file apart.
      const std::string own = t.said + c.file + ": " + c.why;
      const bool told = run.err.find(own) != std::string::npos ||
                        (t.tool == std::string(PELMAR_RENDER_TOOL) &&
                         run.err.find("Can't open file.  " + c.why) != std::string::npos);
      EXPECT_TRUE(told) << run.err;
      EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find("Histories Used"), std::string::npos) << run.out;
      EXPECT_LT(run.peakKiB, baseKiB + (core::kFileBytes >> 10) * 5 / 4) << c.what;
    }
  }
}

// pelmar_render of a file that holds no estimate (a plain text, which the
// program does not run, and command files that make none) ends with a
// failing status after saying so, and writes nothing: it never draws the
// start-up estimate in the file's place.
TEST_F(ToolsTest, RenderOfAFileThatHoldsNoEstimateEndsWithAFailingStatus) {
  if (!fs::exists(PELMAR_RENDER_TOOL)) GTEST_SKIP() << "pelmar_render is built with the window code";
  const std::string page = folder_.File("page");
  const struct {
    const char* what;
    const char* name;
    const char* bytes;
  } cases[] = {
      {"a plain text", "notes.txt", "Notes on the plan (phase 2), 50% done: not an estimate.\r\n"},
      {"an empty command file", "empty.cmd", ""},
      {"a command file of settings alone", "settings.cmd", "set auto off\r\nset auto on\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = folder_.File(c.name);
    test_support::WriteBytes(file, c.bytes);
    const test_support::ProgramRun run =
        test_support::RunProgram(PELMAR_RENDER_TOOL, {file, "135", "1", page}, folder_.File("err"));
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("pelmar_render: " + file + " holds no estimate\n"), std::string::npos) << run.err;
    for (const char* ending : {".txt", ".png", ".pdf"}) EXPECT_FALSE(fs::exists(page + ending)) << ending;
  }
}

// Each tool given a file of exactly the bound of a file (512 MiB) reads it
// whole and goes on with what it holds: the replay runs a command file's
// lines (up to its EXIT) and checks an estimate file (here refused for its
// checksums, status 1), the calibration reads the history lines, the
// render draws the page. One byte more is refused at once, naming the file
// and its size, with the status of a file the tool cannot read. Each file
// is the first bytes of its kind and then lines of at most 64 KiB (mostly
// holes). A test for each, so that the suite's shards share out the reads.
struct ToolAtTheBound {
  const char* name;
  const char* tool;
  const char* start;
  std::vector<std::string> (*arguments)(const std::string& file, const std::string& page);
  int taken;          // the status where it took the file
  const char* shown;  // what its output holds then
  int refused;        // the status of a file it cannot read
};

void PrintTo(const ToolAtTheBound& tool, std::ostream* out) { *out << tool.name; }

std::vector<std::string> FileAlone(const std::string& file, const std::string&) { return {file}; }

const ToolAtTheBound kToolsAtTheBound[] = {
    {"ReplayOfACommandFile", PELMAR_REPLAY_TOOL, "estcreate \"Bounded\"\r\nexit\r\n", FileAlone, 0,
     "OK   estcreate \"Bounded\"\n", 2},
    {"ReplayOfAnEstimateFile", PELMAR_REPLAY_TOOL, "998 estimate\r\n", FileAlone, 1, "OK   goto .c\n", 2},
    {"Calibrate", TORMET_CALIBRATE_TOOL, "1000 \"History\"\r\n",
     [](const std::string& file, const std::string&) { return std::vector<std::string>{"COCOMO_85", file, "2"}; }, 1,
     "Histories Used: 0\n", 2},
    {"Render", PELMAR_RENDER_TOOL, "estcreate \"Bounded\"\r\n",
     [](const std::string& file, const std::string& page) { return std::vector<std::string>{file, "135", "1", page}; },
     0, "pages 1 ", 1},
};

class ToolAtTheBoundTest : public ToolsTest, public ::testing::WithParamInterface<ToolAtTheBound> {};

TEST_P(ToolAtTheBoundTest, TakesAFileOfExactlyTheBoundAndRefusesOneByteMore) {
  const ToolAtTheBound& c = GetParam();
  if (!fs::exists(c.tool)) GTEST_SKIP() << "pelmar_render is built with the window code";
  const std::string file = folder_.File("edge.cmd");
  ASSERT_TRUE(test_support::WriteSparseLines(file, c.start, core::kFileBytes));
  for (const long long size : {core::kFileBytes, core::kFileBytes + 1}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    ASSERT_EQ(::truncate(file.c_str(), size), 0);
    const test_support::ProgramRun run =
        test_support::RunProgram(c.tool, c.arguments(file, folder_.File("page")), folder_.File("err"));
    const std::string said = run.out + run.err;
    if (size == core::kFileBytes) {
      EXPECT_EQ(run.status, c.taken) << said;
      EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
      for (const char* refusal : {"cannot open", "Can't open file.", "Out of memory"}) {
        EXPECT_EQ(said.find(refusal), std::string::npos) << said;
      }
    } else {
      EXPECT_EQ(run.status, c.refused) << said;
      EXPECT_NE(run.err.find("The file holds 536,870,913 bytes, more than a file may hold (512 MiB)"),
                std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
      EXPECT_EQ(run.out.find(c.shown), std::string::npos) << run.out;
    }
  }
  fs::remove(file);
}

INSTANTIATE_TEST_SUITE_P(EachTool, ToolAtTheBoundTest, ::testing::ValuesIn(kToolsAtTheBound),
                         [](const ::testing::TestParamInfo<ToolAtTheBound>& info) { return info.param.name; });

// pelmar_replay of an estimate file that cannot be opened or read, or that
// the program refuses, ends with a failing status after the message that
// says why: the status tells a script that nothing was replayed.
TEST_F(ToolsTest, ReplayOfAnEstimateThatIsNotReadEndsWithAFailingStatus) {
  const std::string estimate = (Folder("made") / "made.pmt").string();
  const FileCase made = {"the estimate saved", "made.cmd", {"estcreate \"Made\"", "dsi 12000"}, "", {}};
  Run(PELMAR_REPLAY_TOOL, {CommandFile(made, "made", {"save \"" + estimate + "\""})});
  const std::string bytes = test_support::ReadBytes(estimate);
  ASSERT_EQ(bytes.rfind("998", 0), 0u);
  std::string damaged = bytes;
  damaged.replace(damaged.find("\"Made\""), 6, "\"Mode\"");
  const std::string pipe = folder_.File("endless.pmt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string file;
    std::string bytes;  // written to the file, or fed over and over into the pipe
    int status;
    std::string said;
  } cases[] = {
      {"a missing estimate", folder_.File("missing.pmt"), "", 2,
       "pelmar_replay: cannot open " + folder_.File("missing.pmt") + ": No such file or directory\n"},
      {"an estimate whose checksums do not hold", folder_.File("damaged.pmt"), damaged, 1, "Checksum error"},
      {"a named pipe that gives estimate lines without end", pipe, bytes, 2,
       "Can't open file.  " + std::string(core::safewrite::kPipeTooLong)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<test_support::PipeFeeder> feeder;
    if (c.file == pipe) feeder.emplace(pipe, c.bytes, test_support::PipeFeeder::Then::kOnAndOn);
    else if (!c.bytes.empty()) test_support::WriteBytes(c.file, c.bytes);
    const test_support::ProgramRun run = test_support::RunProgram(PELMAR_REPLAY_TOOL, {c.file}, folder_.File("err"));
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("estcreate"), std::string::npos) << run.out;
  }
}

}  // namespace
