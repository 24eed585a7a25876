/*
 * Copies the core estimate list and its current pointer into a snapshot that can be compared
 * later.
 */
#include "Program.h"

#include "core/Estimate.h"

namespace oldfiles_test {

EstimateListState CurrentEstimateList() {
  EstimateListState state;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    state.estimates.emplace_back(e, e->name.str());
  }
  state.current = core::curest;
  return state;
}

}  // namespace oldfiles_test
