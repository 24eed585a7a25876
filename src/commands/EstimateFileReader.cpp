#include "commands/EstimateFileReader.h"

#include <unistd.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "commands/CommandQueue.h"
#include "commands/EstimateScript.h"
#include "commands/FileState.h"
#include "commands/OlderEstimateFiles.h"
#include "commands/Tokenizer.h"
#include "core/DebugLog.h"
#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/FileSearch.h"
#include "core/Hooks.h"
#include "core/InheritedSettings.h"
#include "core/LongWork.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/ReadBound.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/TextLines.h"
#include "core/UiState.h"
#include "core/Utf8.h"
#include "core/Utilities.h"
#include "models/Catalogue.h"
#include "models/ModelCommands.h"
#include "modelfiles/CountedWriter.h"

namespace commands {

LineQueue PendingLines;
std::string LastFoundFileName;

namespace {

// Reads may nest (a READ line inside a file); this deep and no deeper.
constexpr int kMaxReadDepth = 16;
constexpr int kFormatError = 32;
constexpr int kChecksumError = 26;
constexpr int kLoadAborted = 67;
constexpr int kModelNotFound = 65;

int readDepth = 0;
// The files whose lines are running, outer ones first.
std::vector<std::string> runningFiles;

// What the running reads (outer ones first) found in memory when their lines
// began: an estimate that a read deletes (ESTCREATE of a loaded name) leaves
// these lists, so that a later estimate at the same address is not taken for
// it.
struct ReadSnapshot {
  std::vector<core::EstimateRecord*> before;
  core::EstimateRecord* remembered = nullptr;
};
std::vector<ReadSnapshot*> runningSnapshots;

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

bool StartsWith(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// The text after the prefix, without the line's last character.
std::string Enclosed(const std::string& line, size_t prefixLength) {
  if (line.size() <= prefixLength) return {};
  return line.substr(prefixLength, line.size() - prefixLength - 1);
}

// Whether the lines of an estimate file prove whole: its trailer's counts
// and checksums agree with its lines (as the read of its lines checks).
bool EstimateTextWhole(std::string_view bytes) {
  const core::TextLines lines(core::WithoutByteOrderMark(bytes));
  return VerifyEstimateTrailer(lines.After(kHeaderLineCount), MeasureEstimateText(lines));
}

std::string FirstFreeEstimateName() {
  for (int n = 1;; ++n) {
    std::string name = "Estimate" + std::to_string(n);
    if (core::FindEstimate(name) == nullptr) return name;
  }
}

std::vector<core::EstimateRecord*> EstimatesInMemory() {
  std::vector<core::EstimateRecord*> estimates;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) estimates.push_back(e);
  return estimates;
}

bool Contains(const std::vector<core::EstimateRecord*>& estimates, const core::EstimateRecord* e) {
  return std::find(estimates.begin(), estimates.end(), e) != estimates.end();
}

void SetReading(bool reading) { ReadingEstimateFile = reading; }

void SetHeaderType(int16_t type) {
  EstimateFileType = type;
}

bool Refuse(int code) {
  core::Error(code);
  return false;
}

// ---- The model line ---------------------------------------------------------

std::string ModelShortName(const models::ModelRecord& model) {
  return core::TrimTrailing(std::string_view(model.ShortName.data(), model.ShortName.size()));
}

// The default model of the file's family, or the current estimate's model.
models::ModelRecord* ReplacementModel() {
  if (EstimateFileType == kCosysmoFileType) return models::EnsureDefaultCOSYSMODatabase();
  if (EstimateFileType == kCocomoFileType) return models::EnsureDefaultCOCOMODatabase();
  return core::curest != nullptr ? core::curest->model : nullptr;
}

void ShowReplacementMessage(const std::string& requested, const std::string& replacement) {
  std::string text;
  if (!core::SameName(requested, replacement)) {
    text = "The required model, \"" + requested + "\" isn't in memory.\nThe default model will be used instead:\n\n    \"" +
           replacement + "\".";
  } else {
    text = "Using default model: \"" + replacement + "\".";
  }
  core::MsgDlg(text, platform::DialogType::Information, platform::mbOK);
}

bool CheckModelSelect() {
  std::string name = Enclosed(PendingLines[1], 10);
  if (models::FindModelByName(name) != nullptr) return true;
  models::ModelRecord* replacement = ReplacementModel();
  if (replacement == nullptr) return Refuse(kModelNotFound);
  std::string shortName = ModelShortName(*replacement);
  PendingLines[1] = "dbselect " + QuotedWhole(shortName);
  ShowReplacementMessage(name, shortName);
  return true;
}

// A model file that is missing: browse for another, take the default, or
// stop. Stopping is the user's choice and reports no error.
bool CheckModelLoad() {
  std::string name = Enclosed(PendingLines[1], 8);
  if (core::FileExistsByName(name)) return true;
  std::string text = "The required model, \"" + name + "\" couldn't be opened.\n\n" +
                     "    1) Click Browse to search for a Model file\n" +
                     "    2) Click Default to use the Default Model\n" +
                     "    3) Click Cancel to cancel loading the estimate file\n\n\n";
  int16_t answer = core::CustomDlg(text, platform::DialogType::Warning, "Browse", "Default", "Cancel");
  if (answer == 1) {
    std::string chosen = core::TrimTrailing(core::hooks().OpenModelDialog());
    if (chosen.empty()) return false;
    PendingLines[1] = "dbload " + QuotedWhole(chosen);
    return true;
  }
  if (answer != 2) return false;
  models::ModelRecord* replacement = ReplacementModel();
  if (replacement == nullptr) return Refuse(kModelNotFound);
  PendingLines[1] = "dbselect " + QuotedWhole(ModelShortName(*replacement));
  return true;
}

// ---- Running the lines ------------------------------------------------------

// Runs the pending lines until one fails or "set auto on" has run, or a
// command (an EXIT that was cancelled) ended the reading; true when "set auto
// on" ran.
bool RunPendingLines() {
  // Only the lines change the tree while they run: the breakage a line
  // resolves serves the next ones.
  const core::KeptBreakageScope keptBreakage;
  core::LongWork work(PendingLines.PendingBytes() >= core::kLongWorkBytes);
  bool autoOnRun = false;
  while (!PendingLines.empty() && core::LastError == -1 && !autoOnRun && ReadingEstimateFile) {
    work.Step();
    std::string line = PendingLines.front();
    autoOnRun = line == kSetAutoOn;
    RealDoCommand(line);
    if (!PendingLines.empty()) PendingLines.pop_front();
  }
  return autoOnRun;
}

void LogLoopEnd() {
  if (PendingLines.empty()) {
    Log("ReadMemoOfCommands() loop got EOF");
  } else if (core::LastError == -1) {
    Log("ReadMemoOfCommands() loop got footerfound");
  } else {
    Log("ReadMemoOfCommands() loop got error " + core::FormatInt(core::LastError, 3));
  }
}

// A failed estimate file leaves no estimate of its own behind: every estimate
// it created goes again, and the estimate that was current before is current
// again.
void DropEstimatesCreatedSince(const std::vector<core::EstimateRecord*>& before,
                               core::EstimateRecord* remembered) {
  bool dropped = false;
  for (core::EstimateRecord* e : EstimatesInMemory()) {
    if (Contains(before, e)) continue;
    core::DeleteEstimate(e);
    dropped = true;
  }
  if (!dropped) return;
  if (Contains(EstimatesInMemory(), remembered)) core::curest = remembered;
  core::EnsureEstimate();
  core::AutoCalcOn();
}

// Takes the snapshot's place in the list of running reads while it lives.
class SnapshotInUse {
 public:
  explicit SnapshotInUse(ReadSnapshot& snapshot) { runningSnapshots.push_back(&snapshot); }
  ~SnapshotInUse() { runningSnapshots.pop_back(); }
  SnapshotInUse(const SnapshotInUse&) = delete;
  SnapshotInUse& operator=(const SnapshotInUse&) = delete;
};

void RunCheckedLines(const std::string& fileName, bool estimateFile) {
  core::hooks().SavePhasing();
  ReadSnapshot snapshot{EstimatesInMemory(), core::curest};
  SnapshotInUse inUse(snapshot);
  bool autoOnRun = false;
  try {
    autoOnRun = RunPendingLines();
  } catch (const std::bad_alloc&) {
    Log("ReadMemoOfCommands() stopped: out of memory");
    core::OutOfMemoryError(fileName);
  } catch (const std::exception& e) {
    Log(std::string("ReadMemoOfCommands() stopped: ") + e.what());
    core::Error(kFormatError);
  }
  LogLoopEnd();
  if (!estimateFile) return;
  if (core::LastError != -1) {
    DropEstimatesCreatedSince(snapshot.before, snapshot.remembered);
  } else if (autoOnRun && core::curest != nullptr) {
    core::curest->modified = 0;
    core::curest->filename = fileName;
  }
}

// The end of every read: the displays catch up, and the outcome of the read
// stays in LastError.
void FinishRead() {
  PendingLines.Compact();
  SetReading(false);
  SetHeaderType(0);
  if (core::curest != nullptr) core::curest->curcomponent = core::curest->topcomponent;
  core::hooks().FillInComponent();
  core::hooks().FillInEstimate();
  int16_t outcome = core::LastError;
  RealDoCommand("goto .c");
  if (outcome == -1) {
    core::ClearLastErrorCode();
  } else {
    core::SetLastErrorCode(outcome);
  }
  core::hooks().DeactivateInputField();
}

// A read started by a line of a running read keeps the outer read's lines and
// state.
class ReadNesting {
 public:
  ReadNesting()
      : outer_(readDepth > 0), lines_(outer_ ? std::move(PendingLines) : LineQueue()),
        reading_(ReadingEstimateFile), headerType_(EstimateFileType) {}
  ~ReadNesting() {
    if (!outer_) return;
    PendingLines = std::move(lines_);
    SetReading(reading_);
    SetHeaderType(headerType_);
  }
  ReadNesting(const ReadNesting&) = delete;
  ReadNesting& operator=(const ReadNesting&) = delete;

 private:
  bool outer_;
  LineQueue lines_;
  bool reading_;
  int16_t headerType_;
};

// The file that argument 2 names, found as LOAD and READ look for it. When
// there is none: error 24 with the system's cause where something that is not
// a file stands at the name, or the system cannot tell (a folder that may not
// be entered); else, where a missing file is an error (LOAD), error 24 with
// the name alone.
bool FindArgumentFile(const std::string& defaultExtension, std::string& path, bool missingIsError = true) {
  const std::string name = Argv[2];
  core::FoundFile found = core::FindFileOnSearchPath(name, defaultExtension);
  if (!found.found) {
    if (const core::Unreadable why = core::WhyUnreadable(name, defaultExtension); !why.cause.empty()) {
      core::CantOpenFileError(why.path, why.cause);
    } else if (missingIsError) {
      core::CantOpenFileError(name);
    }
    return false;
  }
  LastFoundFileName = found.path;
  path = found.path;
  return true;
}

bool BeingRead(const std::string& path) {
  for (const std::string& running : runningFiles) {
    std::error_code error;
    if (running == path || (std::filesystem::equivalent(running, path, error) && !error)) return true;
  }
  return false;
}

// A read that would never end, or nest deeper than reads may, stops every
// read that is running; the user is told which file and why.
void RefuseNestedRead(const std::string& reason, const std::string& path) {
  const std::string aborted = core::ErrorMessageText(kLoadAborted);
  const std::string text = aborted.substr(0, aborted.find('\n')) + "  " + reason + ":\r" + path;
  Log("Error():" + text);
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(kLoadAborted);
}

void RunTextFile(const std::string& path) {
  if (BeingRead(path)) {
    RefuseNestedRead("The file reads itself, directly or through the files it reads", path);
    return;
  }
  if (readDepth >= kMaxReadDepth) {
    RefuseNestedRead("Files read one another at most " + std::to_string(kMaxReadDepth) +
                         " deep; this one would be one deeper",
                     path);
    return;
  }
  ReadNesting nesting;
  if (LoadEstimateIntoMemo(path)) ReadMemoOfCommands(path);
}

}  // namespace

// ---- Loading and checking -----------------------------------------------------

bool LoadEstimateIntoMemo(const std::string& fileName) {
  Log("LoadEstimateIntoMemo(" + fileName + ") starting...");
  SetReading(true);
  SetHeaderType(0);
  core::RecoverInterruptedWrite(fileName);
  core::FileRead read;
  try {
    // A command file has no checksums that would prove it whole.
    if (!core::ReadBesideWriters(fileName, read, modelfiles::IsEstimateFileMode() ? EstimateTextWhole : nullptr,
                                 core::kLineBytes)) {
      SetReading(false);
      core::CantOpenFileError(fileName, read.failure);
      Log("...LoadEstimateIntoMemo() failed");
      return false;
    }
  } catch (const std::bad_alloc&) {
    SetReading(false);
    core::OutOfMemoryError(fileName);
    Log("...LoadEstimateIntoMemo() found no memory");
    return false;
  }
  PendingLines.Take(std::move(read.bytes));
  Log("...LoadEstimateIntoMemo() succeeded");
  return ReadingEstimateFile;
}

bool OpensForReading(const std::string& path) {
  int error = 0;
  std::string failure;
  const int fd = core::OpenUserFile(path, error, failure, core::OpenFor::kFirstBytes);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  core::CantOpenFileError(path, core::NothingThere(error) ? std::string() : failure);
  return false;
}

bool ReadEstimateHeader(EstimateHeader& header) {
  if (!modelfiles::IsEstimateFileMode()) return true;
  if (!ParseEstimateHeader(PendingLines, header)) return Refuse(kChecksumError);
  SetHeaderType(header.type);
  return true;
}

bool CheckEstimateFooter(const TextMeasure& measure) {
  if (!modelfiles::IsEstimateFileMode()) return true;
  if (!VerifyEstimateTrailer(PendingLines, measure)) return Refuse(kChecksumError);
  return true;
}

bool ResolveEstimateName() {
  if (!modelfiles::IsEstimateFileMode()) return true;
  if (PendingLines.empty() || !StartsWith(PendingLines[0], "estcreate \"")) return Refuse(kFormatError);
  std::string name = Enclosed(PendingLines[0], 11);
  // A loaded estimate of that name without unsaved changes is left to the
  // file's ESTCREATE line, which replaces it.
  core::EstimateRecord* loaded = core::FindEstimate(name);
  if (loaded == nullptr || !loaded->modified) return true;
  std::string freeName = FirstFreeEstimateName();
  PendingLines[0] = "estcreate " + freeName;
  core::MsgDlg("An estimate named \"" + name + "\" is already loaded,\nso the estimate being read in will be renamed to \"" +
                   freeName + "\".",
               platform::DialogType::Information, platform::mbOK);
  return true;
}

bool CheckEstimateModelLine() {
  if (!modelfiles::IsEstimateFileMode()) return true;
  if (!PendingLines.HasMoreThan(1)) return Refuse(kFormatError);
  if (StartsWith(PendingLines[1], "dbselect \"")) return CheckModelSelect();
  if (StartsWith(PendingLines[1], "dbload \"")) return CheckModelLoad();
  return Refuse(kFormatError);
}

FileBeingRead::FileBeingRead(const std::string& path) {
  ++readDepth;
  runningFiles.push_back(path);
}

FileBeingRead::~FileBeingRead() {
  --readDepth;
  runningFiles.pop_back();
}

void ReadMemoOfCommands(const std::string& fileName) {
  const FileBeingRead running(fileName);
  // An error left by an earlier command must not stop this read.
  core::ClearLastErrorCode();
  SetHeaderType(0);
  const bool estimateFile = modelfiles::IsEstimateFileMode();
  // Only an estimate file has counts to check its lines against.
  const TextMeasure measure = estimateFile ? MeasureEstimateText(PendingLines) : TextMeasure{};
  EstimateHeader header;
  bool ok = ReadEstimateHeader(header);
  if (ok && estimateFile) PendingLines.DropFront(kHeaderLineCount);
  ok = ok && CheckEstimateFooter(measure) && ResolveEstimateName() && CheckEstimateModelLine();
  try {
    if (ok) RunCheckedLines(fileName, estimateFile);
  } catch (...) {
    FinishRead();
    throw;
  }
  FinishRead();
}

void ReadTextEstimateFile(const std::string& path) {
  modelfiles::SetEstimateFileMode();
  RunTextFile(path);
}

void ReadTextCommandFile(const std::string& path) {
  modelfiles::ClearEstimateFileMode();
  RunTextFile(path);
}

// ---- Commands -------------------------------------------------------------------

// A file may READ another that is not always there: a missing file is
// passed over without a word.
void LoadTextEstimate() {
  std::string path;
  if (FindArgumentFile(core::CommandFileExtension, path, false)) ReadTextCommandFile(path);
}

void LoadCommand() {
  core::hooks().FileCommandHook();
  std::string path;
  if (!FindArgumentFile(core::EstimateFileExtension(), path) || !OpensForReading(path)) return;
  std::string signature = core::ReadFileSignature(path);
  if (IsOlderEstimateSignature(signature)) {
    LoadOlderEstimateFile(path, signature);
    return;
  }
  ReportNotAnEstimateFile(path);
}

void InitFileCommands() {}

void ForgetDeletedEstimate(const core::EstimateRecord* estimate) {
  for (ReadSnapshot* snapshot : runningSnapshots) {
    std::erase(snapshot->before, estimate);
    if (snapshot->remembered == estimate) snapshot->remembered = nullptr;
  }
}

void ResetEstimateFileReader() {
  PendingLines.clear();
  LastFoundFileName.clear();
  readDepth = 0;
  runningFiles.clear();
  runningSnapshots.clear();
}

}  // namespace commands
