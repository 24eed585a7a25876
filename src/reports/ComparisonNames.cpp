// The Estimate Comparison report (up to three estimates side by side) and the
// Estimate Names report (every estimate in the list).
#include <algorithm>
#include <cmath>

#include "core/DisplayNames.h"
#include "core/PadCopy.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/UiState.h"
#include "reports/PageReports.h"
#include "reports/ReportTexts.h"

namespace reports {

using platform::Canvas;
using core::EstimateRecord;

namespace {

// Takes exactly two characters from the model's fixed-width field, so no terminator is needed, and
// drops trailing blanks.
std::string ModelPhaseCode(const EstimateRecord* e, int p) {
  return core::TrimTrailing(std::string(e->model->PhaseAbbrev[p].data(), 2));
}
std::string ModelPhaseName(const EstimateRecord* e, int p) {
  return core::TrimTrailing(core::FieldText(e->model->PhaseNames[p]));
}
std::string ShortModelName(const EstimateRecord* e) {
  return core::TrimTrailing(core::FieldText(e->model->ShortName));
}

// What the comparison rows share: the estimates, their phase ranges, the column positions and the
// current row y. CompareSetup fills it once, and the block functions then only change y, mostly
// through Row.
struct Comparison {
  std::vector<EstimateRecord*> est;
  // Parallel to est: the first and last phase of the estimate at the same index.
  std::vector<int> first, last;
  // Phases 0 to 6 that at least one of the estimates has enabled; each of them gets a block.
  bool union_[7] = {};
  int Fmax = 0, Lmax = 0;
  // True while all the estimates share a process model name, which lets one heading stand for all
  // columns.
  bool same = true;
  // Right edges of the value columns, one for each of up to three estimates.
  int c[3] = {};
  int s = 0;
  int y = 0;
  bool cosysmo = false;
};

// Collects the estimates and what they have in common. It needs at least one estimate for the
// later headings, which DrawComparisonPage sees to by filling the first slot.
Comparison CompareSetup(const PageRequest& request) {
  Comparison k;
  const ReportGeometry& g = Geometry;
  for (EstimateRecord* e : request.compared) {
    // The first empty slot ends the list, so an estimate placed after a gap is not compared.
    if (e == nullptr) break;
    k.est.push_back(e);
  }
  for (EstimateRecord* e : k.est) {
    int f = core::EstPhaseEnabled(e, 0) ? 0 : 1;
    // Without phase 6 the range ends at the model's own phase count, so models of different length
    // get different last phases.
    int l = core::EstPhaseEnabled(e, 6) ? 6 : e->model->PhaseCount;
    k.first.push_back(f);
    k.last.push_back(l);
    k.Fmax = std::max(k.Fmax, f);
    k.Lmax = std::max(k.Lmax, l);
    for (int p = 0; p <= 6; ++p) k.union_[p] = k.union_[p] || core::EstPhaseEnabled(e, p);
    // Each name is compared with that of the first estimate; a single estimate therefore always
    // counts as the same.
    k.same = k.same && core::SameName(ProcessModelName(e->model), ProcessModelName(k.est[0]->model));
  }
  int S = g.W - 2 * g.M;
  // The left half is for labels and the columns end at 50%, 75% and 100% of the content: with M =
  // 50 and S = 1000 at 550, 800 and 1050.
  k.c[0] = g.M + static_cast<int>(std::trunc(0.5 * S));
  k.c[1] = g.M + static_cast<int>(std::trunc(0.75 * S));
  k.c[2] = g.W - g.M;
  k.s = g.M + static_cast<int>(std::trunc(0.03 * g.W));
  // Taken from the current estimate, not from the compared ones, and applied to the whole page.
  k.cosysmo = core::curest->model->ModelKind == 3;
  return k;
}

// A row: the label at x, then per estimate the value that `value` gives
// (nothing for an empty text).
template <class Value>
void Row(Canvas& canvas, Comparison& k, int x, const std::string& label, Value value) {
  // The label is drawn even if no estimate has a value, so a row has the same height in either
  // case.
  TextOutAt(canvas, x, k.y, label);
  for (size_t i = 0; i < k.est.size(); ++i) {
    std::string text = value(k.est[i], static_cast<int>(i));
    if (!text.empty()) TextOutRight(canvas, k.c[i], k.y, text);
  }
  k.y = Check16(k.y + Geometry.LH);
}

// Names the estimates and their models. Mode and increment rows are left out when cosysmo is set.
void IdentificationRows(Canvas& canvas, Comparison& k) {
  const ReportGeometry& g = Geometry;
  // The distance between two columns, so a fitted text cannot run into its left neighbour.
  int width = k.c[1] - k.c[0];
  auto fit = [&](const std::string& t) { return FitTextToWidth(canvas, width, t); };
  Row(canvas, k, g.M, "Estimate Name", [&](EstimateRecord* e, int) { return fit(core::TrimTrailing(e->name.str())); });
  if (!k.cosysmo) Row(canvas, k, g.M, "Development Mode", [](EstimateRecord* e, int) { return core::ModeNameRight(e); });
  Row(canvas, k, g.M, "Filename", [&](EstimateRecord* e, int) {
    return e->filename.empty() ? std::string() : ShortenFileName(canvas, width, e->filename.str());
  });
  Row(canvas, k, g.M, "Model Name", [&](EstimateRecord* e, int) { return fit(ShortModelName(e)); });
  Row(canvas, k, g.M, "Process Model", [](EstimateRecord* e, int) { return core::ModelTypeName(e->model->ModelKind); });
  Row(canvas, k, g.M, "Phases", [&](EstimateRecord* e, int) { return fit(ProcessModelName(e->model)); });
  if (!k.cosysmo) {
    Row(canvas, k, g.M, "Increments", [](EstimateRecord* e, int) { return core::FormatInt(e->increments, 2); });
  }
}

// Follows the same setting that chooses the size label in SummaryRows, so that label and value,
// and the unit cost based on them, agree.
double SizeOf(EstimateRecord* e) {
  return core::IsProductivityOnDevelopedSize() ? core::EstComponentDevelopedSize(e, e->topcomponent)
                                               : core::EstComponentDeliveredSize(e, e->topcomponent);
}

// Totals of each estimate over its phases. Sums start at phase 0 and end at the estimate's own
// last phase, so the columns may cover different ranges.
void SummaryRows(Canvas& canvas, Comparison& k) {
  const ReportGeometry& g = Geometry;
  k.y = Check16(k.y + g.LH);
  // With a common process model one range in the heading is enough; otherwise each column states
  // its own, in the codes of its own model.
  if (k.same) {
    TextOutAt(canvas, g.M, k.y,
              "Estimate Summary  (" + PhaseAbbrev(k.Fmax) + " to " + PhaseAbbrev(k.Lmax) + ")");
    k.y = Check16(k.y + g.LH);
  } else {
    Row(canvas, k, g.M, "Estimate Summary", [&](EstimateRecord* e, int i) {
      return ModelPhaseCode(e, k.first[i]) + " to " + ModelPhaseCode(e, k.last[i]);
    });
  }
  bool developed = core::IsProductivityOnDevelopedSize();
  Row(canvas, k, k.s, developed ? "Developed Size" : "Delivered Size",
      [](EstimateRecord* e, int) { return core::FormatEstimateSizeGrouped(e, 9, SizeOf(e)); });
  Row(canvas, k, k.s, CostHeading("Total Cost (K", 14, ")"), [&](EstimateRecord* e, int i) {
    return core::FormatRealGrouped(12, 1, core::EstPhaseRangeCost(e, 0, k.last[i]) / 1000);
  });
  Row(canvas, k, k.s, "Total Effort (" + core::EffortUnitName() + ")", [&](EstimateRecord* e, int i) {
    return core::FormatEstimateEffort(e, 12, 1, core::EstPhaseRangeEffort(e, 0, k.last[i]));
  });
  Row(canvas, k, k.s, "Total Duration (Months)",
      [](EstimateRecord* e, int) { return core::FormatRealGrouped(8, 1, e->completion); });
  // Productivity and unit cost are per line, so these two rows are omitted here.
  if (k.cosysmo) return;
  bool perHour = core::IsProductivityPerHour();
  Row(canvas, k, k.s, perHour ? "Productivity (Lines/PH)" : "Productivity (Lines/PM)",
      [&](EstimateRecord* e, int i) {
        return core::FormatRealGrouped(12, perHour ? 3 : 1, core::EstProductivity(e, 0, k.last[i]));
      });
  Row(canvas, k, k.s, CostHeading("Unit Cost (", 12, "/Line)        "), [&](EstimateRecord* e, int i) {
    double size = SizeOf(e);
    double cost = core::EstPhaseRangeCost(e, 0, k.last[i]);
    // Cost over size, 0 for an empty estimate: 500000 over 20000 lines gives 25.00. The cost is
    // not scaled to thousands as in the total row.
    return core::FormatRealGrouped(12, 2, static_cast<float>(size == 0 ? 0 : cost / size));
  });
}

// Starts a phase block after a blank row, with one name for all when the process models agree,
// else with a name in each column.
void PhaseHeading(Canvas& canvas, Comparison& k, int p) {
  const ReportGeometry& g = Geometry;
  k.y = Check16(k.y + g.LH);
  if (k.same) {
    // The name comes from the first estimate. If that has the phase disabled the row stays empty,
    // but y moves on all the same.
    if (core::EstPhaseEnabled(k.est[0], p)) TextOutAt(canvas, g.M, k.y, ModelPhaseName(k.est[0], p));
    k.y = Check16(k.y + g.LH);
  } else {
    Row(canvas, k, g.M, "Phase", [&](EstimateRecord* e, int) {
      return core::EstPhaseEnabled(e, p) ? ModelPhaseName(e, p) : std::string();
    });
  }
}

// Draws cost, effort, duration and staffing of one phase. An estimate without the phase leaves its
// cells empty, so the others keep their columns.
void PhaseBlock(Canvas& canvas, Comparison& k, int p) {
  PhaseHeading(canvas, k, p);
  auto on = [p](EstimateRecord* e) { return core::EstPhaseEnabled(e, p); };
  auto oneIncrement = [](EstimateRecord* e) { return e->increments == 1; };
  Row(canvas, k, k.s, CostHeading("Cost (K", 8, ")"), [&](EstimateRecord* e, int) {
    return on(e) ? core::FormatRealGrouped(12, 1, core::EstPhaseCost(e, p) / 1000) : std::string();
  });
  Row(canvas, k, k.s, "Effort (" + core::EffortUnitName() + ")", [&](EstimateRecord* e, int) {
    return on(e) ? core::FormatEstimateEffort(e, 12, 1, core::EstPhaseEffort(e, p)) : std::string();
  });
  Row(canvas, k, k.s, "Duration (Months)", [&](EstimateRecord* e, int) {
    if (!on(e)) return std::string();
    // With several increments a phase has no single duration to show, so this row and the staffing
    // row print dashes instead.
    return oneIncrement(e) ? core::FormatRealGrouped(12, 1, core::EstPhaseDuration(e, p)) : std::string("--");
  });
  Row(canvas, k, k.s, "Average Staffing", [&](EstimateRecord* e, int) {
    if (!on(e)) return std::string();
    if (!oneIncrement(e)) return std::string("--");
    float d = core::EstPhaseDuration(e, p);
    // Average staffing is effort over duration: 24 over 6 months gives 4.0. A zero duration gives
    // 0 rather than a division by zero.
    return core::FormatRealGrouped(12, 1, d == 0 ? 0.0f : core::EstPhaseEffort(e, p) / d);
  });
}

// Phase 7 lies outside union_ and has yearly figures, so it has a block of its own without a
// duration row.
void MaintenanceBlock(Canvas& canvas, Comparison& k) {
  PhaseHeading(canvas, k, 7);
  auto on = [](EstimateRecord* e) { return core::EstPhaseEnabled(e, 7); };
  Row(canvas, k, k.s, CostHeading("Annual Cost (K", 15, ")"), [&](EstimateRecord* e, int) {
    return on(e) ? core::FormatRealGrouped(12, 1, core::EstPhaseCost(e, 7) / 1000) : std::string();
  });
  Row(canvas, k, k.s, core::EffortUnitName() + " per Year", [&](EstimateRecord* e, int) {
    return on(e) ? core::FormatEstimateEffort(e, 12, 1, core::EstPhaseEffort(e, 7)) : std::string();
  });
  Row(canvas, k, k.s, "Average Staffing", [&](EstimateRecord* e, int) {
    // The effort is for a year, so staffing divides by 12 months: 24 gives 2.0. Increments play no
    // part here.
    return on(e) ? core::FormatRealGrouped(12, 1, core::EstPhaseEffort(e, 7) / 12) : std::string();
  });
}

}  // namespace

void DrawComparisonPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  result.pageCount = 1;
  int h = DrawReportHeader(canvas, PageHeader(OnePage(request), 37));
  const ReportGeometry& g = Geometry;
  PageRequest withFirst = request;
  // An empty first slot stands for the current estimate. This also guarantees that est[0], which
  // the headings read, exists.
  if (withFirst.compared[0] == nullptr) withFirst.compared[0] = core::curest;
  Comparison k = CompareSetup(withFirst);
  k.y = Check16(h + 3 * g.G);
  IdentificationRows(canvas, k);
  SummaryRows(canvas, k);
  // Runs over phase numbers up to the longest range, skipping those that no estimate uses.
  for (int p = 0; p <= k.Lmax; ++p) {
    if (k.union_[p]) PhaseBlock(canvas, k, p);
  }
  // Maintenance is dropped only if cosysmo is set and the process models also agree; in a mixed
  // comparison it is shown.
  if (!(k.same && k.cosysmo)) MaintenanceBlock(canvas, k);
  // Row leaves y one row past the last text, so it is taken back first; what remains is the usual
  // gap under the last row.
  int bottom = Check16(k.y - g.LH + (3 * g.G) / 2 + g.LH);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

// ---- Names ----

namespace {

// Follows the next links from the head, so the report keeps the order of the estimate list.
std::vector<EstimateRecord*> EstimateListed() {
  std::vector<EstimateRecord*> list;
  for (EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) list.push_back(e);
  return list;
}

// A file name starting with a colon marks a built-in model, which has no path worth shortening.
std::string ModelFileText(Canvas& canvas, const EstimateRecord* e, int width) {
  std::string file = core::TrimTrailing(core::FieldText(e->model->FileName));
  if (!file.empty() && file[0] == ':') return "Built in";
  return ShortenFileName(canvas, width, file);
}

// Writes the entry of one estimate and returns the position of its last row, not of the next free
// one; the caller adds the spacing.
int NameBlock(Canvas& canvas, EstimateRecord* e, int y, int valueX) {
  const ReportGeometry& g = Geometry;
  int indent = g.M + canvas.TextWidth("M");
  int width = g.W - g.M - valueX;
  TextOutAt(canvas, g.M, y, "Estimate Name:");
  TextOutAt(canvas, valueX, y, e->name.str());
  auto row = [&](const std::string& label, const std::string& value) {
    // Steps before writing and changes the function's own y, which is how the final row reaches
    // the return value.
    y = Check16(y + g.LH);
    TextOutAt(canvas, indent, y, label);
    TextOutAt(canvas, valueX, y, value);
  };
  row("Estimate ID:", core::EstimateId(e));
  row("File:", ShortenFileName(canvas, width, e->filename.str()));
  // The mode row is left out for model kind 3, so such an entry is one row shorter.
  if (e->model->ModelKind != 3) row("Mode:", core::ModeNameLeft(e));
  row("Saved:", e->modified ? "No" : "Yes");
  row("Description:", core::EstimateComment(e));
  row("Model Name:", core::ModelNameForReport(e->model));
  row("Model ID:", ModelId(e->model));
  row("Model Type:", core::ModelTypeLongName(e->model->ModelKind));
  row("Phases:", ProcessModelName(e->model));
  row("Model File:", ModelFileText(canvas, e, width));
  return y;
}

}  // namespace

void DrawNamesPage(Canvas& canvas, const PageRequest& request, PageResult& result) {
  int per = ReportLinesPerPage(canvas, request.rect) / 10;
  std::vector<EstimateRecord*> list = EstimateListed();
  int n = static_cast<int>(list.size());
  // Page number and page count are settled before the header is drawn, as the header is built from
  // shown.
  const PageRequest shown = PagedRequest(request, n, per, result);
  const int page = shown.page;
  int h = DrawReportHeader(canvas, PageHeader(shown, 110));
  const ReportGeometry& g = Geometry;
  int valueX = g.M + canvas.TextWidth("Estimate Name:  ");
  int y = Check16(h + 3 * g.G);
  // Pretends a row above the first one, so that an empty list still gives a valid frame bottom.
  int last = y - g.LH;
  // Picks the entries of this page: with 5 to a page and 8 estimates, page 2 runs from index 5 to
  // 7.
  for (int i = (page - 1) * per; i < std::min(n, page * per); ++i) {
    last = NameBlock(canvas, list[i], y, valueX);
    // Two rows down from the last row, which leaves one blank row between entries.
    y = Check16(last + 2 * g.LH);
  }
  int bottom = Check16(last + g.LH + (3 * g.G) / 2);
  DrawFrame(canvas, h + 1, bottom);
  ReportPageEnd(canvas);
  result.height = Check16(bottom + 1);
}

}  // namespace reports
