#pragma once
// The base built-in model COCOMO_85: intermediate and detailed COCOMO 81 with
// its cost-driver, phase and activity tables. Every other built-in model, and
// every model read from a model file, starts as a whole copy of it.
#include <string_view>

#include "models/ModelRecord.h"

namespace models {

// Fills a zeroed record with COCOMO_85. Everything the model does not set
// stays zero; the help-text lists are none.
void BuildCOCOMO85Model(ModelRecord& model);

// The fixed keyword of cost-driver slot 0..55 ("ACAP" .. "CD99"); empty
// outside that range.
std::string_view CostDriverKeyword(int slot);

}  // namespace models
