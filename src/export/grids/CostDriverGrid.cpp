// The Cost Driver report as a grid: every component's effort adjustment
// factor, and the setting and effort multiplier of each cost driver that some
// component defines. The shown drivers and the setting texts are the Cost
// Driver page's own.
#include "core/NumberText.h"
#include "core/Params.h"
#include "export/grids/GridReport.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace exports {

namespace {

// The multiplier of a driver: the development multiplier of phase 1 for a
// rated driver, the value itself for a numeric one.
float Multiplier(core::ComponentRecord* c, int slot) {
  bool sameasdev = false;
  bool rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot, true, sameasdev, rated, rating, value);
  return rated ? core::DriverMultiplier(c, slot, true, 1) : value;
}

}  // namespace

GridExtent FillCostDriverGrid(const GridContext& context, ReportGrid& grid) {
  const std::vector<int> slots = reports::ShownDriverSlots(context.components);
  grid.Set(1, 1, "Component Name");
  grid.Set(2, 1, "EAF");
  int column = 2;
  for (int slot : slots) {
    const std::string abbreviation = reports::DriverAbbreviation(slot);
    grid.Set(++column, 1, abbreviation);
    grid.Set(++column, 1, abbreviation + " (EM)");
  }
  int row = 1;
  for (core::ComponentRecord* c : context.components) {
    row = GridIndex(row + 1);
    grid.Set(1, row, c->name.str());
    grid.Set(2, row, core::FormatReal(8, 4, reports::ComponentEaf(c)));
    int at = 2;
    for (int slot : slots) {
      grid.Set(++at, row, reports::DriverSetting(c, slot, 6, 4));
      grid.Set(++at, row, core::FormatReal(6, 4, Multiplier(c, slot)));
    }
  }
  return {GridIndex(row), GridIndex(column)};
}

}  // namespace exports
