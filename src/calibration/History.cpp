/*
 * Keeps the list of histories and converts records to and from their file image. The vector owned
 * holds the memory, order the display sequence, and current and defaultHistory point at records in
 * it, so linking and unlinking must keep these in step. A new record goes through
 * NewHistoryRecord, LinkAfterCurrent and then DropEmptyDefaultHistory; removal goes through
 * DeleteHistory to Unlink. While a HistoryNameReading lives, names mirrors the list's names by
 * key, and a name written directly must be reported with HistoryNameChanged.
 */
#include "calibration/History.h"

#include "calibration/HistoryDescription.h"
#include "calibration/RecordBytes.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "core/Hooks.h"
#include "core/Messages.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

// In order of creation, not of display. The records lie on the heap, so pointers to them stay
// valid when either vector grows or shifts.
std::vector<std::unique_ptr<HistoryRecord>> owned;
std::vector<HistoryRecord*> order;
HistoryRecord* current = nullptr;
// Set by EnsureHistoryList alone and cleared when that record is unlinked, so a later "History1"
// does not become the default history.
HistoryRecord* defaultHistory = nullptr;
int failuresToSimulate = 0;
uint8_t calibrationMode = 0;

// The names of the list while a reading lasts: each linked record's key and
// how many records have each key.
struct NameSet {
  bool active = false;
  std::unordered_map<const HistoryRecord*, std::string> keyOf;
  std::unordered_map<std::string, int> count;

  // The key is stored per record because Remove runs after Name may have been overwritten and
  // could no longer work out the old key.
  void Add(const HistoryRecord* h) {
    std::string key = core::SameNameKey(core::FieldText(h->Name));
    ++count[key];
    keyOf[h] = std::move(key);
  }
  void Remove(const HistoryRecord* h) {
    auto it = keyOf.find(h);
    if (it == keyOf.end()) return;
    // A key whose count falls to 0 is erased. This must come before keyOf.erase, which destroys
    // the key text used here.
    if (--count[it->second] == 0) count.erase(it->second);
    keyOf.erase(it);
  }
  int Count(const std::string& name) const {
    auto it = count.find(core::SameNameKey(name));
    return it == count.end() ? 0 : it->second;
  }
} names;

void Indexed(const HistoryRecord* h) {
  if (names.active) names.Add(h);
}

// The single-precision fields from offset 528 to 572, in offset order.
std::array<float HistoryRecord::*, 12> FirstReals() {
  // The order is the file layout: field k lies at 528 + 4k, so moving an entry changes the format
  // for reading and writing alike.
  return {&HistoryRecord::EffortCoefficient,  &HistoryRecord::EffortExponent,
          &HistoryRecord::EffortBaseExponent, &HistoryRecord::EffortExponentFactor,
          &HistoryRecord::ScheduleCoefficient, &HistoryRecord::ScheduleExponent,
          &HistoryRecord::ScheduleBaseExponent, &HistoryRecord::ScheduleExponentFactor,
          &HistoryRecord::ScaleFactorSum,     &HistoryRecord::AdaAdjustment,
          &HistoryRecord::ModpOffset,         &HistoryRecord::EstimatedEffort};
}
// The single-precision fields from offset 584 to 608.
std::array<float HistoryRecord::*, 7> LaterReals() {
  return {&HistoryRecord::EstimatedDuration, &HistoryRecord::EffortMultiplierProduct,
          &HistoryRecord::Rvol,              &HistoryRecord::Sced,
          &HistoryRecord::StretchOut,        &HistoryRecord::ActualEffort,
          &HistoryRecord::ActualDuration};
}

void Unlink(HistoryRecord* record) {
  // Called only with a record of the list.
  auto it = std::find(order.begin(), order.end(), record);
  if (it == order.end()) return;
  std::size_t index = static_cast<std::size_t>(it - order.begin());
  if (names.active) names.Remove(record);
  order.erase(it);
  // The follower becomes current, or else the predecessor: in A, B, C deleting B selects C, and
  // deleting C selects B. Deleting the last record left gives none.
  if (current == record) current = index < order.size() ? order[index] : (index > 0 ? order[index - 1] : nullptr);
  if (defaultHistory == record) defaultHistory = nullptr;
  // This frees the record, so it comes last; the caller's pointer is dangling afterwards.
  owned.erase(std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == record; }));
}

// Compares with the values EnsureHistoryList leaves; the multiplier product starts at 1.0, not 0.
// The name must match exactly, case included.
bool IsUntouchedDefault(const HistoryRecord& h) {
  std::array<char, 255> name{};
  modelfiles::PadInto(name, "History1");
  return h.Modified == 0 && h.Name == name && h.IdLength == 0 && h.Tagged == 0 && h.ActualEffort == 0 &&
         h.ActualSize == 0 && h.ActualDuration == 0 && h.EffortMultiplierProduct == 1.0f;
}

}  // namespace

HistoryImage HistoryImageOf(const HistoryRecord& r) {
  // Zeroed first so that the bytes no field covers, such as 526, 527 and 612 to 615, are written
  // as 0.
  HistoryImage image{};
  PutChars(image.data(), 0, r.Signature);
  PutChars(image.data(), 255, r.Name);
  image[510] = r.IdLength;
  PutChars(image.data(), 511, r.Id);
  image[515] = r.Modified;
  image[516] = r.Tagged;
  image[517] = r.Mode;
  PutBytes(image.data(), 518, static_cast<uint16_t>(r.HoursPerPM), 2);
  image[520] = r.ModelKind;
  for (int k = 0; k < 5; ++k) image[521 + k] = r.ScaleRatings[k];
  std::size_t at = 528;
  // The expression yields the offset before the step, so the first field goes to 528 and the next
  // to 532.
  for (auto field : FirstReals()) PutF32(image.data(), (at += 4) - 4, r.*field);
  PutF64(image.data(), 576, r.EstimatedSize);
  at = 584;
  for (auto field : LaterReals()) PutF32(image.data(), (at += 4) - 4, r.*field);
  PutF64(image.data(), 616, r.ActualSize);
  PutChars(image.data(), 624, r.Description);
  return image;
}

// Mirrors HistoryImageOf through the same field lists. It overwrites Name directly, so for a
// linked record HistoryNameChanged must follow while a reading lasts.
void ReadHistoryImage(const HistoryImage& image, HistoryRecord& r) {
  GetChars(image.data(), 0, r.Signature);
  GetChars(image.data(), 255, r.Name);
  r.IdLength = image[510];
  GetChars(image.data(), 511, r.Id);
  r.Modified = image[515];
  r.Tagged = image[516];
  r.Mode = image[517];
  r.HoursPerPM = static_cast<int16_t>(GetBytes(image.data(), 518, 2));
  r.ModelKind = image[520];
  for (int k = 0; k < 5; ++k) r.ScaleRatings[k] = image[521 + k];
  std::size_t at = 528;
  for (auto field : FirstReals()) r.*field = GetF32(image.data(), (at += 4) - 4);
  r.EstimatedSize = GetF64(image.data(), 576);
  at = 584;
  for (auto field : LaterReals()) r.*field = GetF32(image.data(), (at += 4) - 4);
  r.ActualSize = GetF64(image.data(), 616);
  GetChars(image.data(), 624, r.Description);
}

void InitHistoryRecord(HistoryRecord& r, uint8_t modelKind) {
  // Saved because the assignment of a fresh record below would clear it.
  std::array<char, 255> name = r.Name;
  r = HistoryRecord{};
  r.Name = name;
  modelfiles::PadInto(r.Signature, ".TORMET 8000");
  r.ModelKind = modelKind;
  r.ScaleRatings.fill(3);
  r.HoursPerPM = 152;
  r.EffortMultiplierProduct = r.Rvol = r.Sced = r.StretchOut = 1.0f;
  r.Id.fill(' ');
  r.Description.fill(' ');
}

std::unique_ptr<HistoryRecord> NewHistoryRecord(uint8_t modelKind) {
  if (failuresToSimulate > 0) {
    --failuresToSimulate;
    core::Error(37);
    return nullptr;
  }
  auto record = std::make_unique<HistoryRecord>();
  InitHistoryRecord(*record, modelKind);
  // InitHistoryRecord keeps the name, which in a fresh record is zero bytes, so the blanks are
  // filled in here.
  record->Name.fill(' ');
  record->Modified = 1;
  return record;
}

HistoryRecord* LinkAfterCurrent(std::unique_ptr<HistoryRecord> record) {
  // Readers append after the last history: look for the current one from the end.
  auto at = std::find(order.rbegin(), order.rend(), current);
  // The base of a reverse iterator is the place just behind the element found: with A, B, C and B
  // current, the new record goes between B and C. Without a current history it goes to the end.
  order.insert(at == order.rend() ? order.end() : at.base(), record.get());
  current = record.get();
  Indexed(current);
  owned.push_back(std::move(record));
  return current;
}

void DropEmptyDefaultHistory() {
  // An untouched record has Modified 0, so this deletion asks no question.
  if (order.size() > 1 && defaultHistory != nullptr && IsUntouchedDefault(*defaultHistory))
    DeleteHistory(defaultHistory);
}

void MarkSoleDefaultHistoryModified() {
  if (order.size() == 1 && order.front() == defaultHistory) defaultHistory->Modified = 1;
}

bool DeleteHistory(HistoryRecord* record) {
  // The list is searched before the record is read, so a pointer that is not in it gives false
  // without being dereferenced.
  if (record == nullptr || std::find(order.begin(), order.end(), record) == order.end()) return false;
  if (record->Modified != 0 && !core::GetPermission(1)) return false;
  Unlink(record);
  return true;
}

bool HistoryNameTaken(const HistoryRecord& record) {
  std::string name = core::FieldText(record.Name);
  // A linked record is counted in the set itself, so it takes a count of 2 to show another holder
  // of the name; for an unlinked record 1 is enough.
  if (names.active) return names.Count(name) > (names.keyOf.contains(&record) ? 1 : 0);
  return std::any_of(order.begin(), order.end(), [&](const HistoryRecord* h) {
    return h != &record && core::SameName(core::FieldText(h->Name), name);
  });
}

bool HistoryNameInUse(const std::string& name) {
  if (names.active) return names.Count(name) > 0;
  return FindHistoryByName(name) != nullptr;
}

void SetHistoryName(HistoryRecord& record, const std::string& name) {
  modelfiles::PadInto(record.Name, name);
  HistoryNameChanged(record);
}

void HistoryNameChanged(const HistoryRecord& record) {
  if (!names.active || !names.keyOf.contains(&record)) return;
  // Remove takes out the old key it stored, then Add reads the new name from the record. Unlinked
  // records are skipped above, as they enter the set on linking.
  names.Remove(&record);
  names.Add(&record);
}

// A nested reading finds the set active, so neither its constructor nor its destructor touches it.
HistoryNameReading::HistoryNameReading() : outermost_(!names.active) {
  if (!outermost_) return;
  names.active = true;
  for (const HistoryRecord* h : order) names.Add(h);
}

HistoryNameReading::~HistoryNameReading() {
  if (!outermost_) return;
  names.active = false;
  names.keyOf.clear();
  names.count.clear();
}

// With History1 and History3 in the list the result is History2.
std::string FirstFreeHistoryName() {
  for (int n = 1;; ++n) {
    std::string name = "History" + std::to_string(n);
    if (!HistoryNameInUse(name)) return name;
  }
}

bool IsDefaultHistory(const HistoryRecord* record) { return record != nullptr && record == defaultHistory; }
bool IsUntouchedDefaultHistory(const HistoryRecord* record) {
  return IsDefaultHistory(record) && IsUntouchedDefault(*record);
}

uint8_t CalibrationMode() { return calibrationMode; }
// A mode above 2 is stored as 1, so 7 selects semidetached.
void SetCalibrationMode(uint8_t mode) { calibrationMode = mode <= 2 ? mode : 1; }

bool CreateNewHistory(uint8_t modelKind) {
  if (!AppendNewHistory(modelKind)) return false;
  // The name is chosen after the append, which may have dropped an untouched History1; the new
  // history then takes that name again. Through CreateHistory the old one is marked modified first
  // and stays, so the new one becomes History2.
  SetHistoryName(*current, FirstFreeHistoryName());
  current->Modified = 1;
  core::hooks().ShowCalibrationPage();
  core::hooks().SelectCurrentHistoryRow();
  return true;
}

bool CreateHistory(uint8_t modelKind) {
  MarkSoleDefaultHistoryModified();
  return CreateNewHistory(modelKind);
}

void DeleteCurrentHistory() {
  if (current != nullptr) DeleteHistory(current);
  core::hooks().ShowCalibrationPage();
}

void DeleteAllUntaggedHistories() {
  // Collected first because DeleteHistory erases from order, which would upset a loop running over
  // it. A modified history whose question is declined stays.
  std::vector<HistoryRecord*> untagged;
  for (HistoryRecord* h : order)
    if (h->Tagged == 0) untagged.push_back(h);
  for (HistoryRecord* h : untagged) DeleteHistory(h);
  core::hooks().ShowCalibrationPage();
}

const std::vector<HistoryRecord*>& Histories() { return order; }
HistoryRecord* CurrentHistory() { return current; }

void SetCurrentHistory(HistoryRecord* record) {
  if (std::find(order.begin(), order.end(), record) != order.end()) current = record;
}

bool EnsureHistoryList(uint8_t modelKind) {
  if (!order.empty()) return true;
  auto record = NewHistoryRecord(modelKind);
  if (!record) return false;
  modelfiles::PadInto(record->Name, "History1");
  // NewHistoryRecord sets the flag; it must be 0 here or the next append would not drop this
  // history.
  record->Modified = 0;
  current = defaultHistory = record.get();
  order.push_back(record.get());
  Indexed(current);
  owned.push_back(std::move(record));
  return true;
}

bool AppendNewHistory(uint8_t modelKind) {
  auto record = NewHistoryRecord(modelKind);
  if (!record) return false;
  // Linked first, since the default history is dropped only when the list holds more than one.
  LinkAfterCurrent(std::move(record));
  DropEmptyDefaultHistory();
  return true;
}

HistoryRecord* FindHistoryByName(const std::string& name) {
  for (HistoryRecord* h : order)
    if (core::SameName(core::FieldText(h->Name), name)) return h;
  return nullptr;
}

std::string ControlCharactersBlank(std::string text) {
  for (char& c : text) {
    // As a signed char, the bytes of a multi-byte UTF-8 character would be negative and count as
    // below 32.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = ' ';
  }
  return text;
}

// A text of 200 characters replaces the whole first line and the first 50 characters of the
// second, whose other characters stay. Text beyond the last line is dropped.
void CopyTextToChars(const std::string& text, std::array<char, kDescriptionSize>& description) {
  std::vector<std::string> lines = DescriptionLines(description);
  std::string_view rest = text;
  for (std::size_t k = 0; !rest.empty() && k < lines.size(); ++k) {
    const std::string_view kept = core::TextPrefix(rest, kDescriptionLineWidth);
    rest.remove_prefix(kept.size());
    // The last part goes over the start of its line, which keeps its further characters.
    const std::string_view after =
        rest.empty() ? std::string_view(lines[k]).substr(core::TextPrefix(lines[k], core::TextLength(kept)).size())
                     : std::string_view();
    lines[k] = std::string(kept) + std::string(after);
  }
  StoreDescriptionLines(lines, description);
}

// Frees the records without any question, so pointers handed out earlier become invalid. A reading
// in progress stays active and goes on with an empty set.
void ResetHistories() {
  names.keyOf.clear();
  names.count.clear();
  order.clear();
  owned.clear();
  current = defaultHistory = nullptr;
  failuresToSimulate = 0;
  calibrationMode = 0;
}

void SimulateHistoryAllocationFailures(int count) { failuresToSimulate = count; }

}  // namespace calibration
