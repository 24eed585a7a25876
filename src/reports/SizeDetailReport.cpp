// The Size Detail report: one page per component with its size-driver counts
// as tables, one per reuse category, a row per size driver and a column per
// complexity level.
#include <algorithm>
#include <cmath>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;

namespace {

// TG is the padding inside a box, used in halves: above the heading, between rule and rows, and
// below the last row. RG is the gap left before each table. compact also drops the two size lines
// and leaves the heading box without an edge of its own below the heading rule.
struct SizeSpacing {
  int TG = 0, RG = 0;
  bool compact = false;
};

// R, C and T count the rows, columns and tables, S is the width between the margins, L the x of
// the row names and cw the width of a column. The count table is indexed from 1 in all three
// directions, and index 0 stays unused.
struct SizeTables {
  int R = 0, C = 0, T = 0;
  SizeSpacing spacing;
  int S = 0, L = 0, cw = 0;
  // The counts of every cell of the component: for a parent the sums of its
  // leaves, gathered in one walk of its subtree.
  core::SizeDriverTable<double> counts{};
};

// n is the number of text lines that the tables need, and both limits are inclusive: 45 still gets
// the roomy spacing, 46 to 53 the middle one, and 54 or more the compact one.
SizeSpacing ChooseSpacing(int n) {
  const ReportGeometry& g = Geometry;
  if (n <= 45) return {3 * g.G, g.LH, false};
  if (n <= 53) return {2 * g.G, g.LH / 2, false};
  return {g.G / 2, g.LH / 2 - 4, true};
}

// Right edge of the text in column i, counted back from the last column, which ends 1% of S inside
// the right margin. With M = 20, S = 1000, C = 4 and cw = 187, column 4 ends at 1010 and column 1
// at 1010 - 561 = 449.
int TextEdge(const SizeTables& t, int i) {
  const ReportGeometry& g = Geometry;
  return g.M + static_cast<int>(std::trunc(0.99 * t.S)) - (t.C - i) * t.cw;
}

// Left border of column i. With the same numbers the border of column 1 is at 1020 - 748 = 272,
// which parts the row names from the counts.
int RuleX(const SizeTables& t, int i) { return Geometry.M + t.S - (t.C - i + 1) * t.cw; }

// Adds to the counts already in t, so it needs a freshly made SizeTables and one call per
// component.
void GatherCounts(SizeTables& t, core::ComponentRecord* component) {
  auto add = [&](core::ComponentRecord* leaf) {
    for (int r = 1; r <= t.R; ++r) {
      for (int c = 1; c <= t.C; ++c) {
        for (int k = 1; k <= t.T; ++k) t.counts[r][c][k] += core::SumSizeDriverCounts(leaf, r, c, k);
      }
    }
  };
  if (component->firstchild == nullptr) {
    add(component);
    return;
  }
  for (core::ComponentRecord* k : core::PreOrder(component)) {
    // Only leaves are added, because an inner parent's figures would count its leaves twice.
    if (k->firstchild == nullptr) add(k);
  }
}

std::string CountText(double v) {
  return core::TrimLeading(core::TrimTrailing(core::FormatInt(static_cast<int64_t>(std::nearbyint(v)), 5)));
}

std::string ShortDistributionText(const core::DistributionRecord& d) {
  auto n = [](double v) { return core::TrimLeading(core::FormatReal(8, 0, v)); };
  switch (d.shape) {
    case core::kShapeUniform: return "Uniform(" + n(d.uniformMin) + "," + n(d.uniformMax) + ")";
    case core::kShapeTriangular:
      return "Tri(" + n(d.triangularMin) + "," + n(d.triangularLikely) + "," + n(d.triangularMax) + ")";
    case core::kShapeTrapezoidal:
      return "Trap(" + n(d.trapezoidMin) + "," + n(d.trapezoidLower) + "," + n(d.trapezoidUpper) + "," +
             n(d.trapezoidMax) + ")";
    case core::kShapeNormal: return "Normal(" + n(d.normalMean) + "," + n(d.normalSd) + ")";
    default: return "";
  }
}

// A parent's cell is a sum over several leaves, so it shows only the count. A leaf's cell puts the
// distribution in front unless it is a single point, for instance "Tri(5,10,20)=12".
std::string CellText(core::ComponentRecord* component, const SizeTables& t, int r, int c, int k) {
  std::string count = CountText(t.counts[r][c][k]);
  if (component->firstchild != nullptr) return count;
  const core::DistributionRecord& d = SizeDriverDistribution(component, r, c, k);
  if (d.shape == core::kShapePoint) return count;
  return ShortDistributionText(d) + "=" + count;
}

// The text at the largest size from the font's own down to 6 that is
// narrower than the column less 5 pixels (at 6 whether it fits or not).
void TextOutRightFitted(Canvas& canvas, int right, int y, int width, const std::string& text) {
  platform::FontSpec saved = canvas.Font();
  platform::FontSpec font = saved;
  // The loop below stops only on exactly 6, so a smaller font is raised first; from 5 the
  // countdown would never meet its end.
  if (font.pointSize < 6) font.pointSize = 6;
  canvas.SetFont(font);
  while (font.pointSize != 6 && canvas.TextWidth(text) >= width - 5) {
    --font.pointSize;
    canvas.SetFont(font);
  }
  TextOutRight(canvas, right, y, text);
  // The caller's font comes back here, so one long cell does not shrink the cells drawn after it.
  canvas.SetFont(saved);
}

// y comes in as the bottom of whatever was drawn above and goes out as the bottom edge of this
// table. The frame and column borders are drawn last, since their lower end Q is known only after
// the rows.
void DrawSizeTable(Canvas& canvas, core::ComponentRecord* component, const SizeTables& t, int& y, int k) {
  const ReportGeometry& g = Geometry;
  const models::ModelRecord* m = core::curest->model;
  const SizeSpacing& sp = t.spacing;
  y = Check16(y + sp.RG);
  int P = y;
  y = Check16(y + sp.TG / 2);
  TextOutAt(canvas, t.L, y, core::TrimTrailing(core::FieldText(m->ReuseClassNames[k])));
  for (int i = 1; i <= t.C; ++i) {
    std::string name = core::TrimTrailing(core::FieldText(m->ComplexityNames[i]));
    TextOutRight(canvas, TextEdge(t, i), y, FitTextToWidth(canvas, t.cw - g.M / 3, name));
  }
  // The rule lies half a TG below the heading line, and the first row another half below the rule.
  int rule = Check16(y + sp.TG / 2 + g.LH);
  DrawLine(canvas, g.M, rule, g.W - g.M, rule);
  y = Check16(y + sp.TG + g.LH);
  for (int r = 1; r <= t.R; ++r) {
    TextOutAt(canvas, t.L, y, core::TrimTrailing(core::FieldText(m->ProxyNames[r])));
    for (int i = 1; i <= t.C; ++i) {
      TextOutRightFitted(canvas, TextEdge(t, i), y, t.cw, CellText(component, t, r, i, k));
    }
    y = Check16(y + g.LH);
  }
  int Q = Check16(y + sp.TG / 2);
  DrawLine(canvas, g.M, P, g.W - g.M, P);
  DrawLine(canvas, g.W - g.M, P, g.W - g.M, Q);
  DrawLine(canvas, g.W - g.M, Q, g.M, Q);
  DrawLine(canvas, g.M, Q, g.M, P);
  for (int i = 1; i <= t.C; ++i) DrawLine(canvas, RuleX(t, i), P, RuleX(t, i), Q);
  y = Q;
}

SizeTables TableLayout() {
  const ReportGeometry& g = Geometry;
  const models::ModelRecord* m = core::curest->model;
  SizeTables t;
  // The model's counts are held to the array limits, because they serve as loop bounds over the
  // names and counts.
  t.R = std::clamp<int>(m->ProxyCount, 0, models::kProxyMax);
  t.C = std::clamp<int>(m->ComplexityCount, 0, models::kComplexityMax);
  t.T = std::clamp<int>(m->ReuseClassCount, 1, models::kReuseClassMax);
  // Each table is reckoned as its rows plus two lines: 8 size drivers in 5 reuse categories make
  // 10 * 5 = 50, the middle spacing.
  t.spacing = ChooseSpacing((t.R + 2) * t.T);
  t.S = g.W - 2 * g.M;
  t.L = g.M + static_cast<int>(std::trunc(0.01 * t.S));
  // The left quarter is kept for the row names and the rest is shared equally. Without columns the
  // width is 0, which avoids a division by zero.
  t.cw = t.C == 0 ? 0 : (g.W - (g.M + static_cast<int>(std::trunc(0.25 * t.S))) - g.M) / t.C;
  return t;
}

void SizeLines(Canvas& canvas, core::ComponentRecord* component, const SizeTables& t, int& y) {
  const ReportGeometry& g = Geometry;
  int labelX = g.M + static_cast<int>(std::trunc(0.01 * t.S));
  int valueX = g.M + static_cast<int>(std::trunc(0.31 * t.S));
  bool parent = component->firstchild != nullptr;
  std::string own = "n/a";
  // A leaf sized by function points or adapted shows "n/a" on both lines; a parent shows its
  // figure on the second line only.
  if (!parent && !component->fpsizing && !component->adapted) {
    own = core::TrimLeading(core::FormatSizeGrouped(9, core::ComponentDeliveredSize(component)));
  }
  TextOutAt(canvas, labelX, y, "Size of Component:");
  TextOutAt(canvas, valueX, y, own);
  y = Check16(y + g.LH);
  TextOutAt(canvas, labelX, y, "Size from Subcomponents:");
  TextOutAt(canvas, valueX, y,
            parent ? core::TrimLeading(core::FormatSizeGrouped(9, core::ComponentDeliveredSize(component))) : "n/a");
  y = Check16(y + g.LH);
}

}  // namespace

std::string FormatSizeItemDistribution(core::ComponentRecord* component, int driver, int complexity, int reuse) {
  SizeTables t;
  // CellText reads just this one cell, so the remaining fields of t can keep their zeros. The
  // three indices are used unchecked and must lie within the table.
  t.counts[driver][complexity][reuse] = core::SumSizeDriverCounts(component, driver, complexity, reuse);
  return CellText(component, t, driver, complexity, reuse);
}

void DrawSizeDetailBody(Canvas& canvas, core::ComponentRecord* component, int& y) {
  const ReportGeometry& g = Geometry;
  SizeTables t = TableLayout();
  GatherCounts(t, component);
  const SizeSpacing& sp = t.spacing;
  // The caller passes y at 3 * G below the header; this takes that back and starts the box TG + 2
  // below it.
  y = Check16(y - 3 * g.G + sp.TG + 2);
  int B = y;
  y = Check16(y + sp.TG / 2);
  std::string name = component->name.str();
  TextOutCentred(canvas, g.M, g.W - g.M, y, (sp.compact ? "Reuse for " : "Sizing Summary for ") + name);
  int yr = Check16(y + sp.TG / 2 + g.LH);
  DrawLine(canvas, g.M, yr, g.W - g.M, yr);
  y = Check16(y + sp.TG + g.LH);
  if (!sp.compact) {
    SizeLines(canvas, component, t, y);
    int E = Check16(y + sp.TG / 2);
    DrawLine(canvas, g.M, B, g.W - g.M, B);
    DrawLine(canvas, g.W - g.M, B, g.W - g.M, E);
    DrawLine(canvas, g.W - g.M, E, g.M, E);
    DrawLine(canvas, g.M, E, g.M, B);
    y = E;
  } else {
    // The compact heading has no bottom edge of its own to draw, because the rule at yr already
    // closes the box.
    DrawLine(canvas, g.M, B, g.W - g.M, B);
    DrawLine(canvas, g.W - g.M, B, g.W - g.M, yr);
    DrawLine(canvas, g.M, yr, g.M, B);
  }
  bool reuse = core::curest->model->ReuseWeightsEnabled != 0;
  int tables = reuse ? t.T : 1;
  for (int k = 1; k <= tables; ++k) DrawSizeTable(canvas, component, t, y, k);
  // DrawSizeDetailPage adds (3 * G) / 2 + LH again for its frame, which then ends TG / 2 + RG
  // below the last table.
  y = Check16(y - (3 * g.G) / 2 - g.LH + sp.TG / 2 + sp.RG);
}

void DrawSizeDetailPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  int16_t count = ListedComponentCount();
  // An estimate with no listed component still gets one page, holding just the header and the
  // frame.
  result.pageCount = count < 1 ? 1 : count;
  int page = std::min<int>(request.page, result.pageCount);
  core::ComponentRecord* component = ListedComponent(page);
  // Drawing a page also changes the estimate: the component shown becomes the current one.
  if (component != nullptr) core::curest->curcomponent = component;
  PageRequest shown = request;
  shown.page = static_cast<int16_t>(page);
  int h = DrawReportHeader(canvas, PageHeader(shown, 149));
  const ReportGeometry& g = Geometry;
  int y = Check16(h + 3 * g.G);
  if (component != nullptr) DrawSizeDetailBody(canvas, component, y);
  int bottom = Check16(y + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
