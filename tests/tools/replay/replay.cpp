// Replays a file as the program runs the file named at its start: the
// program comes up with its start-up estimate ("Estimate1", which the first
// estimate the file makes replaces while it is untouched) and the version text
// it writes into estimate files, and the file's lines run with the rules of a
// file being read (a model selected by the file brings its own calculation
// model, an estimate the file makes again replaces the one loaded) without
// refreshing the windows in between.
//
// An estimate file ("998" or "997") is read exactly as the program reads it:
// checked, then its lines up to "set auto on", until one fails. In a command
// file, unlike the program's reader, the replay goes on after a failed line
// and after "set auto on", so that every line's code shows.
//
// For every line the command window would echo it prints its code ("OK" or
// the error number in three columns), two blanks and the line. Blank lines
// echo nothing. Message boxes go to stderr. An EXIT line ends the run with
// the program's status.
//
// A file that cannot be opened or read ends the run with status 2, told as
// "cannot open" whether the look at its first bytes or the read of the
// whole file refused it (a line longer than a line may be among them), and
// an estimate file the program refuses (one it cannot read whole, one whose
// checksums or lines it does not take) with status 1, each after the
// message that says why. A file that finds no memory left for it ends the
// run with status 2 after the program's own message (error 37).
//
// With --memory-limit, the run holds at most that many MiB more than it
// held as it started, and writes no file larger: a test's bound, so that a
// run that would take more fails where it asks rather than take the
// machine's memory.
//
//   pelmar_replay [--memory-limit MIB] FILE
#include <iostream>
#include <new>
#include <string>

#include "commands/CommandQueue.h"
#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
#include "core/Startup.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "modelfiles/CountedWriter.h"
#include "platform/VersionText.h"
#include "support/MemoryLimit.h"

namespace {

void PrintEcho(const commands::CommandEcho& echo) {
  std::string code = echo.codes.back();
  code.resize(3, ' ');
  std::cout << code << "  " << echo.commands.back() << std::endl;
}

// The program as its main window brings it up: the version text it writes,
// then the start-up estimate.
void StartAsTheProgram() {
  core::SetProgramArguments({});
  core::hooks().GetFileVersionText = [] { return platform::FamilyVersionText(platform::kProgramFileVersion); };
  core::InitializeProgram();
  commands::RealDoCommand("goto .c");
}

// The status of the run: 2 where the file could not be read, 1 where the
// program refused it, else 0.
int ReplayEstimateFile(const std::string& path) {
  commands::SetCommandEchoListener([] { PrintEcho(commands::LastCommands()); });
  modelfiles::SetEstimateFileMode();
  if (!commands::LoadEstimateIntoMemo(path)) return 2;
  core::RunStartupEstimate(path);
  return core::LastErrorCode() == -1 ? 0 : 1;
}

// Every line of a command file, each echoed on its own (the lines of a file
// it reads are not). The file counts as being read, as the program's reader
// counts it: a READ among its lines nests inside it.
void RunCommandLines(const std::string& path, commands::LineQueue& lines) {
  const core::StartupFileScope running;
  const commands::FileBeingRead reading(path);
  modelfiles::ClearEstimateFileMode();
  while (!lines.empty()) {
    const std::string line = lines.front();
    lines.pop_front();
    long long before = commands::LastCommands().echoed;
    commands::ReadingEstimateFile = true;
    commands::EstimateFileType = 0;
    commands::RealDoCommand(line);
    if (commands::LastCommands().echoed != before) PrintEcho(commands::LastCommands());
  }
}

// A command file is read whole first, as the program's reader reads it,
// its lines no longer than a line may be; 2 when it is not, else 0.
int ReplayCommandFile(const std::string& path) {
  core::FileRead read;
  try {
    if (!core::ReadBesideWriters(path, read, {}, core::kLineBytes)) {
      std::cerr << "pelmar_replay: cannot open " << path << ": " << read.failure << "\n";
      return 2;
    }
  } catch (const std::bad_alloc&) {
    core::OutOfMemoryError(path);
    return 2;
  }
  commands::LineQueue lines;
  lines.Take(std::move(read.bytes));
  RunCommandLines(path, lines);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool limited = argc == 4 && std::string(argv[1]) == "--memory-limit";
  if (argc != 2 && !limited) {
    std::cerr << "usage: pelmar_replay [--memory-limit MIB] FILE\n";
    return 2;
  }
  if (limited && !test_support::LimitMemory(std::stoull(argv[2]) << 20)) {
    std::cerr << "pelmar_replay: the memory limit could not be set\n";
    return 2;
  }
  const std::string file = argv[argc - 1];
  // The look at a named pipe's first bytes serves the read that follows.
  const core::PipeLooksKept looks;
  core::UserFileStream start(file, core::OpenFor::kFirstBytes);
  if (!start) {
    std::cerr << "pelmar_replay: cannot open " << file << ": " << start.failure() << "\n";
    return 2;
  }
  const std::string kind = core::ReadFileChars(start, 3);
  start.close();
  StartAsTheProgram();
  if (kind == "998" || kind == "997") return ReplayEstimateFile(file);
  return ReplayCommandFile(file);
}
