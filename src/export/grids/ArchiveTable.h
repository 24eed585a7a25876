#pragma once
// The Archive grid's component table: one wide row per component under one
// fixed set of columns. Every row is written under the same headings; a
// column that a component does not define (a cost driver the model leaves
// undefined for it) stays empty in that row instead of shifting the columns
// after it. The table keeps every column, however many the model needs.
#include <functional>
#include <string>
#include <vector>

#include "export/grids/GridContext.h"
#include "export/grids/ReportGrid.h"

namespace exports {

struct ArchiveColumn {
  std::string above;   // super-heading in the row before the header; may be empty
  std::string header;  // header row text
  std::function<std::string(core::ComponentRecord*)> cell;
};

// Writes the header at headerRow (super-headings one row above), then one row
// per component from column 1. Rows: the last component row; columns: one
// past the last column (that column stays empty).
GridExtent WriteArchiveTable(const std::vector<ArchiveColumn>& columns,
                             const std::vector<core::ComponentRecord*>& components, int headerRow,
                             ReportGrid& grid);

// A driver's cell text for a component: "* " when it inherits the setting,
// then the rating's long name or the typed multiplier; "Undefined" alone when
// the model gives it no multiplier.
std::string ArchiveDriverText(const GridContext& context, core::ComponentRecord* c, int slot, bool development);

// One column per cost driver (SCED excepted; for the maintenance settings,
// which COCOMO models alone carry, MODP excepted under Ada COCOMO) that at
// least one component defines: the union over the components, in slot order.
std::vector<ArchiveColumn> ArchiveDriverColumns(const GridContext& context, bool development);

// Every column of the table in its order: identity, results, cost drivers,
// size, adaptation, maintenance, function points, size-driver counts, phase
// costs and the labour distribution (the groups of the model's family).
std::vector<ArchiveColumn> ArchiveComponentColumns(const GridContext& context);

}  // namespace exports
