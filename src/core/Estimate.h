#pragma once
// Estimates: the estimate record and the list of estimates held in memory,
// one of them current.
//
// The record is allocated once on the heap by NewEstimate and never copied or
// moved while it lives, because the list, the component tree and the windows hold
// its address. Index conventions follow the model record: ranges that start at
// 1 or 2 keep their numbers, the slots below them unused and zero.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/BoundedText.h"
#include "core/Component.h"
#include "models/ModelRecord.h"

namespace core {

inline constexpr int NUMTRIALS = 50000;
inline constexpr int kResultRows = 7;        // phase rows 0..6 of the result tables
inline constexpr int kLaborRateColumns = models::kLaborRateColumnMax;  // 1..10

// One Monte Carlo trial array, indexed 1..NUMTRIALS (slot 0 unused). It holds
// memory only up to the highest trial prepared or written, so an estimate
// that never ran trials costs next to nothing; an entry never written reads
// as 0. Trials run on several threads write into one array: Prepare sizes it
// first, so that those writes never grow it.
template <class T>
class TrialArray {
 public:
  T& operator[](size_t i) {
    Check(i);
    if (i >= values_.size()) values_.resize(i + 1, T{});
    return values_[i];
  }
  T operator[](size_t i) const {
    Check(i);
    return i < values_.size() ? values_[i] : T{};
  }
  // Entries 1..n set to 0 and held; entries above n keep their values.
  void Prepare(int n) {
    const size_t last = static_cast<size_t>(std::clamp(n, 0, NUMTRIALS));
    if (values_.size() < last + 1) values_.resize(last + 1, T{});
    std::fill(values_.begin() + 1, values_.begin() + static_cast<std::ptrdiff_t>(last) + 1, T{});
  }
  // Entries 1..n as one run, for sorting in place; n is held to 0..NUMTRIALS.
  std::span<T> Entries(int n) {
    const size_t last = static_cast<size_t>(std::clamp(n, 0, NUMTRIALS));
    if (last == 0) return {};
    if (values_.size() < last + 1) values_.resize(last + 1, T{});
    return std::span<T>(values_).subspan(1, last);
  }
  // The entries held (memory in use), slot 0 included.
  size_t Held() const { return values_.capacity(); }

 private:
  static void Check(size_t i) {
    if (i > static_cast<size_t>(NUMTRIALS)) throw std::out_of_range("trial index out of range");
  }
  std::vector<T> values_;
};

// [row][column] tables: phase rows 0..6 by columns 0..20 (0 = outside the
// increments), or by increments 1..20.
using PhaseByColumn = std::array<std::array<float, kIncrementMax + 1>, kResultRows>;
// Breakage results: phases 1..5 by increments 2..20.
using BreakageTable = std::array<std::array<float, kIncrementMax + 1>, 6>;
// Filters: phases 0..7 by increments 1..20.
using FilterTable = std::array<std::array<int16_t, kIncrementMax + 1>, models::kPhaseCount>;

// The next of the numbers that tell estimate records apart for the whole
// run: each record made takes one, and none is given twice, so that a
// number still names its estimate after the record is gone and another has
// been made at the same address.
uint64_t TakeEstimateSerial();

struct EstimateRecord {
  EstimateRecord() = default;
  EstimateRecord& operator=(const EstimateRecord&) = delete;

  BoundedText<255> name;
  BoundedText<4> id;
  BoundedText<255> comment;
  uint8_t modified = 0;
  BoundedText<255> filename;
  BoundedText<255> modelfilename;    // all 255 characters of the model's FileName
  models::ModelRecord* model = nullptr;
  uint8_t mode = 0;                  // 0 organic, 1 semidetached, 2 embedded
  uint8_t calcmodel = 0;             // 0 intermediate, 1 detailed
  uint8_t prec = 0, flex = 0, resl = 0, team = 0, pmat = 0;
  uint8_t apmworksheet = 0;
  std::array<uint8_t, 6> apmrating{};  // 0..3 APM worksheet, 4..5 MNAPM worksheet
  float apm = 0;
  uint8_t mnapmworksheet = 0;
  uint8_t modellabor = 0;
  float mnapm = 0;
  float scedfactor = 0;
  uint8_t useamcf = 0;
  ComponentRecord* topcomponent = nullptr;
  ComponentRecord* curcomponent = nullptr;
  uint8_t needscalc = 0;
  std::array<BoundedText<17>, kLaborClasses + 1> laborname{};                        // [1..12]
  std::array<std::array<int32_t, kLaborRateColumns + 1>, kLaborClasses + 1> laborrate{};  // [1..12][1..10]
  uint8_t startpoint = 0;            // 0 SDR, 1 SSR, 2 PDW, 3 PDR
  std::array<uint8_t, kIncrementMax + 1> breakage{};    // [2..20]
  std::array<uint8_t, kIncrementMax + 1> milestone{};   // [2..20]
  PhaseByColumn delay{};             // [0..6][1..20], months
  uint8_t filterson = 0;
  uint8_t modelfilters = 0;
  FilterTable efilter{};             // [0..7][1..20], percent
  FilterTable sfilter{};
  uint8_t schedmode = 0;             // 0 model equation, 1 user total, 2 user months per phase
  std::array<float, 6> schedule{};   // 0 the total, 1..5 phases 1..5
  uint8_t increments = 0;            // 1..20

  // Results.
  float nominalpdtop5 = 0;
  float nosced = 0;
  BreakageTable breakageeffort{};    // [1..5][2..20]
  PhaseByColumn effort{};            // [0..6][0..20]
  std::array<float, kIncrementMax + 1> effortpdtop5{};  // [0..20]
  PhaseByColumn duration{};
  BreakageTable breakagecost{};
  PhaseByColumn cost{};
  PhaseByColumn phasestart{};        // [0..6][1..20]
  float completion = 0;
  int32_t trialcount = 0;
  TrialArray<double> mc_trials_size;         // [1..NUMTRIALS]
  TrialArray<float> mc_trials_effort;
  TrialArray<float> mc_trials_cost;
  TrialArray<float> mc_trials_completion;

  EstimateRecord* next = nullptr;
  // The record's own number (TakeEstimateSerial): a reset keeps it, and a
  // calculation's working copy shares it with the estimate it copies.
  uint64_t serial = TakeEstimateSerial();

 private:
  // Only a calculation's working copy copies a record (CopyEstimateRecord).
  EstimateRecord(const EstimateRecord&) = default;
  friend std::unique_ptr<EstimateRecord> CopyEstimateRecord(const EstimateRecord& estimate);
};

// A copy of every field of the record, for a calculation's working copy: it
// shares the model, the component links and next with the original, and is
// never linked into the estimate list.
std::unique_ptr<EstimateRecord> CopyEstimateRecord(const EstimateRecord& estimate);

// The estimate list: its head, the current estimate, and the start-up
// placeholder "Estimate1" (none once it has been deleted).
extern EstimateRecord* EstimateList;
// The current estimate is per thread: the Monte Carlo trials run passes on
// working copies in other threads, each its own current estimate there.
extern thread_local EstimateRecord* curest;
extern EstimateRecord* ournonameestimate;

// A new estimate for the model kind (3 COSYSMO, else the COCOMO family),
// reset to its defaults and not yet linked into the list. None when memory is
// short (MemoryStatus -1) or no default model can be had.
EstimateRecord* NewEstimate(int modelKind);
// Resets every field but name, id, comment, the two component references and
// next, and gives the estimate the default model of the family of the model
// kind. A missing default model is re-created through the catalogue; when
// that fails (it reports its own error) the estimate is left unchanged and the
// result is false. Nothing happens for none.
bool ResetEstimate(EstimateRecord* estimate, int modelKind);
// Mode, calculation model, scale factors and the Ada worksheet settings from
// the estimate's model.
void CopyModelSettings(EstimateRecord* estimate);
// The first estimate whose name matches (SameName), or none.
EstimateRecord* FindEstimate(std::string_view name);
// The estimate in the list that carries the serial number, or none.
EstimateRecord* FindEstimateBySerial(uint64_t serial);
// Creates "Estimate1" in the empty list and makes it current; false when
// refused.
bool CreateFirstEstimate();
// Guarantees a current estimate with a top component; a fatal stop when
// memory runs out.
void EnsureEstimate();
// The start-up placeholder stops being one once anything has changed it since
// start-up: an input or a text (its modified flag, which a save clears) or a
// save (its file name). While the file named at start runs, the command
// executor asks before and after every line, so that a placeholder renamed,
// sized or saved by the file is never taken for an untouched one.
void NoteStartupPlaceholderChanges();
// Unlinks and frees the estimate with its component tree. When it was
// current, the head of the list becomes current.
void DeleteEstimate(EstimateRecord* estimate);

// The program's fatal stop (message, preferences, end of the program; it does
// not return). Start-up installs it; EnsureEstimate calls it with code 2 when
// memory runs out. Without one installed the process aborts.
using FatalStopRoutine = void (*)(int code);
void InstallFatalStop(FatalStopRoutine routine);

// Tests: the next `count` estimate allocations fail as if memory were short.
void SimulateEstimateAllocationFailures(int count);
// Tests: frees every estimate and empties the list.
void ResetEstimateModule();

}  // namespace core
