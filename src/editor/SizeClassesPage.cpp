/*
 * Builds one column of cells for the model's size-class bounds and formats the stored bounds,
 * which are 1000 times the shown values.
 */
#include "editor/SizeClassesPage.h"

#include <array>

#include "core/NumberText.h"
#include "editor/CellSetupMaker.h"
#include "modelfiles/EditorServices.h"
#include "models/ModelRecord.h"

namespace editor {

namespace {

// Needs one name for every class: a larger kSizeClassCount would leave null entries here, and the
// hint text is built from them.
constexpr std::array<const char*, models::kSizeClassCount> kClassNames = {"Small", "Intermediate", "Medium", "Large",
                                                                          "Very Large"};

}  // namespace

std::vector<CellSetup> SizeClassesCells() {
  std::vector<CellSetup> cells;
  for (int r = 1; r <= models::kSizeClassCount; ++r) {
    // Row 1 edits class 0 at top 158, row 5 edits class 4 at top 318.
    CellSetup c = MakeCell({r, 1, 365, 118 + 40 * r}, "I", 4, "19 " + std::to_string(r - 1) + " ",
                           std::string("Define the size of a ") + kClassNames[r - 1] +
                               " project (for table interpolation)",
                           kSizeClassesHelpContext);
    LinkColumn(c, 1, models::kSizeClassCount);
    cells.push_back(c);
  }
  return cells;
}

std::string SizeClassText(int row) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || row < 1 || row > models::kSizeClassCount) return {};
  // A stored bound of 128000 shows as 128.
  return core::FormatReal(4, 0, m->SizeClassBounds[row - 1] / 1000.0);
}

}  // namespace editor
