/*
 * Sets how many activities the current model spreads its effort over and keeps the shares in step
 * with that number. A new count goes into the record, the columns of the enabled phases are
 * repaired, and then the count is sent as a command. Cells and names are worked out from the
 * current model at each call; no state is kept here.
 */
#include "editor/ActivitiesPage.h"

#include "core/DebugLog.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/TextHelpers.h"
#include "editor/CellSetupMaker.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

constexpr int kPerColumn = 12;
constexpr float kLowTotal = 99.99f;
constexpr float kHighTotal = 100.01f;

// The clamp keeps the index of the last activity inside the table whatever count the record holds.
int ActivityCount(const models::ModelRecord& m) {
  return m.ActivityCount < 1 ? 1 : m.ActivityCount > models::kActivityMax ? models::kActivityMax : m.ActivityCount;
}

// One column (mode, phase, size class); true when the last activity changed.
bool RepairColumn(models::ModelRecord& model, int mode, int phase, int size, int m) {
  auto& d = model.ActivityDistribution[mode][phase];
  float before = 0;
  // Shares of 50, 30 and 20 with the count cut to 2 give before = 50 and total = 80: activity 2
  // becomes 50, activity 3 becomes 0.
  for (int a = 1; a < m; ++a) before += d[a][size];
  const float total = before + d[m][size];
  bool changed = false;
  if (total < kLowTotal || total > kHighTotal) {
    d[m][size] = 100 - before;
    changed = true;
  }
  // Clearing the rows past the count is not reported as a change.
  for (int a = m + 1; a <= models::kActivityMax; ++a) d[a][size] = 0;
  return changed;
}

}  // namespace

std::array<int, 2> ActivityCell(int activity) {
  return {(activity - 1) / kPerColumn + 1, (activity - 1) % kPerColumn + 1};
}

std::vector<CellSetup> ActivitiesCells() {
  std::vector<CellSetup> cells;
  const models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return cells;
  const int m = ActivityCount(*model);
  for (int i = 1; i <= models::kActivityMax; ++i) {
    const auto [r, c] = ActivityCell(i);
    CellSetup s = MakeCell({r, c, 16 + (r - 1) * 224, 85 + 27 * c}, "T", 25, "77 " + core::FormatInt(i, 2),
                           "Define an Activity Name", kActivitiesHelpContext);
    // Moves stay within one screen column: its first cell leads up to itself, and the last
    // activity in use or the twelfth cell leads down to itself.
    s.above = {r, c == 1 ? 1 : c - 1};
    s.below = {r, i == m || c == kPerColumn ? c : c + 1};
    s.enabled = i <= m;
    cells.push_back(s);
  }
  return cells;
}

std::string ActivityNameText(int activity) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || activity < 1 || activity > models::kActivityMax) return {};
  return core::TrimTrailing(core::FieldText(m->ActivityNames[activity]));
}

bool RepairActivityDistribution(models::ModelRecord& model) {
  const int m = ActivityCount(model);
  bool changed = false;
  for (int mode = 0; mode < models::kModeCount; ++mode)
    for (int phase = 0; phase < models::kPhaseCount; ++phase) {
      if (!modelfiles::ModelPhaseEnabled(model, phase)) continue;
      // RepairColumn stands left of the || so that it still runs for the columns after one that
      // changed.
      for (int size = 0; size < models::kSizeClassCount; ++size)
        changed = RepairColumn(model, mode, phase, size, m) || changed;
    }
  if (changed && core::DebugEnabled) core::DebugLog("PostMessage(DisplayMessageSoon)");
  return changed;
}

bool ChooseActivityCount(int count) {
  models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr || count < 1 || count > models::kActivityMax) return false;
  // The repair reads the count from the record, so it must be stored first.
  model->ActivityCount = static_cast<int16_t>(count);
  const bool changed = RepairActivityDistribution(*model);
  modelfiles::TormetCommand("78 " + std::to_string(count));
  return changed;
}

}  // namespace editor
