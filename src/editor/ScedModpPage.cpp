/*
 * Supplies the cells and texts of two factor tables that share the seven ratings as rows.
 * FactorCell gives the parts both have in common, and each page adds its hint, position and help
 * context. Cells count rows and columns from 1, while commands, name tables and record arrays
 * count from 0. Without a current model the cells are still built, but their texts are empty.
 */
#include "editor/ScedModpPage.h"

#include "core/NumberText.h"
#include "modelfiles/EditorServices.h"

namespace editor {

namespace {

// Indexed by rating 0..6. The hints below and the record's factors use the same order, so the
// three must be changed together.
constexpr const char* kRatingNames[kScedRatings] = {"Extra Low", "Very Low",  "Low",       "Nominal",
                                                     "High",      "Very High", "Extra High"};
constexpr const char* kSizeClassNames[kModpSizeClasses] = {"Small", "Intermediate", "Medium", "Large",
                                                           "Very Large"};
// The numbers in these hints are fixed examples; they do not follow the factors stored in the
// model.
constexpr const char* kScedHints[kScedRatings] = {
    "0.50 means a project with SCED set to Extra Low would finish in half the Nominal time",
    "0.75 means a project with SCED set to Very Low would finish in 75% of the Nominal time",
    "0.85 means a project with SCED set to Low would finish in 85% of the Nominal time",
    "You should probably leave Nominal set to 1.00",
    "1.30 means a project with SCED set to High would finish in 130% of the Nominal time",
    "1.60 means a project with SCED set to Very High would finish in 160% of the Nominal time",
    "2.00 means a project with SCED set to Extra High would finish in double the Nominal time"};

// Rows 1..7 of a column: Up in the first and Down in the last stay put.
CellSetup FactorCell(int row, int column, std::string command) {
  // Members not named here keep the defaults of CellSetup, so the caller has to fill in hint,
  // left, top and help context.
  return {.row = row, .column = column, .command = std::move(command), .picture = "X.XXXX", .maxLength = 6,
          .width = 56, .above = {row == 1 ? 1 : row - 1, column},
          .below = {row == kScedRatings ? row : row + 1, column}};
}

}  // namespace

// An index outside the table gives an empty text, never a null pointer.
const char* ScedRatingName(int rating) { return rating >= 0 && rating < kScedRatings ? kRatingNames[rating] : ""; }

const char* ModpSizeClassName(int sizeClass) {
  return sizeClass >= 0 && sizeClass < kModpSizeClasses ? kSizeClassNames[sizeClass] : "";
}

std::vector<CellSetup> ScedCells() {
  std::vector<CellSetup> cells;
  for (int k = 0; k < kScedRatings; ++k) {
    // Nominal is rating 3: it uses row 4, its top is 129 + 140 = 269, and its command carries a 3.
    CellSetup c = FactorCell(k + 1, 1, "47 " + core::FormatInt(k, 2) + " ");
    c.hint = kScedHints[k];
    c.left = 370;
    c.top = 129 + 35 * (k + 1);
    c.helpContext = kScedHelpContext;
    cells.push_back(c);
  }
  return cells;
}

std::string ScedCellText(int row) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > kScedRatings) return {};
  return core::FormatReal(6, 4, m->ScedScheduleFactor[row - 1]);
}

std::vector<CellSetup> ModpCells() {
  std::vector<CellSetup> cells;
  for (int r = 0; r < kScedRatings; ++r) {
    for (int s = 0; s < kModpSizeClasses; ++s) {
      // The command names the size class before the rating, the reverse of the grid's row and
      // column. Cell (3, 2) is rating 2 of size class 1, so its command has 1 first and then 2,
      // and it stands at left 263, top 231.
      CellSetup c = FactorCell(r + 1, s + 1, "46 " + core::FormatInt(s, 1) + core::FormatInt(r, 2) + " ");
      c.hint = "Enter an Effort Multiplier.  Only used in COCOMO 81 models.";
      c.left = 73 + 95 * (s + 1);
      c.top = 126 + 35 * (r + 1);
      c.helpContext = kModpHelpContext;
      cells.push_back(c);
    }
  }
  return cells;
}

std::string ModpCellText(int row, int column) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > kScedRatings || column < 1 || column > kModpSizeClasses) return {};
  // The array has the size class as its first index too: cell (3, 2) reads entry [1][2].
  return core::FormatReal(6, 4, m->ModpMaintBySize[column - 1][row - 1]);
}

}  // namespace editor
