#include "commands/EstimateFileWriter.h"

#include "commands/EstimateFileFormat.h"
#include "commands/EstimateScript.h"
#include "commands/OldEstimateFiles.h"
#include "commands/Tokenizer.h"
#include "core/Calculate.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/FileSearch.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/Utilities.h"
#include "modelfiles/CountedWriter.h"

namespace commands {

namespace {

void Log(const std::string& text) {
  if (core::DebugEnabled) core::DebugLog(text);
}

// The date without the blank TodayText puts before it.
std::string DateText() {
  std::string today = core::TodayText();
  return today.empty() ? today : today.substr(1);
}

void WriteFileHeader() {
  if (!modelfiles::IsEstimateFileMode()) {
    modelfiles::WriteCountedLine(std::string(kSetAutoOff));
    return;
  }
  modelfiles::ResetLineCounters();
  const int kind = core::curest->model->ModelKind;
  for (const std::string& line :
       EstimateHeaderLines(kind, DateText(), core::TimeText(), core::hooks().GetFileVersionText())) {
    modelfiles::WriteCountedLine(line);
  }
}

void WriteFileTrailer() {
  if (!modelfiles::IsEstimateFileMode()) return;
  for (const std::string& line : EstimateTrailerLines(modelfiles::CurrentLineCounters())) {
    modelfiles::WriteCountedLine(line);
  }
}

void WriteBody() {
  WriteFileHeader();
  for (const std::string& line : EstimateScriptLines()) modelfiles::WriteCountedLine(line);
  modelfiles::WriteCountedLine(std::string(kSetAutoOn));
  WriteFileTrailer();
  for (const std::string& line : EstimateResultLines()) modelfiles::WritePlainLine(line);
}

// The result lines carry the results of the inputs the file holds: an
// estimate that needs recalculation (while a file is read, or with automatic
// estimation off) is calculated first. The calculation shows its own
// messages, as it does after a typed command; the outcome of the command is
// the write's, so that an estimate that cannot be calculated is still saved
// and a file being read goes on.
void CalculateBeforeWriting(const core::EstimateRecord& estimate) {
  if (estimate.needscalc == 0) return;
  const int16_t before = core::LastError;
  bool failed = false;
  core::CalculateEstimate(failed);
  core::LastError = before;
}

}  // namespace

bool WriteEstimateFile(const std::string& fileName) {
  core::EstimateRecord* estimate = core::curest;
  if (estimate == nullptr || estimate->model == nullptr) return false;
  // A file the writer would refuse is never asked about.
  if (!core::WriteRefusal(fileName).empty()) {
    core::OutputFileError(fileName);
    return false;
  }
  // Through one of the program's own descriptors nothing is replaced.
  bool exists = !core::WritesThroughDescriptor(fileName) && core::FileExistsByName(fileName);
  if (exists && !core::GetPermission(9, fileName)) return false;
  // A file another process holds past the wait cannot be looked at: an older
  // estimate it may be is never replaced unseen.
  std::string held;
  const std::string signature = exists ? core::ReadFileSignature(fileName, held) : std::string();
  if (!held.empty()) {
    core::CantOpenFileError(fileName, held);
    return false;
  }
  if (signature == ".PELMAR 6.00" && !MoveOldEstimateAside(fileName)) return false;
  CalculateBeforeWriting(*estimate);
  if (!modelfiles::OpenCountedOutput(fileName)) {
    core::OutputFileError(fileName);
    return false;
  }
  core::hooks().ShowStatus("Writing commands to file...             ");
  try {
    WriteBody();
  } catch (...) {
    modelfiles::StopCountedWriting();
    modelfiles::CloseCountedOutput();
    throw;
  }
  bool written = modelfiles::CloseCountedOutput();
  if (written) {
    estimate->filename = fileName;
    estimate->modified = 0;
  } else {
    core::OutputError(29, fileName);
  }
  core::hooks().ClearStatus();
  core::hooks().FileCommandHook();
  if (written) Log("Wrote: " + core::NormalizeFileName(fileName));
  return written;
}

void WriteCommand() { WriteEstimateFile(Argv[2]); }

void SaveCommand() {
  Log("SaveCommand() was called -- calling WriteCommand()");
  modelfiles::SetEstimateFileMode();
  WriteCommand();
}

}  // namespace commands
