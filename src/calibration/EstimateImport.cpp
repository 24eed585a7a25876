#include "calibration/EstimateImport.h"

#include <filesystem>
#include <new>

#include "calibration/History.h"
#include "calibration/HistoryTags.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace calibration {

namespace {

constexpr int kCantOpen = 24;
constexpr int kFormatError = 32;

std::string FullName(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

bool CurrentIsCosysmo() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  return model != nullptr && model->ModelKind == models::kModelKindCOSYSMO;
}

uint8_t CurrentKind() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  return model != nullptr ? model->ModelKind : 0;
}

void Inform(const std::string& text) {
  core::MsgDlg(text, platform::DialogType::Information, platform::mbOK);
}

// Runs the file's result lines on the current history; false at the first
// refused line. Each line is taken whole (up to the bound of every text line
// read, above the longest the estimation program writes: a comment of 255
// characters of four bytes each), so that the description gets the whole
// comment and no character is cut.
bool RunResultLines(std::istream& in) {
  std::string line;
  int count = 0;
  while (core::ReadTextLine(in, line, count) && count >= 0) {
    if (line.size() >= 2 && line.compare(0, 2, "10") == 0 && !modelfiles::TormetCommand(line)) return false;
  }
  return true;
}

// The first three characters of the file; false when it cannot be opened
// (`held` then says what held it where another process did past the wait).
bool FileStart(const std::string& path, std::string& start, std::string& held) {
  core::UserFileStream in(path, core::OpenFor::kFirstBytes);
  if (in.held()) held = in.failure();
  if (!in) return false;
  core::SkipByteOrderMark(in);
  char bytes[3] = {};
  in.read(bytes, 3);
  start.assign(bytes, static_cast<std::size_t>(in.gcount()));
  return true;
}

}  // namespace

bool ReadEstimateResultLines(const std::string& path) {
  core::FileRead read;
  try {
    if (!core::ReadBesideWriters(path, read)) {
      if (read.error == -1) core::CantOpenFileError(path, read.failure);
      else core::Error(kCantOpen);
      return false;
    }
  } catch (const std::bad_alloc&) {
    core::OutOfMemoryError(path);
    return false;
  }
  core::BytesStream in(read.bytes);
  if (!AppendNewHistory(CurrentKind())) return false;
  HistoryRecord* h = CurrentHistory();
  bool ok = RunResultLines(in);
  if (h->Name[0] == ' ') {
    ok = false;
    Inform("No history information found in: " + FullName(path));
  }
  if (!ok) {
    h->Modified = 0;
    DeleteHistory(h);
  }
  return ok;
}

bool ImportEstimateFile(const std::string& path) {
  std::string start, held;
  core::RecoverInterruptedWrite(path);
  const core::PipeLooksKept looks;
  if (!FileStart(path, start, held)) {
    if (!held.empty()) core::CantOpenFileError(path, held);
    else core::Error(kCantOpen);
    return false;
  }
  bool cosysmo = CurrentIsCosysmo();
  bool made = false;
  if ((start == "998" && cosysmo) || (start == "997" && !cosysmo) || (start == ".PE" && cosysmo)) {
    core::Message("The estimate file didn't match the current database.\nNo history has been created.");
  } else if (start == "997" || start == "998") {
    made = ReadEstimateResultLines(path);
  } else if (start == ".PE") {
    core::Message("Tormet no longer supports V6 estimate files.");
  } else {
    core::Error(kFormatError);
  }
  if (made) TagNewHistory(*CurrentHistory(), false);
  core::hooks().ShowCalibrationPage();
  if (made) Inform("Loaded: " + FullName(path));
  return made;
}

}  // namespace calibration
