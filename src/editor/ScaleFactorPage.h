#pragma once
// The "Scale Factors" page as data: the COCOMO II scale-factor weights in a
// grid of five scale factors by six ratings, and the default rating of each.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kScaleFactorHelpContext = 200300;
inline constexpr int kScaleFactorRows = 5;
inline constexpr int kScaleFactorRatings = 6;

// The 30 cells: cell (f, r) edits the weight of scale factor f - 1 at rating
// r; enabled only for a COCOMO II model.
std::vector<CellSetup> ScaleFactorCells();
std::string ScaleFactorCellText(int factor, int rating);
// "63 " + (f - 1) + r in two characters: the default rating of factor f.
void SetDefaultScaleFactorRating(int factor, int rating);
// The default rating 1..6 of factor f (1..5); 0 outside.
int DefaultScaleFactorRating(int factor);
bool ScaleFactorsEditable();

}  // namespace editor
