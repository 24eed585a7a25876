#include "editor/PhasesPage.h"

#include <string>

#include "core/DebugLog.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"
#include "models/Catalogue.h"

namespace editor {

namespace {

using Table = models::Arr3<float, models::kModeCount, models::kDistPhaseCount, models::kSizeClassCount>;

constexpr float kSmallest = 0.0001f;
constexpr float kLowTotal = 99.99f;
constexpr float kHighTotal = 100.01f;
constexpr int kLastLowerable = 4;  // PD, DD, CT and IT may give up the excess
constexpr int kLastDevelopmentSlot = 5;

// One column of one table; true when it needed repair.
bool RepairColumn(Table& table, int mode, int size, int n) {
  bool changed = false;
  for (int p = 1; p <= n; ++p) {
    if (table[mode][p][size] < kSmallest) {
      table[mode][p][size] = 1;
      changed = true;
    }
  }
  float before = 0;
  for (int p = 1; p < n; ++p) before += table[mode][p][size];
  const float total = before + table[mode][n][size];
  if (total < kLowTotal) {
    table[mode][n][size] = 100 - before;
    changed = true;
  } else if (total > kHighTotal) {
    changed = true;
    for (int p = 1; p <= kLastLowerable; ++p) {
      if (table[mode][p][size] > 3) {
        table[mode][p][size] -= total - 100;
        break;
      }
    }
  }
  for (int p = n + 1; p <= kLastDevelopmentSlot; ++p) table[mode][p][size] = 0;
  return changed;
}

void Send(const std::string& line) { modelfiles::TormetCommand(line); }

}  // namespace

bool RepairPhaseDistributions(models::ModelRecord& model) {
  const int n = model.PhaseCount < 1 ? 1 : model.PhaseCount > 5 ? 5 : model.PhaseCount;
  bool changed = false;
  for (Table* table : {&model.PhaseEffortDistribution, &model.PhaseScheduleDistribution})
    for (int mode = 0; mode < models::kModeCount; ++mode)
      for (int size = 0; size < models::kSizeClassCount; ++size) changed = RepairColumn(*table, mode, size, n) || changed;
  if (changed && core::DebugEnabled) core::DebugLog("PostMessage(DisplayMessageSoon2)");
  return changed;
}

bool ChooseDevelopmentPhases(int count) {
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr || count < 2 || count > 5) return false;
  Send("84 " + std::to_string(count));
  Send("85 " + std::to_string(100 + count + 2));
  return RepairPhaseDistributions(*model);
}

void ChooseTaxationPhase(bool included) { Send(included ? "86 1" : "86 0"); }

void KeepWaterfallFlag() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return;
  const bool waterfall = m->PhaseCount == 4 && m->TaxPhaseEnabled == 0 && m->ModelKind != models::kModelKindCOSYSMO;
  if (waterfall && m->TimeReportsEnabled == 0) Send("88 1");
  if (!waterfall && m->TimeReportsEnabled != 0) Send("88 0");
}

}  // namespace editor
