/*
 * Calculates the current estimate when it is due, then refreshes the windows once if that
 * succeeded or a refresh was pending.
 */
#include "commands/AutoEstimate.h"

#include "commands/FileState.h"
#include "core/Calculate.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"

namespace commands {

void AutoEstimate() {
  if (ReadingEstimateFile || ImportingUSCFile) return;
  bool calculated = false;
  if (core::AutomaticEstimation && core::curest != nullptr && core::curest->needscalc) {
    bool failed = false;
    core::CalculateEstimate(failed);
    // A failed calculation does not trigger the refresh by itself.
    calculated = !failed;
  }
  if (calculated || core::RecalcNeeded) {
    core::hooks().AutoEstimate();
    core::RecalcNeeded = false;
  }
}

}  // namespace commands
