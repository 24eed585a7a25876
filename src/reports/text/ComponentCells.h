#pragma once
// The cells that the Archive report's component pages and the Component Data
// report share: a cost driver's setting, a phase's cost per person-month and
// the component's effort adjustment factors.
#include <string>

#include "core/Component.h"

namespace reports::text {

// Driver slots that the cells name by their fixed place.
inline constexpr int kScedSlot = 9;
inline constexpr int kModpSlot = 5;

// 16 characters: the inherited mark, the development rating or value
// ("undefined" when the multiplier is not defined), then the maintenance
// setting or, for SCED, the schedule percentage.
std::string DriverCell(core::ComponentRecord* c, int driver);
// The inherited mark, the labour-mix mark, the currency and the cost per
// person-month of the phase.
std::string CostCell(core::ComponentRecord* c, int phase);
// Development effort over PD..P5 per nominal effort, and maintenance effort
// per nominal maintenance effort; 0 when the nominal effort is 0.
float DevelopmentEaf(const core::ComponentRecord* c);
float MaintenanceEaf(const core::ComponentRecord* c);
// The developed size per effort over PD..P5, and cost over PD..P5 per size.
float SizePerEffort(const core::ComponentRecord* c);
float CostPerSize(const core::ComponentRecord* c);
// "*" when the flag is set, else a blank.
std::string Mark(bool set, char mark = '*');

}  // namespace reports::text
