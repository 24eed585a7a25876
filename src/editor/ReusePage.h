#pragma once
// The "Reuse" and "Reuse Weights" pages as data: reuse on or off, the reuse
// classes and their names, the names of the worksheet's three dimensions,
// and for a chosen class a weight per worksheet cell in thousandths of a
// percent (100000 = 100 %).
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kReuseHelpContext = 700316;
inline constexpr int kReuseWeightsHelpContext = 700318;
inline constexpr int kReuseClassRows = 6;
inline constexpr int kReuseDimensionRows = 3;

bool ReuseEnabled();
int ReuseClassCount();
// "Enable Reuse for Sizing?": "111 1" or "111 0".
void SetReuseEnabled(bool on);
// The class up-down: a count 1..6 is set in the record and sent as "114 n".
void SetReuseClassCount(int classes);

// "Reuse": class names in column 1 (rows 1..6), dimension names in column 2
// (rows 1..3); enabled as ReuseCellEnabled says.
std::vector<CellSetup> ReuseCells();
bool ReuseCellEnabled(int row, int column);
std::string ReuseCellText(int row, int column);

// The class names 1..n (trailing blanks removed), as the class list offers
// them; none while reuse is off.
std::vector<std::string> ReuseClassChoices();
// The class the weight page shows for the list's index (-1: none chosen):
// index + 1, lowered to the class count.
int ShownReuseClass(int listIndex);
// "Reuse Weights": cell (worksheet row 1..8, column 1..5) edits the weight
// of class k; enabled within the worksheet's counts while reuse is on.
std::vector<CellSetup> ReuseWeightCells(int reuseClass);
std::string ReuseWeightCellText(int row, int column, int reuseClass);
// Row heading 1..8 and column heading 1..5 of the worksheet, and whether
// each is enabled.
std::string ReuseRowHeading(int row);
std::string ReuseColumnHeading(int column);
bool ReuseRowHeadingEnabled(int row);
bool ReuseColumnHeadingEnabled(int column);

}  // namespace editor
