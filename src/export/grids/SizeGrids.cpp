// The size side of an estimate as grids, one row per component: the Size,
// Size Summary, Maintenance Size and Size Detail reports. The sizing method,
// the REVL text, the level and the distribution texts are the page reports'
// own routines.
#include <algorithm>

#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"
#include "reports/PageReports.h"
#include "reports/TablePage.h"

namespace exports {

namespace {

// Headings go in row 1 from column 1 on, so their order fixes the column numbers that the row
// writers below use.
void WriteHeading(ReportGrid& grid, const std::vector<std::string>& headings) {
  for (size_t i = 0; i < headings.size(); ++i) grid.Set(static_cast<long long>(i + 1), 1, headings[i]);
}

// The estimate's useamcf switch decides both how the maintained size is computed and which columns
// the maintenance grid has.
bool MaintainedAsCocomoII(const GridContext& context) { return context.estimate->useamcf != 0; }

std::string Maintained(const GridContext& context, core::ComponentRecord* c, int width) {
  return core::FormatSizeGrouped(width, core::ComponentTotalSize(c, MaintainedAsCocomoII(context)));
}

// Level and name, the first two cells of every size grid's row.
void WriteLevelAndName(ReportGrid& grid, int row, const core::ComponentRecord* c) {
  grid.Set(1, row, reports::LevelText(c));
  grid.Set(2, row, c->name.str());
}

// The component rows; answers the last row written.
template <class RowWriter>
int WriteComponentRows(const GridContext& context, ReportGrid& grid, RowWriter writeRow) {
  // Row 1 is the heading. With no components it is also the answer, so callers can use the result
  // as the extent.
  int row = 1;
  for (core::ComponentRecord* c : context.components) {
    row = GridIndex(row + 1);
    WriteLevelAndName(grid, row, c);
    // The callback fills the columns from 3 on; it must leave the first two alone, as they are
    // already written.
    writeRow(row, c);
  }
  return row;
}

// "Increment Breakage SLOC" after the components when there is breakage.
int WriteBreakageRow(const GridContext& context, ReportGrid& grid, int row) {
  const double breakage = core::TotalBreakageSize(context.estimate);
  // Without breakage the row number comes back unchanged, so the caller's extent does not grow.
  if (breakage <= 0) return row;
  row = GridIndex(row + 1);
  grid.Set(2, row, "Increment Breakage SLOC");
  grid.Set(4, row, core::FormatSizeGrouped(8, breakage));
  return row;
}

// Fills the columns New Lines to UNFM of the Size grid. The percentages are asked for in the order
// 1, 0, 2 because the headings run DM, CM, IM; putting the indexes in numeric order would swap the
// first two.
void WriteAdaptation(ReportGrid& grid, int row, core::ComponentRecord* c) {
  const std::string texts[] = {
      core::FormatSizeGrouped(8, c->ndsi),
      core::FormatSizeGrouped(8, c->adsi),
      core::FormatInt(core::ComponentAdaptPercent(c, 1), 3),
      core::FormatInt(core::ComponentAdaptPercent(c, 0), 3),
      core::FormatInt(core::ComponentAdaptPercent(c, 2), 3),
      core::FormatInt(core::ComponentAssessment(c), 3),
      core::FormatInt(core::ComponentSwUnderstanding(c), 3),
      core::FormatReal(4, 2, core::ComponentUnfamiliarity(c)),
  };
  // Eight texts from column 7 to column 14; column 15 is left for the distribution.
  for (int i = 0; i < 8; ++i) grid.Set(7 + i, row, texts[i]);
}

// A point shape is a single value, so there is no distribution worth showing.
bool HasDistribution(const core::ComponentRecord* c) { return c->slocdist.shape != core::kShapePoint; }

// The size-driver dimensions of the model: drivers, complexities and reuse
// categories; a model without reuse categories has one.
struct SizeItems {
  int drivers = 0;
  int complexities = 0;
  int reuse = 0;
  bool named = false;  // the reuse category's name heads its items
};

SizeItems ModelSizeItems(const models::ModelRecord* m) {
  SizeItems items;
  // All counts stay zero without a model, so ForEachItem visits nothing and the detail grid keeps
  // its four fixed columns.
  if (m == nullptr) return items;
  // The counts index the model's name tables later, so they are held within the tables' limits
  // here.
  items.drivers = std::clamp<int>(m->ProxyCount, 0, models::kProxyMax);
  items.complexities = std::clamp<int>(m->ComplexityCount, 0, models::kComplexityMax);
  items.named = m->ReuseWeightsEnabled != 0;
  // Without reuse weights the loops still need one pass, made with reuse category 1, whatever the
  // model's category count says.
  items.reuse = items.named ? std::clamp<int>(m->ReuseClassCount, 0, models::kReuseClassMax) : 1;
  return items;
}

// Joins the names with single blanks after trimming the padding of each field: "New", "Easy" and
// "Interfaces" become "New Easy Interfaces", or "Easy Interfaces" when the reuse category is not
// named.
std::string ItemHeading(const models::ModelRecord* m, const SizeItems& items, int reuse, int complexity,
                        int driver) {
  std::string heading;
  if (items.named) heading = core::TrimTrailing(core::FieldText(m->ReuseClassNames[reuse])) + " ";
  return heading + core::TrimTrailing(core::FieldText(m->ComplexityNames[complexity])) + " " +
         core::TrimTrailing(core::FieldText(m->ProxyNames[driver]));
}

std::string DeliveredText(core::ComponentRecord* c) {
  return core::TrimLeading(core::FormatSizeGrouped(9, core::ComponentDeliveredSize(c)));
}

// Runs the visit over every size-driver item in the grid's column order.
template <class Visit>
void ForEachItem(const SizeItems& items, Visit visit) {
  // The first item gets column 5, after the four fixed ones. The driver changes fastest and the
  // reuse category slowest: with 2 categories, 3 complexities and 4 drivers, the first category
  // fills columns 5 to 16 and the second starts at 17. Headings and rows both come through here,
  // which keeps them aligned.
  int column = 4;
  for (int reuse = 1; reuse <= items.reuse; ++reuse) {
    for (int complexity = 1; complexity <= items.complexities; ++complexity) {
      for (int driver = 1; driver <= items.drivers; ++driver) visit(++column, reuse, complexity, driver);
    }
  }
}

// Sums every size-driver count of the tree into the parents, so that a
// parent's totals do not depend on whether some other report summed them
// before.
void RollUpSizeDriverCounts(const GridContext& context) {
  const models::ModelRecord* m = context.model;
  const int drivers = std::clamp<int>(m->ProxyCount, 0, models::kProxyMax);
  const int complexities = std::clamp<int>(m->ComplexityCount, 0, models::kComplexityMax);
  const int reuse = std::clamp<int>(m->ReuseClassCount, 0, models::kReuseClassMax);
  // Each combination of driver, complexity and reuse category is summed on its own from the top
  // component, so a combination left out would leave the parents' counts for it as they were.
  for (int a = 1; a <= drivers; ++a) {
    for (int b = 1; b <= complexities; ++b) {
      for (int r = 1; r <= reuse; ++r) core::SumSizeDriverCounts(context.estimate->topcomponent, a, b, r);
    }
  }
}

// One column per driver in place of the fixed columns of the other models. The counts are rolled
// up first because the driver totals read for parent rows depend on it.
GridExtent FillCosysmoSizeSummary(const GridContext& context, ReportGrid& grid) {
  RollUpSizeDriverCounts(context);
  const int drivers = std::clamp<int>(context.model->ProxyCount, 0, models::kProxyMax);
  grid.Set(1, 1, "Level");
  grid.Set(2, 1, "Component Name");
  for (int k = 1; k <= drivers; ++k) {
    // Driver k sits in column k + 2, so four drivers take columns 3 to 6 and the total takes
    // column 7. The row writer below uses the same offsets.
    grid.Set(k + 2, 1, core::TrimTrailing(core::FieldText(context.model->ProxyNames[k])));
  }
  grid.Set(drivers + 3, 1, "Total EREQ");
  int row = WriteComponentRows(context, grid, [&](int r, core::ComponentRecord* c) {
    for (int k = 1; k <= drivers; ++k) grid.Set(k + 2, r, core::FormatSizeGrouped(10, core::SizeDriverTotal(c, k)));
    grid.Set(drivers + 3, r, core::FormatSizeGrouped(10, core::DevelopedSize(c)));
  });
  row = WriteBreakageRow(context, grid, row);
  return {GridIndex(row), GridIndex(drivers + 3)};
}

}  // namespace

// The extent is 15 columns wide for any content; cells that do not apply to a component's sizing
// method are left unset.
GridExtent FillSizeGrid(const GridContext& context, ReportGrid& grid) {
  WriteHeading(grid, {"Level", "Component Name", "Maintained Size", "Developed Size", "Sizing Method", "REVL %",
                      "New Lines", "Adapted Lines", "DM %", "CM %", "IM %", "AA %", "SU %", "UNFM", "Distribution"});
  int row = WriteComponentRows(context, grid, [&](int r, core::ComponentRecord* c) {
    // The displayed text also selects the optional cells below, so rewording "Adapt" or "SLOC" in
    // SizingMethod would silently drop them.
    const std::string method = reports::SizingMethod(c);
    grid.Set(3, r, Maintained(context, c, 8));
    grid.Set(4, r, core::FormatSizeGrouped(10, core::DevelopedSize(c)));
    grid.Set(5, r, method);
    grid.Set(6, r, reports::RevlText(c));
    if (method == "Adapt") WriteAdaptation(grid, r, c);
    if (method == "SLOC" && HasDistribution(c)) grid.Set(15, r, reports::FormatSizeDistribution(c));
  });
  // The breakage size goes in column 4, which is Developed Size in this grid.
  row = WriteBreakageRow(context, grid, row);
  return {GridIndex(row), 15};
}

GridExtent FillSizeSummaryGrid(const GridContext& context, ReportGrid& grid) {
  // COSYSMO models have a column for each size driver, so their summary is laid out by a separate
  // function.
  if (IsCosysmo(context)) return FillCosysmoSizeSummary(context, grid);
  WriteHeading(grid, {"Level", "Component Name", "Delivered Size", "Developed Size", "Maintained Size",
                      "Sizing Method", "REVL %"});
  int row = WriteComponentRows(context, grid, [&](int r, core::ComponentRecord* c) {
    grid.Set(3, r, core::FormatSizeGrouped(10, core::ComponentDeliveredSize(c)));
    grid.Set(4, r, core::FormatSizeGrouped(10, core::DevelopedSize(c)));
    grid.Set(5, r, Maintained(context, c, 10));
    grid.Set(6, r, reports::SizingMethod(c));
    grid.Set(7, r, reports::RevlText(c));
  });
  row = WriteBreakageRow(context, grid, row);
  return {GridIndex(row), 7};
}

// Columns 1 to 5 are common; after them come three AMCF columns or the single PACT column. The
// same flag picks the headings, the cells and the extent, so the three must change together. No
// breakage row follows the components.
GridExtent FillMaintenanceSizeGrid(const GridContext& context, ReportGrid& grid) {
  const bool amcf = MaintainedAsCocomoII(context);
  std::vector<std::string> headings = {"Level", "Component Name", "Maintained Size", "Delivered Size",
                                       "Sizing Method"};
  if (amcf) {
    headings.insert(headings.end(), {"AMCF", "Maintenance SU %", "Maintenance UNMF"});
  } else {
    headings.push_back("PACT");
  }
  WriteHeading(grid, headings);
  const int row = WriteComponentRows(context, grid, [&](int r, core::ComponentRecord* c) {
    grid.Set(3, r, Maintained(context, c, 8));
    grid.Set(4, r, core::FormatSizeGrouped(10, core::ComponentDeliveredSize(c)));
    grid.Set(5, r, reports::SizingMethod(c));
    if (!amcf) {
      grid.Set(6, r, core::FormatInt(core::ComponentPact(c), 3));
      // Leaves only this component's callback; WriteComponentRows goes on with the next one.
      return;
    }
    grid.Set(6, r, core::FormatInt(core::ComponentAmcf(c), 3));
    grid.Set(7, r, core::FormatInt(core::ComponentMnUnderstanding(c), 3));
    grid.Set(8, r, core::FormatReal(4, 2, core::ComponentMnUnfamiliarity(c)));
  });
  // Five common columns plus three make 8, or plus PACT make 6.
  return {GridIndex(row), static_cast<int16_t>(amcf ? 8 : 6)};
}

// Four fixed columns are followed by one for each combination of size driver, complexity and reuse
// category, in the order of ForEachItem.
GridExtent FillSizeDetailGrid(const GridContext& context, ReportGrid& grid) {
  const models::ModelRecord* m = context.model;
  const SizeItems items = ModelSizeItems(m);
  WriteHeading(grid, {"Level", "Component Name", "Size of Component", "Size from Subcomponents"});
  int columns = 4;
  ForEachItem(items, [&](int column, int reuse, int complexity, int driver) {
    grid.Set(column, 1, ItemHeading(m, items, reuse, complexity, driver));
    // Columns are visited in ascending order, so this ends as the last one used; with no items it
    // stays 4.
    columns = column;
  });
  const int row = WriteComponentRows(context, grid, [&](int r, core::ComponentRecord* c) {
    const bool parent = c->firstchild != nullptr;
    // Only a component without children that is neither adapted nor sized by function points has a
    // size of its own to show here. A parent shows its size in the next column instead, and an
    // adapted or function point leaf has "n/a" in both.
    const bool counted = !parent && c->adapted == 0 && c->fpsizing == 0;
    grid.Set(3, r, counted ? DeliveredText(c) : "n/a");
    grid.Set(4, r, parent ? DeliveredText(c) : "n/a");
    ForEachItem(items, [&](int column, int reuse, int complexity, int driver) {
      // The visit passes reuse, complexity, driver, while the formatter takes them in the reverse
      // order; mixing them up would still compile.
      grid.Set(column, r, reports::FormatSizeItemDistribution(c, driver, complexity, reuse));
    });
  });
  return {GridIndex(row), GridIndex(columns)};
}

}  // namespace exports
