#pragma once
// The help texts of a model's size-driver cells: a COSYSMO model carries one
// rich-text document per size driver (the same in each of the driver's
// columns); every other model carries "No help defined." in each cell.
#include <string>
#include <vector>

#include "models/ModelRecord.h"

namespace modelfiles {

// The document of size driver d (1 "Number of System Requirements",
// 2 interfaces, 3 algorithms, any other operational scenarios) as the lines
// of its RTF; the column does not change it.
std::vector<std::string> CosysmoDriverHelpText(int driver);
// Fills all 8 x 5 cells: the COSYSMO documents for a COSYSMO model, else
// "No help defined.".
void BuildDriverHelpTexts(models::ModelRecord& model);

}  // namespace modelfiles
