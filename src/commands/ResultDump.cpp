/*
 * Writes the computed figures of the current estimate to the debug log as labelled lines. The
 * entry point checks that there is an estimate with a model, then logs the totals, the
 * per-increment tables and the components, in that order. The data is only read, and the labels
 * are fixed text, so they show index names rather than the index used.
 */
#include "commands/ResultDump.h"

#include <algorithm>
#include <string>

#include "core/Component.h"
#include "core/DebugLog.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/MonteCarlo.h"
#include "core/NumberText.h"

namespace commands {

namespace {

std::string Value(float value) { return core::FormatRealGrouped(12, 1, value); }

void Log(const std::string& label, float value) { core::DebugLog(label + Value(value)); }

// The current model's two-letter code of the phase, on a line of its own.
void LogPhase(int phase) { core::DebugLog("      " + core::ModelPhaseAbbrev(phase)); }

void DumpTotals(const core::EstimateRecord& e) {
  Log("curest^.nominalpdtop5 = ", e.nominalpdtop5);
  Log("curest^.nosced        = ", e.nosced);
  Log("curest^.completion    = ", e.completion);
  // The trial count is also the index of the entry logged, whatever the label says. Outside
  // 1..NUMTRIALS the function stops here, so a count of 0 leaves just the three totals above.
  int n = core::NumberOfTrials();
  if (n < 1 || n > core::NUMTRIALS) return;
  Log("curest^.mc_trials_size[NUMTRIALS]       = ", static_cast<float>(e.mc_trials_size[n]));
  Log("curest^.mc_trials_effort[NUMTRIALS]     = ", e.mc_trials_effort[n]);
  Log("curest^.mc_trials_cost[NUMTRIALS]       = ", e.mc_trials_cost[n]);
  Log("curest^.mc_trials_completion[NUMTRIALS] = ", e.mc_trials_completion[n]);
}

void DumpIncrements(const core::EstimateRecord& e) {
  // The cap keeps i inside the tables. Entry 0 is logged too: 3 increments give the blocks 0, 1, 2
  // and 3.
  int last = std::min<int>(e.increments, core::kIncrementMax);
  for (int i = 0; i <= last; ++i) {
    core::DebugLog("Increment " + core::FormatInt(i, 2));
    Log("   curest^.effortpdtop5[i] = ", e.effortpdtop5[i]);
    for (int s = 0; s <= 6; ++s) {
      LogPhase(s);
      Log("      curest^.effort[s,i]   = ", e.effort[s][i]);
      Log("      curest^.duration[s,i] = ", e.duration[s][i]);
      Log("      curest^.cost[s,i]     = ", e.cost[s][i]);
    }
  }
  // Breakage starts at increment 2, so an estimate with one increment logs none.
  for (int i = 2; i <= last && last > 1; ++i) {
    core::DebugLog("Increment " + core::FormatInt(i, 2));
    for (int b = 1; b <= 5; ++b) {
      LogPhase(b);
      Log("      curest^.breakageeffort[b,i] = ", e.breakageeffort[b][i]);
      Log("      curest^.breakagecost[b,i]   = ", e.breakagecost[b][i]);
    }
  }
}

void DumpComponents(const core::EstimateRecord& e) {
  // The list is read from slot 1 up to its first null; the size test comes first so that a full
  // list is not overrun.
  for (int k = 1; k < static_cast<int>(core::PreOrderList.size()) && core::PreOrderList[k] != nullptr; ++k) {
    const core::ComponentRecord& c = *core::PreOrderList[k];
    core::DebugLog("Component " + c.name.str() + ", Increment " + core::FormatInt(c.increment, 2));
    for (int p = 0; p <= 7; ++p) {
      LogPhase(p);
      Log("      c^.effort[p]      = ", c.effort[p]);
      Log("      c^.costofphase[p] = ", c.costofphase[p]);
    }
    Log("   c^.nominalpdtop5 = ", c.nominalpdtop5);
    Log("   c^.nominalmn     = ", c.nominalmn);
  }
}

}  // namespace

void DumpResultTables() {
  const core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->model == nullptr) return;
  DumpTotals(*e);
  DumpIncrements(*e);
  DumpComponents(*e);
}

}  // namespace commands
