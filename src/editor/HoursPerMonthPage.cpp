/*
 * Describes the page's single cell and formats the current model's hours for it, giving an empty
 * text without a model.
 */
#include "editor/HoursPerMonthPage.h"

#include "core/NumberText.h"
#include "modelfiles/EditorServices.h"

namespace editor {

CellSetup HoursPerMonthCell() {
  CellSetup c;
  c.row = 1;
  c.column = 1;
  c.command = std::string("5");
  c.picture = std::string("I");
  c.maxLength = 3;
  c.width = 32;
  c.left = 400;
  c.top = 249;
  c.hint = "It's important to set this figure properly -- your company could vary from the default by 10% or more";
  c.helpContext = kHoursPerMonthHelpContext;
  // The cell is its own neighbour, so the arrow keys stay on it.
  c.above = c.below = {1, 1};
  return c;
}

std::string HoursPerMonthText() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m == nullptr ? std::string() : core::FormatInt(m->HoursPerPM, 3);
}

}  // namespace editor
