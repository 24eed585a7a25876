/*
 * Presents the scale-factor weights of the current model as a grid of editable cells and sends a
 * chosen default rating as a command. Callers count factors and ratings from 1, while the commands
 * and the record's arrays count factors from 0, so each access shifts the factor by one.
 */
#include "editor/ScaleFactorPage.h"

#include "core/NumberText.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/ModelCommandProcessor.h"

namespace editor {

namespace {

bool InGrid(int factor, int rating) {
  return factor >= 1 && factor <= kScaleFactorRows && rating >= 1 && rating <= kScaleFactorRatings;
}

// The factor is shifted to 0-based but the rating is not: factor 3 at rating 4 becomes "2"
// followed by 4 in two characters. Commands 63 and 64 share this form.
std::string Address(int factor, int rating) { return std::to_string(factor - 1) + core::FormatInt(rating, 2); }

}  // namespace

bool ScaleFactorsEditable() {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  return m != nullptr && m->ModelKind == 2;
}

std::vector<CellSetup> ScaleFactorCells() {
  std::vector<CellSetup> cells;
  for (int f = 1; f <= kScaleFactorRows; ++f) {
    for (int r = 1; r <= kScaleFactorRatings; ++r) {
      CellSetup c;
      c.row = f;
      c.column = r;
      c.command = "64 " + Address(f, r);
      c.picture = "X.XXXX";
      c.maxLength = 6;
      c.width = 56;
      c.left = 80 * r + 145;
      c.top = 60 * f + 67;
      c.hint = "Enter a COCOMO II Scale Factor";
      c.helpContext = kScaleFactorHelpContext;
      c.above = {f == 1 ? 1 : f - 1, r};
      c.below = {f == kScaleFactorRows ? f : f + 1, r};
      // Fixed when the cell is built, so a model of another kind needs new cells.
      c.enabled = ScaleFactorsEditable();
      cells.push_back(c);
    }
  }
  return cells;
}

std::string ScaleFactorCellText(int factor, int rating) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || !InGrid(factor, rating)) return {};
  // The rating indexes the array unshifted, as in Address.
  return core::FormatReal(6, 4, m->ScaleFactorWeights[factor - 1][rating]);
}

void SetDefaultScaleFactorRating(int factor, int rating) {
  if (InGrid(factor, rating)) modelfiles::TormetCommand("63 " + Address(factor, rating));
}

// 0 cannot be mistaken for a rating, as ratings start at 1.
int DefaultScaleFactorRating(int factor) {
  const models::ModelRecord* m = modelfiles::CurrentModel();
  if (m == nullptr || factor < 1 || factor > kScaleFactorRows) return 0;
  return m->DefaultScaleRatings[factor - 1];
}

}  // namespace editor
