#include "calibration/History.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "core/Messages.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

std::vector<std::unique_ptr<HistoryRecord>> owned;
std::vector<HistoryRecord*> order;
HistoryRecord* current = nullptr;
HistoryRecord* defaultHistory = nullptr;
int failuresToSimulate = 0;

void PutBytes(HistoryImage& image, std::size_t at, uint64_t value, int count) {
  for (int k = 0; k < count; ++k) image[at + k] = static_cast<uint8_t>(value >> (8 * k));
}
uint64_t GetBytes(const HistoryImage& image, std::size_t at, int count) {
  uint64_t v = 0;
  for (int k = 0; k < count; ++k) v |= static_cast<uint64_t>(image[at + k]) << (8 * k);
  return v;
}
void PutF32(HistoryImage& image, std::size_t at, float v) { PutBytes(image, at, std::bit_cast<uint32_t>(v), 4); }
void PutF64(HistoryImage& image, std::size_t at, double v) { PutBytes(image, at, std::bit_cast<uint64_t>(v), 8); }
float GetF32(const HistoryImage& image, std::size_t at) {
  return std::bit_cast<float>(static_cast<uint32_t>(GetBytes(image, at, 4)));
}
double GetF64(const HistoryImage& image, std::size_t at) { return std::bit_cast<double>(GetBytes(image, at, 8)); }

template <std::size_t N>
void PutChars(HistoryImage& image, std::size_t at, const std::array<char, N>& chars) {
  std::copy(chars.begin(), chars.end(), image.begin() + at);
}
template <std::size_t N>
void GetChars(const HistoryImage& image, std::size_t at, std::array<char, N>& chars) {
  std::copy(image.begin() + at, image.begin() + at + N, chars.begin());
}

// The single-precision fields from offset 528 to 572, in offset order.
std::array<float HistoryRecord::*, 12> FirstReals() {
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

std::unique_ptr<HistoryRecord> NewHistoryRecord(uint8_t modelKind) {
  if (failuresToSimulate > 0) {
    --failuresToSimulate;
    core::Error(37);
    return nullptr;
  }
  auto record = std::make_unique<HistoryRecord>();
  InitHistoryRecord(*record, modelKind);
  record->Name.fill(' ');
  record->Modified = 1;
  return record;
}

void Unlink(HistoryRecord* record) {
  auto it = std::find(order.begin(), order.end(), record);
  if (it == order.end()) return;
  std::size_t index = static_cast<std::size_t>(it - order.begin());
  order.erase(it);
  if (current == record) current = index < order.size() ? order[index] : (index > 0 ? order[index - 1] : nullptr);
  if (defaultHistory == record) defaultHistory = nullptr;
  owned.erase(std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == record; }));
}

bool IsUntouchedDefault(const HistoryRecord& h) {
  std::array<char, 255> name{};
  modelfiles::PadInto(name, "History1");
  return h.Modified == 0 && h.Name == name && h.IdLength == 0 && h.Tagged == 0 && h.ActualEffort == 0 &&
         h.ActualSize == 0 && h.ActualDuration == 0 && h.EffortMultiplierProduct == 1.0f;
}

void DropEmptyDefaultHistory() {
  if (order.size() > 1 && defaultHistory != nullptr && IsUntouchedDefault(*defaultHistory))
    Unlink(defaultHistory);
}

}  // namespace

HistoryImage HistoryImageOf(const HistoryRecord& r) {
  HistoryImage image{};
  PutChars(image, 0, r.Signature);
  PutChars(image, 255, r.Name);
  image[510] = r.IdLength;
  PutChars(image, 511, r.Id);
  image[515] = r.Modified;
  image[516] = r.Tagged;
  image[517] = r.Mode;
  PutBytes(image, 518, static_cast<uint16_t>(r.HoursPerPM), 2);
  image[520] = r.ModelKind;
  for (int k = 0; k < 5; ++k) image[521 + k] = r.ScaleRatings[k];
  std::size_t at = 528;
  for (auto field : FirstReals()) PutF32(image, (at += 4) - 4, r.*field);
  PutF64(image, 576, r.EstimatedSize);
  at = 584;
  for (auto field : LaterReals()) PutF32(image, (at += 4) - 4, r.*field);
  PutF64(image, 616, r.ActualSize);
  PutChars(image, 624, r.Description);
  return image;
}

void ReadHistoryImage(const HistoryImage& image, HistoryRecord& r) {
  GetChars(image, 0, r.Signature);
  GetChars(image, 255, r.Name);
  r.IdLength = image[510];
  GetChars(image, 511, r.Id);
  r.Modified = image[515];
  r.Tagged = image[516];
  r.Mode = image[517];
  r.HoursPerPM = static_cast<int16_t>(GetBytes(image, 518, 2));
  r.ModelKind = image[520];
  for (int k = 0; k < 5; ++k) r.ScaleRatings[k] = image[521 + k];
  std::size_t at = 528;
  for (auto field : FirstReals()) r.*field = GetF32(image, (at += 4) - 4);
  r.EstimatedSize = GetF64(image, 576);
  at = 584;
  for (auto field : LaterReals()) r.*field = GetF32(image, (at += 4) - 4);
  r.ActualSize = GetF64(image, 616);
  GetChars(image, 624, r.Description);
}

void InitHistoryRecord(HistoryRecord& r, uint8_t modelKind) {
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

const std::vector<HistoryRecord*>& Histories() { return order; }
HistoryRecord* CurrentHistory() { return current; }

bool EnsureHistoryList(uint8_t modelKind) {
  if (!order.empty()) return true;
  auto record = NewHistoryRecord(modelKind);
  if (!record) return false;
  modelfiles::PadInto(record->Name, "History1");
  record->Modified = 0;
  current = defaultHistory = record.get();
  order.push_back(record.get());
  owned.push_back(std::move(record));
  return true;
}

bool AppendNewHistory(uint8_t modelKind) {
  auto record = NewHistoryRecord(modelKind);
  if (!record) return false;
  auto at = std::find(order.begin(), order.end(), current);
  order.insert(at == order.end() ? order.end() : at + 1, record.get());
  current = record.get();
  owned.push_back(std::move(record));
  DropEmptyDefaultHistory();
  return true;
}

HistoryRecord* FindHistoryByName(const std::string& name) {
  for (HistoryRecord* h : order)
    if (core::SameName(core::FieldText(h->Name), name)) return h;
  return nullptr;
}

void CopyTextToChars(const std::string& text, std::array<char, kDescriptionSize>& description) {
  std::copy_n(text.begin(), std::min(text.size(), description.size()), description.begin());
}

void ResetHistories() {
  order.clear();
  owned.clear();
  current = defaultHistory = nullptr;
  failuresToSimulate = 0;
}

void SimulateHistoryAllocationFailures(int count) { failuresToSimulate = count; }

}  // namespace calibration
