/*
 * Builds the text cells of a wide component grid in two steps. A list of columns is made first,
 * each with a function that gives its cell for one component, and the writer then applies that
 * list to every component. The same driver text decides whether a driver gets a column and fills
 * its cells, so the two decisions agree.
 */
#include "export/grids/ArchiveTable.h"

#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "reports/PageReports.h"

namespace exports {

namespace {

constexpr int kScedSlot = 9;
constexpr int kModpSlot = 5;
const char* const kUndefined = "Undefined";

bool SlotTakesPart(const GridContext& context, int slot, bool development) {
  if (slot == kScedSlot) return false;
  if (development) return true;
  // MODP drops out of the maintenance settings only when ModelKind is 1; without a model it stays
  // in.
  return context.model == nullptr || context.model->ModelKind != 1 || slot != kModpSlot;
}

bool Inherits(const core::ComponentRecord* c, int slot, bool development) {
  const size_t at = static_cast<size_t>(slot);
  return (development ? c->drivers->devinherit[at] : c->drivers->mninherit[at]) != 0;
}

}  // namespace

std::string ArchiveDriverText(const GridContext&, core::ComponentRecord* c, int slot, bool development) {
  bool sameasdev = false;
  bool rated = false;
  uint8_t rating = 0;
  float value = 0;
  core::EffectiveDriverRating(c, slot, development, sameasdev, rated, rating, value);
  std::string text;
  if (rated) {
    // A rated driver is tested by its phase 1 multiplier although its name is what gets printed; a
    // numeric one is tested by the printed value itself. Both return before the "* " mark is
    // added, so callers can compare the whole text with kUndefined.
    if (core::DriverMultiplier(c, slot, development, 1) < models::kUndefinedMultiplier) return kUndefined;
    text = core::RatingLevelName(rating, true);
  } else {
    if (value < models::kUndefinedMultiplier) return kUndefined;
    text = core::FormatReal(5, 3, value);
  }
  return (Inherits(c, slot, development) ? "* " : "") + text;
}

std::vector<ArchiveColumn> ArchiveDriverColumns(const GridContext& context, bool development) {
  std::vector<ArchiveColumn> columns;
  const std::string above = development ? std::string() : PhaseTitle(context, 7);
  for (int slot = 0; slot < core::kDriverSlots; ++slot) {
    if (!SlotTakesPart(context, slot, development)) continue;
    bool defined = false;
    for (core::ComponentRecord* c : context.components) {
      // Once one component defines the driver, the texts of the rest are no longer built. An empty
      // component list yields no columns.
      defined = defined || ArchiveDriverText(context, c, slot, development) != kUndefined;
    }
    if (!defined) continue;
    // The function keeps a reference to context, so the context must outlive the returned columns;
    // slot and development are copied.
    columns.push_back({above, reports::DriverAbbreviation(slot), [&context, slot, development](core::ComponentRecord* c) {
                         std::string text = ArchiveDriverText(context, c, slot, development);
                         return text == kUndefined ? std::string() : text;
                       }});
  }
  return columns;
}

GridExtent WriteArchiveTable(const std::vector<ArchiveColumn>& columns,
                             const std::vector<core::ComponentRecord*>& components, int headerRow,
                             ReportGrid& grid) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const long long column = static_cast<long long>(i + 1);
    // A super-heading needs a free row above headerRow.
    if (!columns[i].above.empty()) grid.Set(column, headerRow - 1, columns[i].above);
    grid.Set(column, headerRow, columns[i].header);
  }
  int row = headerRow;
  for (core::ComponentRecord* c : components) {
    row = GridIndex(row + 1);
    for (size_t i = 0; i < columns.size(); ++i) grid.Set(static_cast<long long>(i + 1), row, columns[i].cell(c));
  }
  // Three columns give a column extent of 4. Without components the row extent is headerRow.
  return {GridIndex(row), GridIndex(static_cast<long long>(columns.size()) + 1)};
}

}  // namespace exports
