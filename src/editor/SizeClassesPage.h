#pragma once
// The "Sizes" page as computing code: the five size-class break points of
// the model, shown and taken in thousands of lines of code. Their order is
// kept by the model command itself (error 7).
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kSizeClassesHelpContext = 600500;

// Rows 1..5 of column 1: size classes Small .. Very Large, "19 0 " .. "19 4 ".
std::vector<CellSetup> SizeClassesCells();
// The break point of row 1..5 in thousands, no decimals, halves away from
// zero, in four characters.
std::string SizeClassText(int row);

}  // namespace editor
