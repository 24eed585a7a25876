#pragma once
// The "Function Point Weight" and "Function Point Cmplx" pages as computing
// code: the function points one instance of each function type counts at
// each complexity, and the processing complexity adjustment factor, derived
// from 14 degrees of influence (0.65 + their sum / 100) or entered directly.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kFunctionPointWeightHelpContext = 9;
inline constexpr int kComplexityHelpContext = 8;
inline constexpr int kFunctionTypes = 5;
inline constexpr int kComplexities = 3;
inline constexpr int kFactorRows = 7;
inline constexpr int kAdjustmentColumn = 3;

// Row = function type + 1, column = complexity + 1.
std::vector<CellSetup> FunctionPointWeightCells();
std::string FunctionPointWeightText(int row, int column);

// The 14 factors in columns 1 and 2 (rows 1..7) and the adjustment factor
// in cell (1, 3); the factors are editable while the factor is derived, the
// adjustment factor while it is entered.
std::vector<CellSetup> ComplexityCells();
std::string ComplexityCellText(int row, int column);
bool AdjustmentFactorDerived();
// "40 " + the text the adjustment factor's cell shows: it is entered from now on.
void UseEnteredAdjustmentFactor(const std::string& shown);
// "43 0 0 " + the text of the first factor's cell: it is derived from now on.
void UseDerivedAdjustmentFactor(const std::string& firstFactor);

}  // namespace editor
