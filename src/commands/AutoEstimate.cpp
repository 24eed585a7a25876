#include "commands/AutoEstimate.h"

#include "commands/FileState.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/UiState.h"

namespace commands {

void AutoEstimate() {
  if (ReadingEstimateFile || ImportingUSCFile) return;
  bool calculated = false;
  if (core::RecalcNeeded || calculated) {
    core::hooks().AutoEstimate();
    core::RecalcNeeded = false;
  }
}

}  // namespace commands
