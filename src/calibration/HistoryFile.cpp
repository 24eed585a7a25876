/*
 * Reads history files of the current and two older layouts into the history list, and writes
 * records back in the current layout. A file is loaded whole, its first 12 bytes choose the
 * reader, and records are then taken one at a time, so those accepted before a failure stay in the
 * list. Current records are checked before they are linked; older ones are appended first,
 * converted in place and removed again if they fail the check. Reading and a successful save both
 * end by refilling the calibration page.
 */
#include "calibration/HistoryFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "calibration/History.h"
#include "calibration/HistoryTags.h"
#include "calibration/RecordBytes.h"
#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/ReplacingOutput.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "core/Utf8.h"
#include "core/Utilities.h"
#include "models/Catalogue.h"
#include "modelfiles/CountedWriter.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

constexpr int kNotAHistoryFile = 22;
constexpr int kCantOpen = 24;
constexpr int kWriteError = 29;
constexpr int kFormatError = 32;

using Bytes = std::span<const uint8_t>;

// Where the fields of an older layout lie. From the flags on (modified,
// tagged, mode, HPM, kind, ratings) and from the equation values on (ten
// equation values, the estimate, the normalising factors, the actuals, the
// description) both older layouts keep the same relative offsets.
struct OldLayout {
  std::size_t size;
  // The name lies directly before idAt, so its start is computed and not stored: 510 - 255 = 255
  // in one layout, 24 - 12 = 12 in the other.
  std::size_t nameWidth;
  std::size_t idAt;
  // True when a length byte comes before the id's characters; otherwise the id counts as 4
  // characters long.
  bool idHasLength;
  std::size_t flagsAt;
  std::size_t equationsAt;
};

// The flags take 11 bytes. In the first layout they end at 526 and the equation values start at
// 528; in the packed one 28 + 11 = 39 is the start itself. The description begins 84 bytes after
// the equation values, so with its 6,000 bytes it ends at 6,612 and 6,123, inside both record
// sizes.
constexpr OldLayout kLayoutV600{kHistoryRecordSizeV600, 255, 510, true, 515, 528};
constexpr OldLayout kLayoutV501{kHistoryRecordSizeV501, 12, 24, false, 28, 39};

uint8_t CurrentKind() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  return model != nullptr ? model->ModelKind : 0;
}
bool CurrentIsCosysmo() { return CurrentKind() == models::kModelKindCOSYSMO; }

// Rejects infinities and NaN. The fields are listed by hand, so a real added to the record is
// checked only once it is added here too.
bool FiniteReals(const HistoryRecord& r) {
  const float reals[] = {r.EffortCoefficient, r.EffortExponent, r.EffortBaseExponent, r.EffortExponentFactor,
                         r.ScheduleCoefficient, r.ScheduleExponent, r.ScheduleBaseExponent,
                         r.ScheduleExponentFactor, r.ScaleFactorSum, r.AdaAdjustment, r.ModpOffset,
                         r.EstimatedEffort, r.EstimatedDuration, r.EffortMultiplierProduct, r.Rvol, r.Sced,
                         r.StretchOut, r.ActualEffort, r.ActualDuration};
  for (float v : reals)
    if (!std::isfinite(v)) return false;
  return std::isfinite(r.EstimatedSize) && std::isfinite(r.ActualSize);
}

// The values that index tables or divide, and every real, within their ranges.
bool IsSoundHistory(const HistoryRecord& r) {
  // The ratings must be valid for every kind of history, also for one that works with modes.
  for (uint8_t rating : r.ScaleRatings)
    if (rating < 1 || rating > 6) return false;
  return r.Mode <= 2 && r.ModelKind <= 3 && r.HoursPerPM >= 1 && r.HoursPerPM <= 999 && r.IdLength <= 4 &&
         FiniteReals(r);
}

// Copies the fields without judging them, so the caller has to run IsSoundHistory on the result.
// The bytes at d must cover a whole record of the layout.
void ConvertOldHistory(const uint8_t* d, const OldLayout& l, HistoryRecord& r) {
  // The older name can be narrower than the field, 12 characters in one layout, and the rest must
  // be blank.
  r.Name.fill(' ');
  GetChars(d, l.idAt - l.nameWidth, r.Name, l.nameWidth);
  r.IdLength = l.idHasLength ? d[l.idAt] : 4;
  GetChars(d, l.idAt + (l.idHasLength ? 1 : 0), r.Id);
  std::size_t f = l.flagsAt;
  r.Modified = d[f];
  r.Tagged = d[f + 1];
  r.Mode = d[f + 2];
  r.HoursPerPM = GetI16(d, f + 3);
  r.ModelKind = d[f + 5];
  for (int k = 0; k < 5; ++k) r.ScaleRatings[k] = d[f + 6 + k];
  std::size_t e = l.equationsAt;
  float* equation[] = {&r.EffortCoefficient,   &r.EffortExponent,         &r.EffortBaseExponent,
                       &r.EffortExponentFactor, &r.ScheduleCoefficient,   &r.ScheduleExponent,
                       &r.ScheduleBaseExponent, &r.ScheduleExponentFactor, &r.ScaleFactorSum,
                       &r.AdaAdjustment};
  // Ten reals of 4 bytes end at e + 39. The next value read is at e + 44; the four bytes between
  // are skipped and ModpOffset is set to zero.
  for (int k = 0; k < 10; ++k) *equation[k] = GetF32(d, e + 4 * k);
  r.ModpOffset = 0;
  r.EstimatedEffort = GetF32(d, e + 44);
  r.EstimatedSize = GetI32(d, e + 48);
  float* later[] = {&r.EstimatedDuration, &r.EffortMultiplierProduct, &r.Rvol,          &r.Sced,
                    &r.StretchOut,        &r.ActualEffort,            &r.ActualDuration};
  // Seven reals from e + 52 reach up to e + 80, where the actual size follows.
  for (int k = 0; k < 7; ++k) *later[k] = GetF32(d, e + 52 + 4 * k);
  r.ActualSize = GetI32(d, e + 80);
  GetChars(d, e + 84, r.Description);
}

// Removes a history that the reader appended and could not complete.
void DiscardAppended(HistoryRecord* h) {
  // Deleting a modified history warns of lost changes, which would make no sense for a record the
  // user never saw.
  h->Modified = 0;
  DeleteHistory(h);
}

// Older layouts: each record becomes a new history; false when the reading
// stopped on an error.
bool ReadOldRecords(const Bytes& bytes, const OldLayout& layout) {
  // Only whole records are taken: 13,000 bytes of 6,616-byte records give one, and the remaining
  // 6,384 bytes are ignored.
  for (std::size_t at = 0; at + layout.size <= bytes.size(); at += layout.size) {
    if (!AppendNewHistory(CurrentKind())) return false;
    HistoryRecord* h = CurrentHistory();
    ConvertOldHistory(bytes.data() + at, layout, *h);
    // The conversion wrote the name straight into a record that is already in the list, so the
    // change has to be reported separately.
    HistoryNameChanged(*h);
    if (!IsSoundHistory(*h)) {
      DiscardAppended(h);
      core::Error(kFormatError);
      return false;
    }
    h->Modified = 0;
    // With keep false, the tag that came from the file is always replaced.
    TagNewHistory(*h, false);
  }
  return true;
}

bool IsCurrentSignature(const uint8_t* d) {
  std::string signature(reinterpret_cast<const char*>(d), 12);
  return signature == ".TORMET 8000" || signature == ".TORMET 9000";
}

// Asks only when the name is taken. Any answer but OK gives false, which ends the whole reading,
// not just this record.
bool KeepDespiteDuplicateName(const HistoryRecord& r) {
  if (!HistoryNameTaken(r)) return true;
  std::string name = modelfiles::TrimBoth(core::FieldText(r.Name));
  std::string text = "The history file contains a history named \"" + name + "\".\n" +
                     "That name is already in use.  OK to have duplicate names?";
  return core::MsgDlg(text, platform::DialogType::Confirmation, platform::mbOK | platform::mbCancel) ==
         platform::mrOk;
}

// One record of the current layout: checked, then linked; false to stop.
bool ReadCurrentRecord(const uint8_t* d) {
  // The record stays outside the list until the last step, so every early return leaves the list
  // as it was.
  auto record = NewHistoryRecord(CurrentKind());
  if (!record) return false;
  HistoryImage image;
  std::copy(d, d + kHistoryRecordSize, image.begin());
  ReadHistoryImage(image, *record);
  // The signature is tested on each record, since ReadByKind has looked only at the one at the
  // start of the file.
  if (!IsCurrentSignature(d) || !IsSoundHistory(*record)) {
    core::Error(kFormatError);
    return false;
  }
  // Only COSYSMO against everything else is compared: a COCOMO 81 history passes under a COCOMO II
  // model.
  if ((record->ModelKind == models::kModelKindCOSYSMO) != CurrentIsCosysmo()) {
    core::Message("The history file contained one or more histories that don't match the current database.\n"
                  "All those histories have been deleted.");
    return false;
  }
  if (!KeepDespiteDuplicateName(*record)) return false;
  record->Modified = 0;
  TagNewHistory(*record, true);
  LinkAfterCurrent(std::move(record));
  return true;
}

bool ReadCurrentRecords(const Bytes& bytes) {
  for (std::size_t at = 0; at + kHistoryRecordSize <= bytes.size(); at += kHistoryRecordSize)
    if (!ReadCurrentRecord(bytes.data() + at)) return false;
  return true;
}

// The file's bytes after a byte-order mark, where `read` holds them; false
// when it cannot be read (the read then tells why).
bool ReadWholeFile(const std::string& path, Bytes& bytes, core::FileRead& read) {
  if (!core::ReadBesideWriters(path, read)) return false;
  const std::string_view text = core::WithoutByteOrderMark(read.bytes);
  bytes = Bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return true;
}

// Needs at least 12 bytes, which ReadHistoryFile checks before the call.
void ReadByKind(const Bytes& bytes) {
  std::string signature(bytes.begin(), bytes.begin() + 12);
  if (signature == ".TORMET 8000" || signature == ".TORMET 9000") {
    ReadCurrentRecords(bytes);
    return;
  }
  bool converted = false;
  if (signature == ".TORMET 6.00") {
    if (CurrentIsCosysmo()) {
      core::Message("Can't read a COCOMO history when the current database is for COSYSMO.");
      return;
    }
    converted = ReadOldRecords(bytes, kLayoutV600);
  } else if (signature == ".TORMET 5.01") {
    converted = ReadOldRecords(bytes, kLayoutV501);
  } else {
    core::Error(kNotAHistoryFile);
    return;
  }
  if (converted)
    core::MsgDlg("Converted history to latest format.", platform::DialogType::Information, platform::mbOK);
}

bool WriteHistories(const std::string& path, const std::vector<HistoryRecord*>& records) {
  if (!modelfiles::OpenCountedOutput(path)) {
    core::OutputError(kCantOpen, path);
    return false;
  }
  for (const HistoryRecord* h : records) {
    HistoryImage image = HistoryImageOf(*h);
    // Results of single parts are not looked at; closing the output decides whether the save
    // succeeded.
    modelfiles::WriteCountedPart(std::string(image.begin(), image.end()));
  }
  if (!modelfiles::CloseCountedOutput()) {
    core::OutputError(kWriteError, path);
    return false;
  }
  // Cleared only after the successful close, so that a failed save leaves the histories marked as
  // unsaved.
  for (HistoryRecord* h : records) h->Modified = 0;
  core::hooks().ShowCalibrationPage();
  return true;
}

}  // namespace

void ReadHistoryFile(const std::string& path) {
  HistoryNameReading reading;
  Bytes bytes;
  std::error_code ec;
  core::RecoverInterruptedWrite(path);
  // The byte span only points into this object, so it has to outlive the parsing below.
  core::FileRead read;
  try {
    if (!ReadWholeFile(path, bytes, read)) {
      // A missing file gets the same error as a file of another kind, while one that exists but
      // cannot be read gets the open error.
      if (read.error == -1) core::CantOpenFileError(path, read.failure);
      else core::Error(std::filesystem::exists(path, ec) ? kCantOpen : kNotAHistoryFile);
    } else if (bytes.size() < 12) {
      core::Error(kNotAHistoryFile);
    } else {
      ReadByKind(bytes);
    }
  } catch (const std::bad_alloc&) {
    core::OutOfMemoryError(path);
  }
  // Also runs after an error, because records accepted before it are already in the list.
  core::hooks().ShowCalibrationPage();
}

void ReadHistoryLines(std::istream& in, const std::function<void(const std::string& line)>& refused) {
  HistoryNameReading reading;
  std::string line;
  int count = 0;
  while (core::ReadTextLine(in, line, count) && count >= 0) {
    if (core::TrimTrailing(line).empty()) continue;
    // The command runs whether or not a callback was given; with an empty one, refused lines are
    // dropped silently.
    if (!modelfiles::TormetCommand(line) && refused) refused(line);
  }
}

bool SaveHistoryAs(const std::string& path) {
  if (CurrentHistory() == nullptr) return false;
  return WriteHistories(path, {CurrentHistory()});
}

bool SaveAllHistoriesAs(const std::string& path) { return WriteHistories(path, Histories()); }

std::string ProposedHistoryFileName() {
  const std::string pattern = "*" + core::HistoryFileExtension;
  if (CurrentHistory() == nullptr) return pattern;
  // A name read from a file may hold control characters or a slash; the
  // proposal stays one file name in the dialog's folder.
  std::string name = modelfiles::TrimBoth(ControlCharactersBlank(modelfiles::Trimmed(CurrentHistory()->Name)));
  // A name such as A/B would otherwise point into a folder; it is proposed as A_B.hst.
  std::replace(name.begin(), name.end(), '/', '_');
  return name.empty() ? pattern : name + core::HistoryFileExtension;
}

}  // namespace calibration
