// The Comparison report as a grid: the estimates side by side, one column
// each, the current estimate first, with a column of labels on the left.
// Every value is read through the accessors that take the estimate, with the
// estimate's own model. An estimate whose results are not up to date is left
// out.
#include <algorithm>

#include "core/DisplayNames.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "export/grids/GridReport.h"

namespace exports {

namespace {

// What the gathering pass finds over the estimates taken.
struct Gathered {
  std::vector<core::EstimateRecord*> estimates;  // the current one first
  // Decides where phase names go: in the label column when all estimates share a process model,
  // otherwise in each estimate's own column.
  bool sameProcess = true;
  // The range starts out empty. Gather lowers first to 0 if some estimate has phase 0 enabled and
  // raises last to the highest phase found.
  int first = 1;
  int last = 0;
  // Indexed by phase number, so a model's PhaseCount must not exceed 7.
  bool phaseShown[8] = {};
};

std::string ProcessName(const core::EstimateRecord* e) {
  return core::TrimTrailing(core::FieldText(e->model->ProcessModel));
}

std::string ModelPhaseName(const core::EstimateRecord* e, int phase) {
  return core::TrimTrailing(core::FieldText(e->model->PhaseNames[static_cast<size_t>(phase)]));
}

std::string ModelPhaseCode(const core::EstimateRecord* e, int phase) {
  return core::TrimTrailing(core::FieldText(e->model->PhaseAbbrev[static_cast<size_t>(phase)]));
}

// The code that builds the columns reads e->model without testing it, so this check must come
// before an estimate is taken.
bool Taken(const core::EstimateRecord* e) { return e->model != nullptr && e->needscalc == 0; }

Gathered Gather(core::EstimateRecord* current) {
  Gathered g;
  if (current != nullptr && Taken(current)) g.estimates.push_back(current);
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    // The current estimate was added ahead of the loop and is skipped here, so it appears once and
    // in front.
    if (e != current && Taken(e)) g.estimates.push_back(e);
  }
  for (core::EstimateRecord* e : g.estimates) {
    // Each process name is compared with that of the first estimate taken; one mismatch settles
    // the flag as false for good.
    g.sameProcess = g.sameProcess && core::SameName(ProcessName(e), ProcessName(g.estimates.front()));
    const bool tx = core::EstPhaseEnabled(e, 6);
    if (core::EstPhaseEnabled(e, 0)) g.first = 0;
    // With one estimate of four phases and another with phase 6 enabled, last becomes 6. Phase 5
    // then lies inside the range, but phaseShown keeps it out unless some estimate has it enabled.
    g.last = std::max<int>(g.last, tx ? 6 : e->model->PhaseCount);
    for (int phase = 0; phase <= e->model->PhaseCount; ++phase) {
      g.phaseShown[phase] = g.phaseShown[phase] || core::EstPhaseEnabled(e, phase);
    }
    g.phaseShown[6] = g.phaseShown[6] || tx;
  }
  return g;
}

// The last estimate in list order among those taken names the phases.
const core::EstimateRecord* LastInList(const Gathered& g) {
  // The gathered list puts the current estimate in front, so its final entry need not be the last
  // in list order; hence the walk over the full list.
  const core::EstimateRecord* last = nullptr;
  for (const core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (std::find(g.estimates.begin(), g.estimates.end(), e) != g.estimates.end()) last = e;
  }
  return last;
}

// One grid column: a text per row, the label column first.
using Column = std::vector<std::string>;

// Rows match by position alone: every text pushed here needs a partner in DataColumn, SummaryCells
// or PhaseCells, in the same order and under the same condition. A COCOMO context with two shown
// phases gives 9 + 8 + 12 + 5 = 34 rows.
Column LabelColumn(const GridContext& context, const Gathered& g) {
  // The model family comes from the context, here and in the data columns, not from each estimate,
  // so all columns get the same number of rows.
  const bool cocomo = !IsCosysmo(context);
  const std::string cur = Currency(context);
  const std::string unit = UnitName(context);
  const core::EstimateRecord* last = LastInList(g);
  Column c = {"Estimate Name", "Estimate ID"};
  if (cocomo) c.push_back("Development Mode");
  c.insert(c.end(), {"Filename", "Model Name", "Model ID", "Process Model", "Phases"});
  if (cocomo) c.push_back("Increments");
  c.push_back("");
  c.push_back(g.sameProcess ? "Estimate Summary (" + PhaseCode(context, g.first) + " to " +
                                  PhaseCode(context, g.last) + ")"
                            : "Estimate Summary");
  c.push_back(context.display.productivityOnDevelopedSize ? "Developed Size" : "Delivered Size");
  c.insert(c.end(), {"Total Cost  (K" + cur + ")", "Total Effort (" + unit + ")", "Total Duration (Months)"});
  if (cocomo) {
    c.push_back(context.display.productivityPerHour ? "Productivity (Lines/PH)" : "Productivity (Lines/PM)");
    c.push_back("Unit Cost (" + cur + "/Line)");
  }
  for (int phase = g.first; phase <= g.last; ++phase) {
    if (!g.phaseShown[phase]) continue;
    c.push_back("");
    // Cutting at 24 characters can leave a blank at the end, so the name is trimmed a second time.
    c.push_back(g.sameProcess ? core::TrimTrailing(ModelPhaseName(last, phase).substr(0, 24)) : "Phase");
    c.insert(c.end(), {"Cost (K" + cur + ")", "Effort (" + unit + ")", "Duration (Months)", "Average Staffing"});
  }
  if (cocomo) {
    c.push_back("");
    c.push_back(g.sameProcess ? ModelPhaseName(last, 7) : "Phase");
    c.insert(c.end(), {"Annual Cost (K" + cur + ")", unit + " per Year", "Average Staffing"});
  }
  return c;
}

std::string Money(float cost) { return core::FormatRealGrouped(12, 1, static_cast<float>(Thousands(cost))); }
std::string Real(float value, int decimals = 1) { return core::FormatRealGrouped(12, decimals, value); }

void SummaryCells(const GridContext& context, const Gathered& g, core::EstimateRecord* e, Column& c) {
  const bool cocomo = !IsCosysmo(context);
  const int first = core::EstPhaseEnabled(e, 0) ? 0 : 1;
  const int last = core::EstPhaseEnabled(e, 6) ? 6 : e->model->PhaseCount;
  c.push_back("");
  // Names this estimate's own first and last phase, which may be narrower than the common range in
  // g.
  c.push_back(g.sameProcess ? "" : ModelPhaseCode(e, first) + " to " + ModelPhaseCode(e, last));
  const double size = context.display.productivityOnDevelopedSize
                          ? core::EstComponentDevelopedSize(e, e->topcomponent)
                          : core::EstComponentDeliveredSize(e, e->topcomponent);
  // The summary figures cover phases 0 to 6 whatever range is named above; phase 7, the annual
  // part, has its own block at the end.
  const float cost = core::EstPhaseRangeCost(e, 0, 6);
  c.push_back(core::FormatEstimateSizeGrouped(e, 9, size));
  c.push_back(Money(cost));
  c.push_back(core::FormatEstimateEffort(e, 12, 1, core::EstPhaseRangeEffort(e, 0, 6)));
  c.push_back(core::FormatRealGrouped(8, 1, e->completion));
  if (!cocomo) return;
  c.push_back(Real(core::EstProductivity(e, 0, 6), context.display.productivityPerHour ? 3 : 1));
  // Divides the full cost, not the thousands shown above: 50000 over a size of 10000 gives 5.00. A
  // size of zero gives 0 instead of a division.
  c.push_back(Real(size == 0 ? 0.0f : static_cast<float>(cost / size), 2));
}

void PhaseCells(const Gathered& g, core::EstimateRecord* e, int phase, Column& c) {
  const bool enabled = core::EstPhaseEnabled(e, phase);
  c.push_back("");
  c.push_back(!g.sameProcess && enabled ? ModelPhaseName(e, phase) : "");
  // A phase that others show but this estimate lacks still fills all six rows with empty texts;
  // otherwise the later rows would slide up against their labels.
  if (!enabled) {
    c.insert(c.end(), 4, "");
    return;
  }
  const float effort = core::EstPhaseEffort(e, phase);
  const float months = core::EstPhaseDuration(e, phase);
  const bool single = e->increments <= 1;
  c.push_back(Money(core::EstPhaseCost(e, phase)));
  c.push_back(core::FormatEstimateEffort(e, 12, 1, effort));
  // Duration and staffing are given only for an estimate with at most one increment; others show
  // "--".
  c.push_back(single ? Real(months) : "--");
  // Average staffing is effort over duration: 24 over 6 months is 4.0. A zero duration gives 0.
  c.push_back(single ? Real(months == 0 ? 0.0f : effort / months) : "--");
}

Column DataColumn(const GridContext& context, const Gathered& g, core::EstimateRecord* e) {
  const bool cocomo = !IsCosysmo(context);
  const models::ModelRecord* m = e->model;
  Column c = {core::TrimTrailing(e->name.view()), core::TrimTrailing(e->id.view())};
  if (cocomo) c.push_back(core::ModeNameRight(e));
  c.insert(c.end(), {e->filename.str(), core::ModelNameForReport(m), core::FieldText(m->Year),
                     core::ModelTypeName(m->ModelKind), ProcessName(e)});
  if (cocomo) c.push_back(core::FormatInt(e->increments, 2));
  SummaryCells(context, g, e, c);
  for (int phase = g.first; phase <= g.last; ++phase) {
    if (g.phaseShown[phase]) PhaseCells(g, e, phase, c);
  }
  if (cocomo) {
    const float effort = core::EstPhaseEffort(e, 7);
    c.push_back("");
    c.push_back(g.sameProcess ? "" : ModelPhaseName(e, 7));
    c.push_back(Money(core::EstPhaseCost(e, 7)));
    c.push_back(core::FormatEstimateEffort(e, 12, 1, effort));
    // The phase 7 effort is a yearly figure, so staffing is a twelfth of it: 36 gives 3.0.
    c.push_back(Real(effort / 12));
  }
  return c;
}

void WriteColumn(ReportGrid& grid, int column, const Column& texts) {
  for (size_t i = 0; i < texts.size(); ++i) grid.Set(column, static_cast<long long>(i + 1), texts[i]);
}

}  // namespace

GridExtent FillComparisonGrid(const GridContext& context, ReportGrid& grid) {
  const Gathered g = Gather(context.estimate);
  // Must be answered before LabelColumn runs, since that takes phase names from one of the
  // estimates.
  if (g.estimates.empty()) {
    grid.Set(1, 1, "No Valid Estimates");
    return {1, 1};
  }
  const Column labels = LabelColumn(context, g);
  WriteColumn(grid, 1, labels);
  int column = 1;
  for (core::EstimateRecord* e : g.estimates) WriteColumn(grid, GridIndex(++column), DataColumn(context, g, e));
  // The label column stands for the height of the whole grid, which holds because every data
  // column has the same number of rows.
  return {GridIndex(static_cast<long long>(labels.size())), GridIndex(column)};
}

}  // namespace exports
