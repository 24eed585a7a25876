/*
 * Supplies the cells and texts of the two function point pages and the commands that switch how
 * the adjustment factor is obtained. InfluenceOf ties the complexity page together: cells, texts
 * and the sum all use it to find a factor in the model's table. The model's PcafFromInfluence flag
 * decides which cells can be edited and whether the shown adjustment factor is computed or stored.
 * Edits and switches leave as commands; the model is not written here.
 */
#include "editor/FunctionPointPage.h"

#include "core/NumberText.h"
#include "editor/CellSetupMaker.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

// The degree of influence of factor cell (row 1..7, column 1..2) as its
// place in the [3][5] table, row-major.
std::array<int, 2> InfluenceOf(int row, int column) {
  // Fills column 1 before column 2: row 1 of column 2 is entry 7, which lands at [1][2] in rows of
  // five. The last factor is entry 13, at [2][3].
  const int entry = (column - 1) * kFactorRows + row - 1;
  return {entry / models::kInfluenceColumns, entry % models::kInfluenceColumns};
}

bool IsFactorCell(int row, int column) { return row >= 1 && row <= kFactorRows && (column == 1 || column == 2); }

bool Derived(const models::ModelRecord& m) { return m.PcafFromInfluence != 0; }

float DerivedFactor(const models::ModelRecord& m) {
  float sum = 0;
  for (int column = 1; column <= 2; ++column)
    for (int row = 1; row <= kFactorRows; ++row) {
      const auto [i, j] = InfluenceOf(row, column);
      sum += m.DegreesOfInfluence[i][j];
    }
  // Fourteen influences of 3 sum to 42 and give 0.65 + 0.42 = 1.07.
  return 0.65f + sum / 100;
}

}  // namespace

std::vector<CellSetup> FunctionPointWeightCells() {
  std::vector<CellSetup> cells;
  for (int t = 0; t < kFunctionTypes; ++t) {
    for (int c = 0; c < kComplexities; ++c) {
      CellSetup s = MakeCell({t + 1, c + 1, 100 * c + 280, 40 * t + 152}, "I", 3,
                             "42 " + std::to_string(t) + core::FormatInt(c, 2) + " ",
                             "How many function points per instance?", kFunctionPointWeightHelpContext);
      LinkColumn(s, 1, kFunctionTypes);
      cells.push_back(s);
    }
  }
  return cells;
}

std::string FunctionPointWeightText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > kFunctionTypes || column < 1 || column > kComplexities) return {};
  return core::FormatInt(m->FunctionPointWeights[row - 1][column - 1], 3);
}

std::vector<CellSetup> ComplexityCells() {
  std::vector<CellSetup> cells;
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return cells;
  for (int column = 1; column <= 2; ++column) {
    for (int row = 1; row <= kFactorRows; ++row) {
      const auto [i, j] = InfluenceOf(row, column);
      CellSetup c = MakeCell({row, column, column == 1 ? 235 : 435, 35 * row + 129}, "X.XX", 4,
                             "43 " + std::to_string(i) + " " + std::to_string(j) + " ",
                             "Enter a value between 0.00 and 5.00", kComplexityHelpContext);
      LinkColumn(c, 1, kFactorRows);
      // Exactly one side is editable, the factors or the adjustment factor below, so the cells
      // must be built again after the flag changes.
      c.enabled = Derived(*m);
      cells.push_back(c);
    }
  }
  CellSetup factor = MakeCell({1, kAdjustmentColumn, 444, 102}, "X.XX", 4, "40 ",
                              "Enter a value for the Complexity Adjustment Factor", kComplexityHelpContext);
  factor.enabled = !Derived(*m);
  cells.push_back(factor);
  return cells;
}

std::string ComplexityCellText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr) return {};
  if (row == 1 && column == kAdjustmentColumn)
    return core::FormatReal(4, 2, Derived(*m) ? DerivedFactor(*m) : m->PcafValue);
  // Column 3 has a value in row 1 alone; its other rows give an empty text.
  if (!IsFactorCell(row, column)) return {};
  const auto [i, j] = InfluenceOf(row, column);
  return core::FormatReal(4, 2, m->DegreesOfInfluence[i][j]);
}

bool AdjustmentFactorDerived() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m != nullptr && Derived(*m);
}

// Sends what an edit of the adjustment cell would send, so the shown value, rounded to two
// decimals, becomes the entered one.
void UseEnteredAdjustmentFactor(const std::string& shown) { modelfiles::TormetCommand("40 " + shown); }

void UseDerivedAdjustmentFactor(const std::string& firstFactor) {
  // Resends the first factor through its own cell's command, with [0][0] as its place in the
  // table.
  modelfiles::TormetCommand("43 0 0 " + firstFactor);
}

}  // namespace editor
