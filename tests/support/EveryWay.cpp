/*
 * Gives command lines or a saved estimate file to the program by several routes, and returns what
 * went wrong as text, empty when nothing did. Some routes run in this process and leave their
 * result in the core's state, where core::LastError is read after the command; the others start
 * pelmar_replay or the program itself, and are judged by exit status and captured output. The
 * folder a caller passes holds the files written for a run, under fixed names, so a later run in
 * the same folder overwrites them. The last functions edit or compare saved files as text, setting
 * aside what changes with the time of saving.
 */
#include "support/EveryWay.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileFormat.h"
#include "commands/EstimateFileReader.h"
#include "core/Clock.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "platform/VersionText.h"
#include "support/FileBytes.h"
#include "support/StartedProgram.h"
#include "support/TestPaths.h"

namespace test_support {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// An error code of -1 means no error, so 0 counts as a failure here.
std::string Failed(const std::string& what, int error) {
  return error == -1 ? std::string() : what + " failed with error " + std::to_string(error);
}

// Goes on after a line that fails, so the result names every failing line; the code is read right
// after each command, before the next one runs.
std::string Typed(const std::vector<std::string>& lines) {
  std::string failures;
  for (const std::string& line : lines) {
    commands::RealDoCommand(line);
    const std::string failure = Failed(line, core::LastError);
    if (!failure.empty()) failures += failure + "\n";
  }
  return failures;
}

// The program's run: its status, and what it printed when it went wrong.
std::string Ended(const char* what, const ProgramRun& run) {
  if (run.status == 0) return {};
  return std::string(what) + " ended with status " + std::to_string(run.status) + "\n" + run.out + run.err;
}

// pelmar_replay on a file: every line it echoes must have run. Where one did
// not, the boxes it wrote to its error output follow.
std::string Replayed(const std::string& file, const std::string& folder) {
  const ProgramRun run = RunProgram(PELMAR_REPLAY_TOOL, {file}, folder + "/replay.err");
  std::string failures = Ended("pelmar_replay", run);
  std::istringstream echo(run.out);
  for (std::string line; std::getline(echo, line);) {
    if (line.rfind("OK ", 0) != 0) failures += "pelmar_replay: " + line + "\n";
  }
  // Ended has already added the error output when the status was not 0; this adds it for a run
  // that ended normally but refused a line.
  if (!failures.empty() && run.status == 0) failures += run.err;
  return failures;
}

std::string OnTheProgram(const std::string& file, const std::string& folder) {
  const std::string home = folder + "/home";
  std::filesystem::create_directories(home);
  // The folder also serves as XDG_RUNTIME_DIR, which must be open to its owner alone.
  std::filesystem::permissions(home, std::filesystem::perms::owner_all);
  return Ended("Pelmar", RunProgramOnFile(file, home));
}

// Every reading gives the same moment, but only in this process: a program started with execv does
// not inherit the clock.
void FixClock() { core::SetClock([] { return core::LocalTime{2024, 3, 5, 14, 7, 9, 0}; }); }

// A program of this process, freshly started as the suites start one.
void Restart() {
  ResetProgramState();
  FixClock();
  GiveProgramVersion();
}

// Runs in the forked child and does not return: execv replaces the process, or _exit ends it with
// 127 without running the exit handlers inherited from the parent. All settings and output go into
// `home`.
void Execute(const std::string& program, const std::vector<std::string>& arguments, const std::string& home) {
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The duplicated descriptors stay open across execv, so the program's output lands in the two
  // files that RunProgramOnFile reads afterwards.
  for (int fd : {1, 2}) {
    const std::string name = home + (fd == 1 ? "/stdout" : "/stderr");
    const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) ::dup2(out, fd);
  }
  // The array borrows the strings' own storage and must end in a null pointer; execv does not
  // change the texts, whatever the casts suggest.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// The first error box the program wrote to its standard error ("" when
// none): on a screen nobody can answer, a box goes there.
std::string ErrorBox(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("[Error]", 0) == 0) return line;
  }
  return {};
}

// The child's exit status, -1 when it was killed or did not exit normally.
// It is killed after `seconds`, or at once when its standard error (the file
// `errFile`) shows an error box: a refused line ends the reading of the file,
// and the program then waits for a user who never comes.
int WaitFor(pid_t pid, int seconds, const std::string& errFile, bool& refused) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  refused = false;
  // With WNOHANG, waitpid gives 0 while the child still runs, so each turn of the loop reads the
  // error file again and checks the deadline. After a kill the second, blocking wait collects the
  // child, so no zombie stays behind.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    refused = !ErrorBox(ReadBytes(errFile)).empty();
    if (refused || std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of the file that pelmar_replay refuses, with their codes: the
// lines that stopped the program.
std::string RefusedByTheReplay(const std::string& file, const std::string& home) {
  if (std::string(PELMAR_REPLAY_TOOL).empty()) return "(pelmar_replay not built)\n";
  const ProgramRun replay = RunProgram(PELMAR_REPLAY_TOOL, {file}, home + "/replay.err");
  std::string refused;
  std::istringstream echo(replay.out);
  for (std::string line; std::getline(echo, line);) {
    if (line.rfind("OK ", 0) != 0) refused += line + "\n";
  }
  return refused;
}

// Takes exactly the last eight characters of a line; the caller checks the length. "14:07:09" and
// "14.07.09" pass, "14:07.09" does not, as both separators must be the same. The digits' range is
// not checked.
bool IsClock(const std::string& tail) {
  for (size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!std::isdigit(static_cast<unsigned char>(tail[i]))) return false;
  }
  return tail[2] == tail[5] && !std::isdigit(static_cast<unsigned char>(tail[2])) && tail[2] != ' ';
}

// The lines a saved file's comparison leaves out: the date line and the two
// checksums over it.
bool Dated(size_t index, const std::string& line) {
  // The index counts from 0, so 1 is the file's second line.
  return index == 1 || line.rfind("913 ", 0) == 0 || line.rfind("914 ", 0) == 0;
}

}  // namespace

// Sets a hook in this process only; Restart sets it again after its reset.
void GiveProgramVersion() {
  core::hooks().GetFileVersionText = [] { return platform::FamilyVersionText(platform::kProgramFileVersion); };
}

const char* WayName(Way way) {
  switch (way) {
    case Way::Typed: return "typed";
    case Way::Read: return "READ";
    case Way::NamedAtStart: return "the program started on the file";
    default: return "pelmar_replay";
  }
}

const char* OpenWayName(OpenWay way) {
  switch (way) {
    case OpenWay::Opened: return "opened";
    case OpenWay::NamedAtStart: return "named at start";
    default: return "pelmar_replay";
  }
}

// Every line ends in CR LF, the last one too; no lines give an empty file.
void WriteCommandFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteBytes(path, bytes);
}

// Each call returns the same vector, which GiveLines relies on when it takes begin() and end()
// from two separate calls.
const std::vector<std::string>& EndingLines() {
  static const std::vector<std::string> lines = {"estskip", "dbskip", "exit"};
  return lines;
}

// Typed and Read change the estimate in this process; the other two ways work in a process of
// their own and leave the core here as it was. Typed reports line by line, Read only the error
// code left once the whole file has been read.
std::string GiveLines(Way way, const std::vector<std::string>& lines, const std::string& folder) {
  GiveProgramVersion();
  if (way == Way::Typed) return Typed(lines);
  const std::string file = folder + "/given.cmd";
  if (way == Way::Read) {
    WriteCommandFile(file, lines);
    commands::RealDoCommand("read " + Quoted(file));
    return Failed("READ", core::LastError);
  }
  if (way == Way::Replay) {
    WriteCommandFile(file, lines);
    return Replayed(file, folder);
  }
  // The program reads no further than "set auto on".
  std::vector<std::string> ended = lines;
  // The ending lines go before the first "set auto on", or at the end when there is none: {"dsi
  // 9000", "set auto on"} becomes dsi, estskip, dbskip, exit, set auto on.
  ended.insert(std::find(ended.begin(), ended.end(), commands::kSetAutoOn), EndingLines().begin(),
               EndingLines().end());
  WriteCommandFile(file, ended);
  return OnTheProgram(file, folder);
}

// Starts the real program in a child process and waits up to `seconds` for it. When the fork
// fails, the run is returned as it was constructed.
ProgramRun RunProgramOnFile(const std::string& file, const std::string& home, int seconds) {
  ProgramRun run;
  // The error output of an earlier run in the same folder is no box of this one.
  std::error_code ignored;
  // Done before the fork, because WaitFor may look at the file before the child has opened and
  // emptied it. A file that is not there is no failure.
  std::filesystem::remove(home + "/stderr", ignored);
  const pid_t pid = ::fork();
  if (pid == 0) Execute(PELMAR_PROGRAM, {file}, home);
  if (pid < 0) return run;
  bool refused = false;
  run.status = WaitFor(pid, seconds, home + "/stderr", refused);
  run.out = ReadBytes(home + "/stdout");
  run.err = ReadBytes(home + "/stderr");
  // A run stopped by the deadline also has status -1, but gets no such text.
  if (refused) {
    run.err += "Pelmar was stopped at its first error box (" + ErrorBox(run.err) + "); pelmar_replay refuses, of " +
               file + ":\n" + RefusedByTheReplay(file, home);
  }
  return run;
}

// Plays the start within this process, unlike Way::NamedAtStart, which runs the program itself.
// The arguments are set before the initialization and the file is run after it; the outcome stays
// in core::LastError for the caller.
void StartProgramOn(const std::string& file) {
  Restart();
  core::SetProgramArguments({file});
  core::InitializeProgram();
  commands::RealDoCommand("goto .c");
  core::RunCommandLineFile();
}

// Opened types the `after` lines once the file has been read without error. The other ways write
// them into a copy, before its "set auto on", and leave the given file untouched.
std::string OpenSaved(OpenWay way, const std::string& file, const std::vector<std::string>& after,
                      const std::string& folder) {
  if (way == OpenWay::Opened) {
    Restart();
    core::InitializeProgram();
    commands::RealDoCommand("goto .c");
    commands::ReadTextEstimateFile(file);
    const std::string failure = Failed("reading " + file, core::LastError);
    return failure.empty() ? Typed(after) : failure;
  }
  const std::string copy = folder + "/given.pmt";
  WriteBytes(copy, WithLinesBeforeAutoOn(ReadBytes(file), after));
  if (way == OpenWay::Replay) return Replayed(copy, folder);
  StartProgramOn(copy);
  return Failed("starting on " + copy, core::LastError);
}

std::string WithLinesBeforeAutoOn(const std::string& bytes, const std::vector<std::string>& lines) {
  std::vector<std::string> all = CrLfLines(bytes);
  auto autoOn = std::find(all.begin(), all.end(), commands::kSetAutoOn);
  // Without that line there is no place to insert, and the text comes back unchanged.
  if (autoOn == all.end()) return bytes;
  // The insertion may move the vector's storage, so the iterator is taken anew from its result.
  // With "set auto on" at index 5 and two lines inserted, insert gives 5 and the sum is 7, where
  // "set auto on" now stands.
  autoOn = all.insert(autoOn, lines.begin(), lines.end()) + static_cast<long>(lines.size());
  const std::vector<std::string> counted(all.begin(), autoOn + 1);
  // The trailer is measured over everything up to and including "set auto on" and then written
  // over the lines that follow. The copy does not lengthen the vector, so the file must already
  // have a trailer at least as long.
  std::vector<std::string> trailer = commands::EstimateTrailerLines(commands::MeasureEstimateText(counted));
  std::copy(trailer.begin(), trailer.end(), autoOn + 1);
  std::string out;
  for (const std::string& line : all) out += line + "\r\n";
  return out;
}

std::string WithoutClock(const std::string& text) {
  std::string out;
  for (std::string line : CrLfLines(text)) {
    if (line.size() >= 8 && IsClock(line.substr(line.size() - 8))) {
      // Only digits are replaced, so a line ending in "14:07:09" ends in "--:--:--" and a change
      // in the separators still shows.
      for (size_t i = line.size() - 8; i < line.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(line[i]))) line[i] = '-';
      }
    }
    out += line + "\r\n";
  }
  return out;
}

std::string SavedFilesDiffer(const std::string& a, const std::string& b) {
  const std::vector<std::string> left = CrLfLines(a);
  const std::vector<std::string> right = CrLfLines(b);
  std::string differences;
  // Lines are compared by position, so one line inserted in the middle can make all later ones
  // differ. Whether a pair is left out depends on the left line alone.
  for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
    if (left[i] != right[i] && !Dated(i, left[i])) {
      differences += "line " + std::to_string(i + 1) + ": \"" + left[i] + "\" / \"" + right[i] + "\"\n";
    }
  }
  // The surplus lines of the longer file are not quoted; only the two counts tell of them.
  if (left.size() != right.size()) {
    differences += std::to_string(left.size()) + " lines / " + std::to_string(right.size()) + " lines\n";
  }
  return differences;
}

}  // namespace test_support
