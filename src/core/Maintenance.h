#pragma once
// Annual maintenance and cost: phase 7 of every component from the
// maintenance equation, and the pricing of every phase effort with the cost
// per person-month of its phase.
#include <cstdint>

namespace core {

struct ComponentRecord;

void ComputeMaintenance(uint8_t& state);
// Phase 7 effort of every component, r being the maintenance size per
// person-month of the whole estimate (0: no maintenance effort).
void SpreadMaintenanceEffort(double sizePerEffort);
// Costs of phases 0 and 1 of column 0 while the leaves hold the whole
// project's spread, leaf by leaf inside another walk over every leaf: the
// constructor clears column 0's costs, Add prices one leaf's phases 0 and 1.
class SharedPhaseCosts {
 public:
  SharedPhaseCosts();
  void Add(ComponentRecord* leaf);

 private:
  bool known_;
};
void ComputeCosts();

}  // namespace core
