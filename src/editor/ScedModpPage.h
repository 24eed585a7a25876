#pragma once
// The "SCED Acceleration" and "MODP Maintenance" pages as data: the seven
// schedule factors of the SCED ratings, and the maintenance effort
// multipliers of MODP by rating (rows) and size class (columns).
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kScedHelpContext = 300500;
inline constexpr int kModpHelpContext = 300400;
inline constexpr int kScedRatings = 7;
inline constexpr int kModpSizeClasses = 5;

// Rating names "Extra Low" .. "Extra High" (0..6) and size-class names
// "Small" .. "Very Large" (0..4).
const char* ScedRatingName(int rating);
const char* ModpSizeClassName(int sizeClass);

// Rating k uses cell (k + 1, 1): "47 " + k (2) + " ".
std::vector<CellSetup> ScedCells();
std::string ScedCellText(int row);
// Rating r and size class s use cell (r + 1, s + 1): "46 " + s (1) + r (2) + " ".
std::vector<CellSetup> ModpCells();
std::string ModpCellText(int row, int column);

}  // namespace editor
