#pragma once
// How the estimation program comes up and goes down: the program
// initialisation in its fixed order, the command line, the fatal stop and the
// EXIT/QUIT command. Computing code: the windows take part through the hooks.
#include <functional>
#include <string>
#include <vector>

namespace core {

// Characters the input fields and the comment commands react to.
inline constexpr char kControlC = 3;
inline constexpr char kEscapeKey = 27;
inline constexpr char kEnterKey = 13;
inline constexpr char kDeleteKey = 127;

// The program's command-line arguments (without the program name). The main
// routine gives them before InitializeProgram.
void SetProgramArguments(std::vector<std::string> arguments);

// Called once at start-up; a fatal stop when memory runs out or a default
// model is missing.
void InitializeProgram();
void InitializeDefaults();

// Reads the command line into Argv/Argc and acts on a single file argument;
// two or more arguments stop the program with the usage message. True when
// exactly one argument named a file.
bool ParseCommandLine();
bool CommandLineFileGiven();
// The path with its file-name part as the file system stores it; the whole
// path unchanged when no such file exists.
std::string DiskFileName(const std::string& path);

// Runs the file that the command line named for reading once the windows
// exist: a command file as READ runs it, a text estimate file (which
// ParseCommandLine loaded into the estimate-file reader's pending lines)
// through the estimate-file reader. Nothing when there is none.
void RunCommandLineFile();
// Runs the text estimate that the LoadEstimate preference named, which the
// main window loaded into the pending lines at start.
void RunStartupEstimate(const std::string& path);
// True while the file named at start runs: the first estimate it makes
// replaces the untouched start-up placeholder "Estimate1" at once.
bool StartupFileRunning();
// While the file named at start is looked at, as the program starts and
// before its main window is laid out.
bool StartFileLookedAt();
// Marks the file named at start as running for as long as it lives; the
// tools that run a file as the program runs it hold one too.
class StartupFileScope {
 public:
  StartupFileScope();
  ~StartupFileScope();
  StartupFileScope(const StartupFileScope&) = delete;
  StartupFileScope& operator=(const StartupFileScope&) = delete;
};

// Shows the stop's message (code 1 usage, 2 and 3 memory, 4 missing model; 0
// none), saves the preferences when they were read in this run, and ends the
// process: status 0 for code 0, else 1. Never returns.
[[noreturn]] void FatalStop(int code);
[[noreturn]] void SaveAndTerminate(int status);
// EXIT and QUIT: stop reading a file, ask about unsaved estimates and models
// to remember, then FatalStop(0). Returns only when the user cancels.
void QuitProgram();

// What ends the process once the preferences are saved; the window code may
// replace it (it must not return either). The default exits with the status.
void SetProgramTerminator(std::function<void(int status)> terminator);

// Tests: back to the state before start-up.
void ResetStartup();
// True once the preferences have been read in this run.
bool PreferencesWereRead();

}  // namespace core
