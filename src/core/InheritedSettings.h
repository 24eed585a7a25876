#pragma once
// The inherited reuse, maintenance and breakage settings of a whole
// calculation, resolved once, top-down.
//
// A component that inherits one of these settings takes its parent's, and the
// top component the model's. Nothing of that changes between the passes of a
// calculation (the Monte Carlo trials and the final pass), so while a scope
// lives one walk of the pre-order list resolves every component's settings
// into a row of its own, each from its parent's row, and the accessors of
// Params read a component's row instead of walking up its parents. They still
// write what they resolve into the component's own fields, as always.
//
// The rows are read-only once made: the threads that run the Monte Carlo
// trials on copies of the tree share the rows the calculating thread made.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"

namespace core {

// What a reuse setting of the given kind (SettingKind, its top bit cleared)
// and typed value gives for AA, for SU or MNSU, and for UNFM or MNUNFM; the
// accessors of Params read the settings so.
int16_t AssessmentOfSetting(int kind, double value);
int16_t UnderstandingOfSetting(int kind, double value);
float UnfamiliarityOfSetting(int kind, double value);

// What the accessors give for one component.
struct InheritedSettings {
  int16_t brak = 0;
  int16_t pact = 0;
  int16_t amcf = 0;
  std::array<int16_t, 3> adaptpercent{};  // 0 CM, 1 DM, 2 IM
  uint8_t cpi = 0;
  // MNSU and MNUNFM "same as development": they give the component's own SU
  // and UNFM, whichever ancestor set them so.
  bool mnsuSameAsDev = false;
  bool mnunfmSameAsDev = false;
  int16_t assessment = 0;       // AA
  int16_t understanding = 0;    // SU
  int16_t mnunderstanding = 0;  // MNSU
  float unfamiliarity = 0;      // UNFM
  float mnunfamiliarity = 0;    // MNUNFM
};
// Read for every leaf in every pass: it stays within half a cache line.
static_assert(sizeof(InheritedSettings) <= 32, "the row of inherited settings grew");

// The rows of one tree, by the components' places in the pre-order list.
struct InheritedSettingsTable {
  const models::ModelRecord* model = nullptr;
  std::vector<InheritedSettings> rows;  // [1..n]; [0] unused
};

// What this thread reads: the rows, and the list of its own tree that
// tells whether a component is the one a row was made for.
struct InheritedSettingsView {
  const models::ModelRecord* model = nullptr;
  const InheritedSettings* rows = nullptr;
  ComponentRecord* const* list = nullptr;  // PreOrderList
  uint32_t count = 0;                      // rows 1..count
};
extern thread_local constinit InheritedSettingsView inheritedSettingsView;

class InheritedSettingsScope {
 public:
  // Resolves the settings of the current estimate's tree, which
  // PreOrderList must hold; without `resolve` the accessors resolve step by
  // step while it lives.
  explicit InheritedSettingsScope(bool resolve = true);
  // Reads the rows another thread made, for a copy of the same tree that
  // this thread's PreOrderList holds in the same order.
  explicit InheritedSettingsScope(const InheritedSettingsTable* shared);
  ~InheritedSettingsScope();
  InheritedSettingsScope(const InheritedSettingsScope&) = delete;
  InheritedSettingsScope& operator=(const InheritedSettingsScope&) = delete;

 private:
  InheritedSettingsView previous_;
  const InheritedSettingsTable* previousTable_;
  bool owner_ = false;
};

// The rows this thread reads now; none outside a scope.
const InheritedSettingsTable* ActiveInheritedSettings();

// c's resolved settings under the estimate's model while a scope of c's
// tree lives; none when c is not in it or the estimate has another model.
inline const InheritedSettings* ResolvedSettingsOf(const EstimateRecord* e, const ComponentRecord* c) {
  const InheritedSettingsView& v = inheritedSettingsView;
  if (v.rows == nullptr || e == nullptr || c == nullptr || e->model != v.model) return nullptr;
  const uint32_t i = c->passindex;
  if (i - 1u >= v.count || v.list[i] != c) return nullptr;
  return v.rows + i;
}

// ---- Breakage kept between commands ---------------------------------------
//
// Outside a calculation a component that inherits its breakage walks up to
// the ancestor that sets it at every look-up, so that reading a file that
// builds a deep tree (each size line tests the estimate's total) would cost
// the square of its depth. While the lines of a file run, the breakage
// resolved for a component that inherits it is kept, and a look-up walks up
// only to the nearest component that sets its own or keeps one: each
// component is resolved once, from its parent's. What is kept goes when the
// tree changes (ComponentTreeChanged), when a component's breakage setting
// changes (BreakageSettingChanged), when the model's breakage differs from
// the one it was resolved with, and when the outermost scope starts and ends.
// The command executor keeps it from one command to the next as well (every
// command tells what it changes), so that lines typed or replayed one at a
// time cost what the lines of a file cost. Elsewhere, where code may write
// the fields directly, every look-up walks up as before.
class KeptBreakageScope {
 public:
  KeptBreakageScope();
  ~KeptBreakageScope();
  KeptBreakageScope(const KeptBreakageScope&) = delete;
  KeptBreakageScope& operator=(const KeptBreakageScope&) = delete;
};

// Kept breakage between commands on or off (off forgets what is kept). The
// command executor switches it on; code that writes the breakage fields
// without telling, as tests do, switches it off first.
void KeepBreakageBetweenCommands(bool on);

// c's breakage outside a calculation, with `modelBrak` for a top component
// that inherits it; writes what it resolves into the brak field of c (and,
// inside a scope, of the inheriting ancestors it passed).
int16_t ResolveBreakage(ComponentRecord* c, int16_t modelBrak);
// c's own breakage setting (or its whole record) is about to change or just
// changed: c's kept breakage goes, and when c has children everything kept.
void BreakageSettingChanged(const ComponentRecord* c);
// Everything kept goes (the tree changed).
void ForgetKeptBreakage();
// A record that goes: its address may come back as another component.
void ForgetKeptBreakageOf(const ComponentRecord* c);

}  // namespace core
