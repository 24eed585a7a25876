// The Size report (each component's developed size, REVL and adaptation or
// SLOC distribution), the Maintenance Size report and the Size Summary
// report: one row per component in pre-order.
#include <string>

#include "core/Component.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"
#include "reports/TablePage.h"

namespace reports {

using platform::Canvas;

std::string FormatSizeDistribution(const core::ComponentRecord* component) {
  // A parent has no distribution text, whatever its slocdist holds.
  if (component->firstchild != nullptr) return "";
  return DistributionText(component->slocdist, "Triangular");
}

namespace {

std::string Grouped(double size) { return core::FormatSizeGrouped(8, size); }

// The increment breakage row of the size pages, when there is breakage.
void BreakageRow(Canvas& canvas, TablePage& t, const std::string& label, double labelAt, double valueAt) {
  double breakage = core::TotalBreakageSize(core::curest);
  // Without breakage nothing is drawn and t.y stays put, so the notes move up. Otherwise the step
  // of two lines leaves one blank line after the last row.
  if (breakage <= 0) return;
  t.y = Check16(t.y + 2 * Geometry.LH);
  TextOutAt(canvas, AtWidth(labelAt), t.y, label);
  TextOutRight(canvas, AtWidth(valueAt), t.y, Grouped(breakage));
}

// A rule under the rows, then the notes one line apart after a blank line.
void Notes(Canvas& canvas, TablePage& t, std::initializer_list<const char*> notes) {
  const ReportGeometry& g = Geometry;
  int rule = Check16(t.y + (3 * g.G) / 2 + g.LH);
  DrawLine(canvas, 0, rule, g.W - 1, rule);
  // Each note moves down a line before it is drawn, so this stops one line short of the first
  // note, and t.y ends on the last note for EndTablePage.
  t.y = Check16(t.y + 3 * g.G + g.LH);
  for (const char* note : notes) {
    t.y = Check16(t.y + g.LH);
    TextOutAt(canvas, g.M, t.y, note);
  }
}

// ---- Size -----------------------------------------------------------------

// A right-aligned column: its two title rows and where it ends.
struct TitledColumn {
  const char* title1;
  const char* title2;
  double at;  // fraction of W; 0 for W - M
};
// 0 marks the column that ends at the right margin, so no column can be placed at the left edge of
// the page.
int ColumnX(const TitledColumn& c) { return c.at == 0 ? Geometry.W - Geometry.M : AtWidth(c.at); }
void TwoTitles(Canvas& canvas, int y1, const TitledColumn& c) {
  TextOutRight(canvas, ColumnX(c), y1, c.title1);
  TextOutRight(canvas, ColumnX(c), y1 + Geometry.LH, c.title2);
}

// The level and name titles on the second title row, and each column's two
// titles ending at its position.
void ColumnTitles(Canvas& canvas, int y1, const char* level, double nameAt,
                  std::initializer_list<TitledColumn> columns) {
  // Only a local second row is worked out here; t.y is left to the caller, which passes the same
  // row to RuleUnderTitles.
  const int y2 = Check16(y1 + Geometry.LH);
  TextOutAt(canvas, Geometry.M, y2, level);
  TextOutAt(canvas, AtWidth(nameAt), y2, "Component Name");
  for (const TitledColumn& c : columns) TwoTitles(canvas, y1, c);
}

// The level and the name (cut to end a grouped size's width before sizeAt)
// of a row, after advancing y by L.
void RowStart(Canvas& canvas, TablePage& t, const core::ComponentRecord* c, double nameAt, int nameEnd,
              const char* widest) {
  // The step comes first, so the caller draws the remaining cells of the row at the new t.y.
  t.y = Check16(t.y + Geometry.LH);
  const int nameX = AtWidth(nameAt);
  TextOutAt(canvas, Geometry.M, t.y, LevelText(c));
  // widest is a sample number in the page's font. Its width is kept free to the left of nameEnd,
  // where the first right-aligned figure ends, so that a long name does not run into it.
  TextOutAt(canvas, nameX, t.y, FittedName(canvas, c, nameEnd - nameX - canvas.TextWidth(widest)));
}

// The order must match the texts in AdaptationValues, which are paired with these columns by
// index. The last one, at 0, ends at the right margin.
constexpr TitledColumn kAdaptColumns[] = {
    {"New", "Lines", 0.623}, {"Adapted", "Lines", 0.728}, {"DM", "%", 0.766}, {"CM", "%", 0.804},
    {"IM", "%", 0.842},      {"AA", "%", 0.875},         {"SU", "%", 0.908}, {"", "UNFM", 0},
};

bool IsPlainSloc(const core::ComponentRecord* c) {
  return c->firstchild == nullptr && c->fpsizing == 0 && c->adapted == 0;
}

// Adaptation titles when some component is adapted or none has a SLOC
// distribution.
bool WantAdaptationColumns(const TablePage& t) {
  bool anyDistribution = false;
  // The choice is made over t.listed and not over the slots of one page. One adapted component
  // settles it at once; with none adapted, a single distribution is enough to switch to the
  // distribution title.
  for (const core::ComponentRecord* c : t.listed) {
    if (c->adapted != 0) return true;
    anyDistribution = anyDistribution || c->slocdist.shape != core::kShapePoint;
  }
  return !anyDistribution;
}

void SizeTitles(Canvas& canvas, TablePage& t, bool adaptation) {
  const ReportGeometry& g = Geometry;
  const int y2 = Check16(t.y + g.LH);
  ColumnTitles(canvas, t.y, "Lvl", 0.065,
               {{"Developed", "Size", 0.39}, {"Sizing", "Mthd", 0.458}, {"REVL", "%", 0.518}});
  if (adaptation) {
    for (const TitledColumn& c : kAdaptColumns) TwoTitles(canvas, t.y, c);
  } else {
    // The single title stands on the second title row, level with the lower titles of the other
    // columns.
    TextOutRight(canvas, g.W - g.M, y2, "SLOC Distribution");
  }
  RuleUnderTitles(canvas, t, y2);
}

void AdaptationValues(Canvas& canvas, core::ComponentRecord* c, int y) {
  // The percentages are fetched in the order 1, 0, 2 to fall under DM, CM and IM. A column added
  // to kAdaptColumns needs its text at the same place here, since the loop below runs over the
  // columns and would read past a shorter list.
  const std::string texts[] = {
      Grouped(c->ndsi),
      Grouped(c->adsi),
      core::FormatInt(core::ComponentAdaptPercent(c, 1), 3),
      core::FormatInt(core::ComponentAdaptPercent(c, 0), 3),
      core::FormatInt(core::ComponentAdaptPercent(c, 2), 3),
      core::FormatInt(core::ComponentAssessment(c), 2),
      core::FormatInt(core::ComponentSwUnderstanding(c), 2),
      core::FormatReal(4, 2, core::ComponentUnfamiliarity(c)),
  };
  for (size_t i = 0; i < std::size(kAdaptColumns); ++i) TextOutRight(canvas, ColumnX(kAdaptColumns[i]), y, texts[i]);
}

void SizeRow(Canvas& canvas, TablePage& t, core::ComponentRecord* c) {
  const ReportGeometry& g = Geometry;
  const int sizeX = AtWidth(0.39);
  RowStart(canvas, t, c, 0.065, sizeX, " 99,999,999");
  TextOutRight(canvas, sizeX, t.y, Grouped(core::DevelopedSize(c)));
  TextOutRight(canvas, AtWidth(0.458), t.y, SizingMethod(c));
  TextOutRight(canvas, AtWidth(0.518), t.y, RevlText(c));
  // A distribution takes precedence over the adaptation values, and it is printed for plain SLOC
  // leaves only. A component with a distribution that is a parent, adapted or sized by function
  // points leaves this part of its row empty.
  if (c->slocdist.shape != core::kShapePoint) {
    if (IsPlainSloc(c)) TextOutRight(canvas, g.W - g.M, t.y, FormatSizeDistribution(c));
  } else if (c->adapted != 0 && c->firstchild == nullptr) {
    AdaptationValues(canvas, c, t.y);
  }
}

// ---- Maintenance Size ---------------------------------------------------------

void MaintenanceTitles(Canvas& canvas, TablePage& t, bool amcf) {
  const int y2 = Check16(t.y + Geometry.LH);
  ColumnTitles(canvas, t.y, "Lvl", 0.07,
               {{"Maintained", "Size", 0.43}, {"Delivered", "Size", 0.55}, {"Sizing", "Mthd", 0.625},
                {"", amcf ? "AMCF" : "PACT", 0.695}});
  // These two columns exist only with AMCF. MaintenanceRow must be given the same flag, or its
  // figures would stand under the wrong titles.
  if (amcf) {
    TwoTitles(canvas, t.y, {"Maintenance", "SU %", 0.83});
    TwoTitles(canvas, t.y, {"Maintenance", "UNMF", 0});
  }
  RuleUnderTitles(canvas, t, y2);
}

void MaintenanceRow(Canvas& canvas, TablePage& t, core::ComponentRecord* c, bool amcf) {
  const ReportGeometry& g = Geometry;
  const int sizeX = AtWidth(0.43);
  RowStart(canvas, t, c, 0.07, sizeX, " 99,999,999");
  // The flag goes into the maintained size too, so that the size and the percentage beside it rest
  // on the same choice.
  TextOutRight(canvas, sizeX, t.y, Grouped(core::ComponentTotalSize(c, amcf)));
  TextOutRight(canvas, AtWidth(0.55), t.y, Grouped(core::ComponentDeliveredSize(c)));
  TextOutRight(canvas, AtWidth(0.625), t.y, SizingMethod(c));
  // Without AMCF the row ends at the PACT column, as its titles do.
  if (!amcf) {
    TextOutRight(canvas, AtWidth(0.695), t.y, core::FormatInt(core::ComponentPact(c), 3));
    return;
  }
  TextOutRight(canvas, AtWidth(0.695), t.y, core::FormatInt(core::ComponentAmcf(c), 3));
  TextOutRight(canvas, AtWidth(0.83), t.y, core::FormatInt(core::ComponentMnUnderstanding(c), 3));
  TextOutRight(canvas, g.W - g.M, t.y, core::FormatReal(4, 2, core::ComponentMnUnfamiliarity(c)));
}

// ---- Size Summary -------------------------------------------------------------

void CocomoSummaryTitles(Canvas& canvas, TablePage& t) {
  // The positions are repeated in CocomoSummaryRow and must be changed in both places. The final 0
  // matches W - M there.
  ColumnTitles(canvas, t.y, "Level", 0.1,
               {{"Delivered", "Size", 0.545}, {"Developed", "Size", 0.675}, {"Maintained", "Size", 0.805},
                {"Sizing", "Method", 0.895}, {"REVL", "%", 0}});
  RuleUnderTitles(canvas, t, Check16(t.y + Geometry.LH));
}

void CocomoSummaryRow(Canvas& canvas, TablePage& t, core::ComponentRecord* c) {
  const ReportGeometry& g = Geometry;
  const int sizeX = AtWidth(0.545);
  RowStart(canvas, t, c, 0.1, sizeX, " 99,999,999");
  TextOutRight(canvas, sizeX, t.y, Grouped(core::ComponentDeliveredSize(c)));
  TextOutRight(canvas, AtWidth(0.675), t.y, Grouped(core::DevelopedSize(c)));
  // The maintained size follows the estimate's AMCF setting here as well, so it agrees with the
  // Maintenance Size report.
  TextOutRight(canvas, AtWidth(0.805), t.y, Grouped(core::ComponentTotalSize(c, core::curest->useamcf != 0)));
  TextOutRight(canvas, AtWidth(0.895), t.y, SizingMethod(c));
  TextOutRight(canvas, g.W - g.M, t.y, RevlText(c));
}

// The x of size-driver column i (from 1) of n.
int DriverColumn(int i, int n) { return AtWidth(0.5) + (i - 1) * ((AtWidth(0.95) - AtWidth(0.5)) / n); }

// Holds the count between 1 and kSizeDriverMax. The lower limit matters because DriverColumn
// divides by it, the upper one because it bounds the loops over the drivers.
int SizeDriverCount() {
  int n = core::curest->model->ProxyCount;
  return n < 1 ? 1 : (n > core::kSizeDriverMax ? core::kSizeDriverMax : n);
}

void CosysmoSummaryTitles(Canvas& canvas, TablePage& t) {
  const ReportGeometry& g = Geometry;
  const models::ModelRecord* m = core::curest->model;
  TextOutAt(canvas, g.M, t.y, "Level");
  TextOutAt(canvas, AtWidth(0.1), t.y, "Component Name");
  int n = SizeDriverCount();
  for (int i = 1; i <= n; ++i) {
    // Up to four drivers have room for their full names; from five on the abbreviations are used.
    std::string title = n <= 4 ? core::FieldText(m->ProxyNames[i]) : core::FieldText(m->ProxyAbbrev[i]);
    // The columns share the span from 0.5 to 0.95 of the width. If those points are 500 and 950,
    // four drivers are 112 apart and end at 500, 612, 724 and 836, which leaves the last step free
    // before the total at the margin.
    TextOutRight(canvas, DriverColumn(i, n), t.y, core::TrimTrailing(title));
  }
  TextOutRight(canvas, g.W - g.M, t.y, "Total EREQ");
  // This table has a single title row, so the rule goes under t.y itself and not under a second
  // row.
  RuleUnderTitles(canvas, t, t.y);
}

// A leaf's total of a size driver; a parent's, the sum of its leaves'.
double DriverTotal(core::ComponentRecord* c, int driver) {
  if (c->firstchild == nullptr) return core::SizeDriverTotal(c, driver);
  double sum = 0;
  for (core::ComponentRecord* k : core::PreOrder(c)) {
    // Parents inside the subtree are passed over; adding their totals would count the same leaves
    // again.
    if (k->firstchild == nullptr) sum += core::SizeDriverTotal(k, driver);
  }
  return sum;
}

void CosysmoSummaryRow(Canvas& canvas, TablePage& t, core::ComponentRecord* c) {
  const ReportGeometry& g = Geometry;
  // The name must end before the first driver column, whose right edge is at half the width. The
  // sample number is shorter than in the other reports, which leaves more room for the name.
  RowStart(canvas, t, c, 0.1, AtWidth(0.5), " 99,999");
  int n = SizeDriverCount();
  for (int i = 1; i <= n; ++i) {
    TextOutRight(canvas, DriverColumn(i, n), t.y, core::FormatSizeGrouped(10, DriverTotal(c, i)));
  }
  TextOutRight(canvas, g.W - g.M, t.y, core::FormatSizeGrouped(10, core::DevelopedSize(c)));
}

}  // namespace

void DrawSizePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  // BeginTablePage has to come first, as it supplies the slot range and the starting t.y. Each
  // later step draws at t.y and moves it down, and EndTablePage takes the final value, so the
  // order of the calls is the order on the page.
  TablePage t = BeginTablePage(canvas, request, 151, result);
  SizeTitles(canvas, t, WantAdaptationColumns(t));
  for (int slot = t.first; slot <= t.last; ++slot) SizeRow(canvas, t, RowComponent(t, slot));
  // 0.39 is where the Developed Size column ends, so the breakage lines up with the sizes it
  // belongs to.
  BreakageRow(canvas, t, "Increment Breakage", 0.065, 0.39);
  Notes(canvas, t,
        {"Developed Size includes lines developed and discarded due to REVL and increment breakage.",
         "Developed Size is used in the estimating equations."});
  EndTablePage(canvas, t, result);
}

void DrawMaintenanceSizePage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  TablePage t = BeginTablePage(canvas, request, 100, result);
  // Read once and handed to both titles and rows, so the columns agree over the whole page.
  const bool amcf = core::curest->useamcf != 0;
  MaintenanceTitles(canvas, t, amcf);
  for (int slot = t.first; slot <= t.last; ++slot) MaintenanceRow(canvas, t, RowComponent(t, slot), amcf);
  t.y = Check16(t.y + 2 * Geometry.LH);
  TextOutAt(canvas, Geometry.M, t.y, "For adapted components, Size Maintained  =  New Lines + Adapted Lines");
  EndTablePage(canvas, t, result);
}

void DrawSizeSummaryPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  TablePage t = BeginTablePage(canvas, request, 150, result);
  // Model kind 3 gets a column per size driver; any other kind gets the fixed size columns. The
  // same flag must choose both titles and rows.
  const bool cosysmo = core::curest->model->ModelKind == 3;
  if (cosysmo) {
    CosysmoSummaryTitles(canvas, t);
  } else {
    CocomoSummaryTitles(canvas, t);
  }
  for (int slot = t.first; slot <= t.last; ++slot) {
    if (cosysmo) {
      CosysmoSummaryRow(canvas, t, RowComponent(t, slot));
    } else {
      CocomoSummaryRow(canvas, t, RowComponent(t, slot));
    }
  }
  // Both layouts get this row. 0.675 is the Developed Size column of the fixed layout.
  BreakageRow(canvas, t, "Increment Breakage SLOC", 0.1, 0.675);
  // The notes explain delivered, developed and maintained sizes, columns that the size-driver
  // layout does not have.
  if (!cosysmo) {
    Notes(canvas, t,
          {"Delivered Size excludes REVL and increment breakage SLOC.  It is the size of the finished product.",
           "Developed Size includes lines developed and discarded due to REVL and increment breakage.",
           "Developed Size is used in the estimating equations.",
           "Maintained Size will differ from the Delivered Size if the component is adapted.",
           "Maintained Size = New Lines + Adapted Lines."});
  }
  EndTablePage(canvas, t, result);
}

}  // namespace reports
