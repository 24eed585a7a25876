#include "modelfiles/ModelFileReader.h"

#include <filesystem>
#include <new>

#include "calibration/History.h"
#include "core/DebugLog.h"
#include "core/FileSearch.h"
#include "core/Messages.h"
#include "core/PadCopy.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/UserFileStream.h"
#include "core/Utilities.h"
#include "modelfiles/DistributionTotals.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/OldBinaryModel.h"
#include "modelfiles/TextHelpers.h"

namespace modelfiles {

namespace {

// Everything that a read changes for its duration.
struct ReadScope {
  models::ModelRecord* previous = CurrentModel();
  explicit ReadScope(models::ModelRecord& record) {
    SetCurrentModel(&record);
    AllowDuplicateModelNames();
    SetLogSingleModelCommands(false);
    HoldNameRefusals(true);
  }
  ~ReadScope() {
    HoldNameRefusals(false);
    SetLogSingleModelCommands(true);
    SetCurrentModel(previous);
  }
};

void LogChecksums(const LineCounters& c) {
  const auto& t = TrailerTexts();
  core::DebugLog("Checksums from file:   " + t[0] + " " + t[1] + " " + t[2] + " " + t[3]);
  core::DebugLog("Calculated checksums:  " + FormatInt(c.lines + 6, 12) + " " + FormatInt(c.characters, 12) + " " +
                 FormatInt(c.exclusiveOr, 3) + " " + FormatInt(c.byteSum, 3));
}

// Tells the user that the model file was not loaded and why.
// The box is the whole story: error 32 is the last error.
void ShowDistributionFault(const std::string& path, const models::ModelRecord& record) {
  const DistributionFault fault = DistributionFaults(record).front();
  core::Message(core::Concat({"Model file ", path, " not loaded: ", DistributionFaultText(record, fault), "."}));
  core::SetLastErrorCode(32);
}

// Tells the user, in one box, that the model file was not loaded because of
// the name it gives (`where`: ":", or the line that gives it for a text
// file), and the rule; error 32 is the last error.
void ShowNameRefused(const std::string& path, const std::string& where) {
  const std::string text = core::Concat({"Model file ", path, " not loaded", where, "\n", models::kModelNameRule});
  if (core::DebugEnabled) core::DebugLog("Error():" + text);
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(32);
}

// An old binary model file with a field that the current record cannot take:
// one box names the file, the field, its value and what it may hold.
void ShowFieldRefused(const std::string& path, const std::string& fault) {
  const std::string text = core::Concat({"Model file ", path, " not loaded: ", fault, "."});
  if (core::DebugEnabled) core::DebugLog("Error():" + text);
  core::MsgDlg(text, platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(32);
}

// An old binary model file carries its name as it is: one the programs cannot
// use is refused with the rule.
void CheckLoadedName(const std::string& path, const models::ModelRecord& record, int16_t& error, bool& told) {
  if (error != 0 || models::IsUsableModelName(core::FieldText(record.ShortName))) return;
  ShowNameRefused(path, ":");
  error = 32;
  told = true;
}

// Tells the user of the line that stopped the read (`number` in the file,
// `counted` as the trailer counts): the file, the line and the rule when the
// line gave a name the programs cannot use (true); the bad line otherwise. A
// line longer than the reader keeps (`cut`) is shown as far as it was read,
// ending in "..." inside its quotes.
bool TellRefusedLine(const std::string& path, int32_t number, int32_t counted, const std::string& line, bool cut) {
  if (!LineRefusedAName()) {
    ShowBadLine(counted, line);
    return false;
  }
  ShowNameRefused(path, core::Concat({", line ", std::to_string(number), ":\n\"", line, cut ? "..." : "", "\""}));
  return true;
}

// Whether something that is no file stands at the name, or at the name with
// the model file's extension (a device, a socket, a folder), which the search
// for the file passes by.
bool NoFileAtName(const std::string& fileName) {
  const std::string name = core::TrimTrailing(fileName);
  for (const std::string& candidate : {name, name + kModelFileExtension}) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(candidate, error).type();
    if (!error && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo) return true;
  }
  return false;
}

}  // namespace

bool ModelPathFits(const std::string& path) {
  if (path.size() <= kModelPathLimit) return true;
  core::MsgDlg(core::Concat({"Invalid filename.  A model file's path holds at most ", std::to_string(kModelPathLimit),
                             " bytes; this one has ", std::to_string(path.size()), ":\r", path}),
               platform::DialogType::Error, platform::mbOK);
  core::SetLastErrorCode(kModelPathTooLong);
  return false;
}

bool ReadModelLine(std::istream& in, std::string& line, bool* cut) {
  line.clear();
  if (cut != nullptr) *cut = false;
  core::SkipByteOrderMark(in);
  int c = in.get();
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') {
    if (line.size() < kMaxModelLine) {
      line += static_cast<char>(c);
    } else if (cut != nullptr) {
      *cut = true;
    }
    c = in.get();
  }
  if (c == '\r' && in.peek() == '\n') in.get();
  return true;
}

void ShowBadLine(int32_t lineCount, const std::string& line) {
  std::string text = "Error reading model file.  Line " + FormatInt(lineCount, 5) + " is bad:\n\"" + line + "\"";
  core::Message(std::string(core::TextPrefix(text, 255)));
}

void CountModelLine(const std::string& line, LineCounters& counters) {
  if (!EndOfCountedPart()) CountLine(counters, line, true);
}

bool CheckModelChecksums(const LineCounters& c) {
  const auto& t = TrailerTexts();
  bool ok = t[0] == FormatInt(c.lines + 6, 12) && t[1] == FormatInt(c.characters, 12) &&
            t[2] == FormatInt(c.exclusiveOr, 3) && t[3] == FormatInt(c.byteSum, 3);
  if (core::DebugEnabled) LogChecksums(c);
  return ok;
}

void ReadModelTextFile(const std::string& path, models::ModelRecord& record, int16_t& error, bool& told) {
  core::FileRead read;
  if (!core::ReadBesideWriters(path, read)) {
    error = read.error == -1 ? kModelFileHeld : read.opened ? 25 : 24;
    if (error == kModelFileHeld) core::CantOpenFileError(path, read.failure);
    told = error == kModelFileHeld;
    return;
  }
  core::BytesStream in(read.bytes);
  const std::string signature = core::ReadFileChars(in, 3);
  if (signature != "996" && signature != "999") {
    error = 52;
    return;
  }
  in.clear();
  in.seekg(0);
  ReadScope scope(record);
  calibration::HistoryNameReading names;
  LineCounters counters;
  std::string line;
  int32_t number = 0;
  bool accepted = true;
  bool cut = false;
  while (accepted && ReadModelLine(in, line, &cut)) {
    ++number;
    accepted = TormetCommand(line);
    CountModelLine(line, counters);
  }
  if (!accepted) {
    error = 32;
    told = TellRefusedLine(path, number, counters.lines, line, cut);
  } else if (!CheckModelChecksums(counters)) {
    error = 26;
  } else {
    record.Modified = 1;
  }
}

namespace {

// The model file read as its signature says; error 37, told, where memory
// runs out for it.
void ReadModelOfKind(const std::string& path, const std::string& signature, models::ModelRecord& record,
                     int16_t& error, bool& told, std::string& held) {
  try {
    if (signature.compare(0, 2, "99") == 0) {
      ReadModelTextFile(path, record, error, told);
    } else if (signature == kOldBinarySignature) {
      std::string fault;
      ReadOldBinaryModel(path, record, error, held, fault);
      if (error == 32 && !fault.empty()) {
        ShowFieldRefused(path, fault);
        told = true;
      }
      CheckLoadedName(path, record, error, told);
    } else {
      error = 52;
    }
  } catch (const std::bad_alloc&) {
    core::OutOfMemoryError(path);
    error = 37;
    told = true;
  }
}

}  // namespace

models::LoadResult DBLoad(const std::string& fileName, DistributionCheck check) {
  int16_t error = 0;
  bool told = false;
  models::ModelRecord* record = models::NewCOCOMO85Model();
  if (record == nullptr) return {nullptr, 37};
  SetNoHelpTexts(*record);
  const core::FoundFile found = core::FindFileOnSearchPath(fileName, kModelFileExtension);
  const std::string& path = found.path;
  const bool fits = found.found && ModelPathFits(path);
  // What is no regular file (a named pipe, a device, a folder) is refused
  // before it is opened, as the window's Open refuses it: a pipe would be
  // waited for and read for nothing, a device read without end. It is no
  // file that a default model could stand in for.
  std::error_code notRegular;
  if ((fits && !std::filesystem::is_regular_file(path, notRegular)) || (!found.found && NoFileAtName(fileName))) {
    models::FreeModelRecord(record);
    TellCantOpenModelFile(found.found ? path : fileName);
    return {nullptr, 24, true};
  }
  const bool opened = fits;
  if (opened) core::RecoverInterruptedWrite(path);
  std::string held;
  std::string signature = opened ? core::ReadFileSignature(path, held) : std::string();
  if (!held.empty()) {
    // Told below, as a holder of the file is.
  } else if (!found.found || (opened && !core::WhyUnreadable(path, "").cause.empty())) {
    error = 24;
  } else if (!opened) {
    error = kModelPathTooLong;
    told = true;
  } else {
    ReadModelOfKind(path, signature, *record, error, told, held);
  }
  if (!held.empty()) {
    error = kModelFileHeld;
    core::CantOpenFileError(path, held);
    told = true;
  }
  if (error == 0 && check == DistributionCheck::Refuse && !DistributionFaults(*record).empty()) {
    ShowDistributionFault(path, *record);
    error = 32;
    told = true;
  }
  if (error != 0) {
    models::FreeModelRecord(record);
    return {nullptr, error, told};
  }
  record->AutoLoaded = 0;
  record->Modified = 0;
  if (core::DebugEnabled) core::DebugLog("DBLoad() Checksum = " + FormatInt(models::ModelChecksum(*record), 10));
  record->FileName = core::PadText255(path);
  AddModelUnique(record);
  if (core::DebugEnabled) core::DebugLog("Loaded: " + path);
  return {record, 0};
}

void TellCantOpenModelFile(const std::string& fileName) {
  const core::Unreadable why = core::WhyUnreadable(fileName, kModelFileExtension);
  core::CantOpenFileError(why.cause.empty() ? fileName : why.path, why.cause);
}

void InstallModelFileLoader(DistributionCheck check) {
  models::SetModelFileLoader([check](const std::string& name) { return DBLoad(name, check); });
}

}  // namespace modelfiles
