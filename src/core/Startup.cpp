/*
 * Brings the program up, deals with a file named on the command line, and shuts the program down.
 * SetProgramArguments comes first; InitializeProgram then sets up models, defaults, tables and
 * preferences before ParseCommandLine looks at the file. A text estimate or command file is only
 * noted in pendingKind and pendingPath, and RunCommandLineFile runs it later. QuitProgram and the
 * fatal stops end in SaveAndTerminate, which writes the preferences only if preferencesRead is
 * set.
 */
#include "core/Startup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "commands/EstimateFileReader.h"
#include "commands/FileState.h"
#include "commands/KeywordTable.h"
#include "commands/ReportCommands.h"
#include "commands/Tokenizer.h"
#include "core/Calculate.h"
#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/Globals.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/ScheduleTradeoff.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "models/BuiltinModels.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/ModelFileReader.h"
#include "models/Catalogue.h"
#include "models/ModelCommands.h"

namespace core {

namespace {

enum class PendingFile { None, TextEstimate, CommandFile };

std::vector<std::string> programArguments;
bool commandLineFileGiven = false;
bool preferencesRead = false;
PendingFile pendingKind = PendingFile::None;
bool startFileLookedAt = false;
std::string pendingPath;
std::function<void(int)> terminator;
bool startupFileRunning = false;

void Log(const std::string& text) {
  if (DebugEnabled) DebugLog(text);
}

void StopWhenShort(bool allocated) {
  if (!allocated) FatalStop(3);
}

// Codes without a text, 0 among them, give an empty string, for which FatalStop shows no dialog.
std::string FatalStopMessage(int code) {
  const std::string product = ProductName();
  switch (code) {
    case 1: return "Usage: " + product + " [estimate-filename]" + " --or-- " + product + " [commands-filename]";
    case 2: return "Memory Allocation Error.";
    case 3: return "Insufficient memory to run " + product;
    case 4: return "Missing database " + product;
    default: return {};
  }
}

// The tail is cut by length before SameName ignores case and trailing blanks: "RUN.CMD" ends with
// ".cmd", but "run.cmd" plus a blank does not, because its last four characters are "cmd" and the
// blank.
bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  if (ending.empty() || text.size() < ending.size()) return false;
  return SameName(text.substr(text.size() - ending.size()), ending);
}

// Argv is filled from index 1. Argc counts the arguments given, capped at 0x7FFF to fit int16_t,
// and can exceed the entries stored, so a reader of Argv must bound its index by kMaxArguments
// too.
void StoreCommandLineArgs() {
  commands::Argc = static_cast<int16_t>(std::min<size_t>(programArguments.size(), 0x7FFF));
  size_t stored = std::min<size_t>(programArguments.size(), commands::kMaxArguments);
  for (size_t i = 0; i < stored; ++i) commands::Argv[i + 1] = DiskFileName(programArguments[i]);
}

void LogCommandLine() {
  if (!DebugEnabled) return;
  DebugLog(ProductName() + " Command Line ArgCount is " + std::to_string(commands::Argc));
  int stored = std::min<int>(commands::Argc, commands::kMaxArguments);
  for (int i = 1; i <= stored; ++i) DebugLog("   " + commands::Argv[i]);
}

// What a single command-line file is, by its first characters: a text estimate
// file is loaded into the pending lines now and run after start-up, an older
// binary one goes to LOAD at once, a file with the command-file extension is
// run as READ runs it after start-up, and anything else is ignored.
void ActOnCommandLineFile(const std::string& name) {
  RecoverInterruptedWrite(name);
  if (TellWhyUnreadable(name) || !commands::OpensForReading(name)) return;
  UserFileStream file(name, OpenFor::kFirstBytes);
  if (!file) {
    CantOpenFileError(name, file.CantOpenCause());
    return;
  }
  std::error_code error;
  auto size = std::filesystem::file_size(name, error);
  // On failure file_size returns the largest value of its type; 0 replaces it and still counts as
  // different from 22344 below.
  if (error) size = 0;
  // Twelve characters are exactly the length of ".PELMAR 6.00"; the text kinds need just the first
  // three.
  std::string first = ReadFileChars(file, 12);
  file.close();
  Log("ParseCommandLine() found \"" + first + "\", FileSize() = " + std::to_string(size));
  std::string kind = first.substr(0, 3);
  if (kind == "998" || kind == "997") {
    modelfiles::SetEstimateFileMode();
    // A failed load leaves nothing pending, so RunCommandLineFile then has nothing to run.
    if (commands::LoadEstimateIntoMemo(name)) {
      pendingKind = PendingFile::TextEstimate;
      pendingPath = name;
    }
  } else if ((first == ".PELMAR 6.00" && size != 22344) || first == ".PELMAR 7.00") {
    commands::LoadCommand();
  } else if (EndsWithNoCase(name, CommandFileExtension)) {
    pendingKind = PendingFile::CommandFile;
    pendingPath = name;
  }
}

}  // namespace

void SetProgramArguments(std::vector<std::string> arguments) { programArguments = std::move(arguments); }

void InitializeProgram() {
  IgnoreFileSizeSignal();
  InstallFatalStop([](int code) { FatalStop(code); });
  ResetEstimateModule();
  tradeoff::ResetTradeoff();
  models::ResetModelCatalogue();
  modelfiles::InstallModelFileLoader();
  InitComponentDefaultTables();
  StopWhenShort(models::BuildBuiltInModels());
  for (models::ModelRecord* m = models::ModelList; m != nullptr; m = m->Next) {
    hooks().BuildDriverHelpTexts(*m);
  }
  InitializeDefaults();
  BuildMessageTables();
  hooks().SetDriverGridPositions();
  hooks().InitLegacyReportTexts();
  hooks().InitBreakageReportRule();
  hooks().InitComponentDataReportTables();
  commands::BuildKeywordTable();
  commands::InitFileCommands();
  models::SetTeamKeywordAdjuster(commands::AdjustTeamKeyword);
  hooks().ReadPreferences(std::string());
  // Set before ParseCommandLine, whose usage stop therefore saves the preferences just read. A
  // stop before this point, such as the one for memory, writes none and leaves the stored ones
  // alone.
  preferencesRead = true;
  commands::AdjustTeamKeyword();
  commandLineFileGiven = ParseCommandLine();
  if (!models::ChooseStartupDefaults()) FatalStop(4);
  if (curest != nullptr) {
    bool failed = false;
    CalculateEstimate(failed);
  }
}

// Must run before ParseCommandLine, which recognises a command file by comparing its name with
// CommandFileExtension.
void InitializeDefaults() {
  ReportFileExtension = ".rep";
  CommandFileExtension = ".cmd";
  HistoryFileExtension = ".hst";
  EstSkipFlag = false;
  SkipRememberModels = false;
  commands::ReadingEstimateFile = false;
  commands::EstimateFileType = 0;
  commands::ImportingUSCFile = false;
  commands::InitLegacyPrintSettings();
  CalculationStatusThreshold = 1;
  ConstrainProjectSelection[0] = 7;
  ConstrainProjectSelection[1] = 7;
}

// True means that one argument was given, not that its file could be read or was of a known kind.
// FatalStop does not return, so past the two checks Argc is exactly 1.
bool ParseCommandLine() {
  pendingKind = PendingFile::None;
  pendingPath.clear();
  StoreCommandLineArgs();
  LogCommandLine();
  if (commands::Argc == 0) return false;
  if (commands::Argc > 1) FatalStop(1);
  std::string name = commands::Argv[1];
  // Set before the file is acted on, since LoadCommand is called there without a name.
  commands::SetFileNameArgument(name);
  // The destructor clears the flag however this function is left, by an exception too.
  struct LookedAt {
    LookedAt() { startFileLookedAt = true; }
    ~LookedAt() { startFileLookedAt = false; }
  } const looking;
  ActOnCommandLineFile(name);
  return true;
}

bool CommandLineFileGiven() { return commandLineFileGiven; }

std::string DiskFileName(const std::string& path) {
  // The file system keeps names as they are spelled: the name found is the name given.
  return path;
}

// Both pending values are taken and cleared before the file runs, so a second call, or one made
// while the file runs, finds nothing to do.
void RunCommandLineFile() {
  PendingFile kind = std::exchange(pendingKind, PendingFile::None);
  std::string path = std::exchange(pendingPath, std::string());
  const StartupFileScope running;
  if (kind == PendingFile::CommandFile) commands::ReadTextCommandFile(path);
  // The lines were loaded at start-up; a read since then has replaced them and
  // left the reading flag off.
  if (kind == PendingFile::TextEstimate && commands::ReadingEstimateFile) commands::ReadMemoOfCommands(path);
}

void RunStartupEstimate(const std::string& path) {
  const StartupFileScope running;
  commands::ReadMemoOfCommands(path);
}

bool StartupFileRunning() { return startupFileRunning; }

bool StartFileLookedAt() { return startFileLookedAt; }

StartupFileScope::StartupFileScope() { startupFileRunning = true; }
StartupFileScope::~StartupFileScope() { startupFileRunning = false; }

void FatalStop(int code) {
  std::string message = FatalStopMessage(code);
  if (!message.empty()) MsgDlg(message, platform::DialogType::Error, platform::mbOK);
  SaveAndTerminate(code == 0 ? 0 : 1);
}

void SaveAndTerminate(int status) {
  // Preferences not read in this run would be overwritten with defaults.
  if (preferencesRead) hooks().WritePreferences(std::string());
  DebugEnabled = false;
  Exiting = true;
  // A routine set by SetProgramTerminator gets the first chance to end the process; without one,
  // std::exit does it with the same status.
  if (terminator) terminator(status);
  std::exit(status);
}

// Reading a file is stopped even if the user then cancels. EstSkipFlag suppresses the question
// about modified estimates and SkipRememberModels the one about models; a refusal at the first
// returns before the second is asked.
void QuitProgram() {
  if (commands::ReadingEstimateFile) {
    commands::ReadingEstimateFile = false;
    commands::EstimateFileType = 0;
  }
  if (!EstSkipFlag) {
    bool modified = false;
    for (EstimateRecord* e = EstimateList; e != nullptr; e = e->next) modified = modified || e->modified;
    if (modified && !GetPermission(6)) return;
  }
  if (!SkipRememberModels) hooks().AskRememberModels();
  FatalStop(0);
}

// An empty routine brings back the plain std::exit.
void SetProgramTerminator(std::function<void(int status)> routine) { terminator = std::move(routine); }

bool PreferencesWereRead() { return preferencesRead; }

void ResetStartup() {
  programArguments.clear();
  commandLineFileGiven = false;
  preferencesRead = false;
  pendingKind = PendingFile::None;
  pendingPath.clear();
  terminator = nullptr;
  startupFileRunning = false;
}

}  // namespace core
