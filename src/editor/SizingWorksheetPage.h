#pragma once
// The "Sizing" page as data: the model's sizing worksheet of up to 8 rows
// and 5 columns, with the row headings and abbreviations, the column
// headings and the size per instance of every cell. Worksheet row j uses
// row j + 1 of the frame's grid, worksheet column i grid column i + 2; the
// column headings stand in grid row 1, the row headings and abbreviations in
// grid columns 1 and 2.
#include <string>
#include <vector>

#include "editor/EquationsPage.h"

namespace editor {

inline constexpr int kSizingHelpContext = 700311;
inline constexpr int kSizingRowMax = 8;
inline constexpr int kSizingColumnMax = 5;

// The 61 cells, each enabled as SizingCellEnabled says.
std::vector<CellSetup> SizingCells();
// Only while the worksheet is enabled: a column heading within the column
// count, a row heading or abbreviation within the row count, a size cell
// within both.
bool SizingCellEnabled(int row, int column);
// Texts with trailing blanks removed; sizes in 10 characters, 3 decimals.
std::string SizingCellText(int row, int column);

int SizingRowCount();
int SizingColumnCount();
// The up-down controls: a count in range is set in the record and sent
// ("94 n", "95 n"); anything else changes nothing.
void SetSizingRowCount(int rows);
void SetSizingColumnCount(int columns);

}  // namespace editor
