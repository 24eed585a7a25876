// The Estimate Comparison report: one, two or three estimates side by side,
// one 19-character column each, with their identity, model, summary and the
// cost, effort, duration and staffing of each phase their models have and of
// annual maintenance; an estimate whose model lacks a phase leaves its column
// of that phase blank.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/FileSearch.h"
#include "core/NumberText.h"
#include "core/PadCopy.h"
#include "core/Params.h"
#include "core/Power.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

using Estimates = std::vector<core::EstimateRecord*>;
using Column = std::function<std::string(core::EstimateRecord*)>;

const std::string kAfterNumber(7, ' ');

std::string Number(int decimals, float value) { return core::FormatReal(12, decimals, value) + kAfterNumber; }

// A name cut to 12 characters, stripped and right-aligned in 13.
std::string NameColumn(std::string_view name) {
  return PadLeft(core::TrimTrailing(core::PadTo12(name)), 13) + std::string(6, ' ');
}

std::string IdColumn(std::string_view id) {
  std::string trimmed = core::TrimTrailing(id);
  return trimmed.empty() ? std::string(19, ' ') : PadLeft(trimmed, 5) + std::string(14, ' ');
}

std::string ModelLongName(const core::EstimateRecord* e) {
  return e->model != nullptr ? FixedString(e->model->LongName) : std::string();
}

std::string ModelYear(const core::EstimateRecord* e) {
  return e->model != nullptr ? std::string(e->model->Year.data(), 4) : std::string();
}

double TopSize(core::EstimateRecord* e) { return core::EstComponentDevelopedSize(e, e->topcomponent); }
// Every phase the estimate's model enables up to phase 6 counts.
float TotalCost(const core::EstimateRecord* e) { return core::EstPhaseRangeCost(e, 0, 6); }
float TotalEffort(const core::EstimateRecord* e) { return core::EstPhaseRangeEffort(e, 0, 6); }

// The phases any of the estimates enables, up to phase 6.
std::vector<int> PhasesOfAny(const Estimates& list) {
  std::vector<int> phases;
  for (int p = 0; p <= 6; ++p) {
    if (std::any_of(list.begin(), list.end(), [p](auto* e) { return core::EstPhaseEnabled(e, p); })) {
      phases.push_back(p);
    }
  }
  return phases;
}

bool Row(ReportBody& body, const std::string& label, const Estimates& estimates, const Column& column) {
  std::string line = label;
  for (core::EstimateRecord* e : estimates) line += column(e);
  return body.Line(line);
}

bool IdentityRows(ReportBody& body, const Estimates& list) {
  return Row(body, " Estimate Name             ", list, [](auto* e) { return NameColumn(e->name.view()); }) &&
         Row(body, " Estimate ID                       ", list, [](auto* e) { return IdColumn(e->id.view()); }) &&
         Row(body, " Development Mode           ", list,
             [](auto* e) { return core::ModeNameRight(e) + std::string(7, ' '); }) &&
         Row(body, " Filename            ", list,
             [](auto* e) { return PadLeft(core::FileNameTail(e->filename.str(), 18), 19); }) &&
         Row(body, " Database Name             ", list, [](auto* e) { return NameColumn(ModelLongName(e)); }) &&
         Row(body, " Database ID                       ", list, [](auto* e) { return IdColumn(ModelYear(e)); }) &&
         Row(body, " Database Type       ", list,
             [](auto* e) {
               return std::string(10, ' ') + core::ModelTypeName(e->model != nullptr ? e->model->ModelKind : 0);
             }) &&
         Row(body, " Increments                           ", list,
             [](auto* e) { return core::FormatInt(e->increments, 2) + std::string(17, ' '); });
}

bool SummaryRows(ReportBody& body, const Estimates& list) {
  const std::vector<int> shown = ShownPhases();
  const std::string range = shown.empty() ? std::string() : PA(shown.front()) + " to " + PA(shown.back());
  return body.BlankLine() && body.Line(" Estimate Summary (" + range + ")") &&
         Row(body, "   Total DSI                ", list,
             [](auto* e) {
               return RoundedText(12, TopSize(e)) + (core::EstAnyLeafWithoutSize(e) ? "*      " : kAfterNumber);
             }) &&
         Row(body, "   Total Cost " + range + " (K" + Currency() + ") ", list,
             [](auto* e) { return Number(1, TotalCost(e) / 1000); }) &&
         Row(body, "   Total Effort " + range + "    ", list, [](auto* e) { return Number(1, TotalEffort(e)); }) &&
         Row(body, "   Total Duration (Months)  ", list, [](auto* e) { return Number(1, e->completion); }) &&
         Row(body, "   Productivity (DSI/SM)    ", list,
             [](auto* e) { return Number(1, core::SafeDivide(static_cast<float>(TopSize(e)), TotalEffort(e))); }) &&
         Row(body, "   Unit Cost (" + Currency() + "/DSI)        ", list, [](auto* e) {
           double size = TopSize(e);
           return Number(2, size == 0 ? 0.0f : static_cast<float>(TotalCost(e) / size));
         });
}

std::string OneIncrementOnly(const core::EstimateRecord* e, float value) {
  return e->increments == 1 ? Number(1, value) : "           -" + kAfterNumber;
}

// The name of the phase in the estimate's model ("" when its model has no such phase).
std::string PhaseNameOf(const core::EstimateRecord* e, int p) {
  if (!core::EstPhaseEnabled(e, p)) return {};
  return core::TrimTrailing(core::FieldText(e->model->PhaseNames[static_cast<size_t>(p)]));
}

// The heading of a phase's block: its name in the current estimate's model,
// or, when that model has no such phase, in the first estimate's that has.
std::string PhaseHeading(const Estimates& list, int p) {
  if (core::PhaseEnabled(p)) return PN(p);
  for (core::EstimateRecord* e : list) {
    if (core::EstPhaseEnabled(e, p)) return PhaseNameOf(e, p);
  }
  return {};
}

// A figure of a phase, blank for an estimate whose model has no such phase.
Column PhaseFigure(int p, const std::function<std::string(core::EstimateRecord*)>& figure) {
  return [p, figure](core::EstimateRecord* e) {
    return core::EstPhaseEnabled(e, p) ? figure(e) : std::string(19, ' ');
  };
}

// Estimates of models that name the phase differently each show their name.
bool PhaseNamesRow(ReportBody& body, const Estimates& list, int p) {
  const std::string first = PhaseNameOf(list.front(), p);
  bool same = true;
  for (core::EstimateRecord* e : list) same = same && PhaseNameOf(e, p) == first;
  if (same) return true;
  return Row(body, "   Phase                   ", list, [p](auto* e) { return NameColumn(PhaseNameOf(e, p)); });
}

bool PhaseRows(ReportBody& body, const Estimates& list, int p) {
  return body.BlankLine() && body.Line(core::Concat({" ", PhaseHeading(list, p)})) && PhaseNamesRow(body, list, p) &&
         Row(body, "   Cost (K" + Currency() + ")                ", list,
             PhaseFigure(p, [p](auto* e) { return Number(1, core::EstPhaseCost(e, p) / 1000); })) &&
         Row(body, "   Staff-Months             ", list,
             PhaseFigure(p, [p](auto* e) { return Number(1, core::EstPhaseEffort(e, p)); })) &&
         Row(body, "   Duration                 ", list,
             PhaseFigure(p, [p](auto* e) { return OneIncrementOnly(e, core::EstPhaseDuration(e, p)); })) &&
         Row(body, "   Average Staffing         ", list, PhaseFigure(p, [p](auto* e) {
               float months = core::EstPhaseDuration(e, p);
               return OneIncrementOnly(e, months == 0 ? 0.0f : core::EstPhaseEffort(e, p) / months);
             }));
}

// Annual maintenance, when a model of the list has it.
bool MaintenanceRows(ReportBody& body, const Estimates& list) {
  if (std::none_of(list.begin(), list.end(), [](auto* e) { return core::EstPhaseEnabled(e, 7); })) return true;
  return body.BlankLine() && body.Line(core::Concat({" ", PhaseHeading(list, 7)})) &&
         Row(body, "   Annual Cost (K" + Currency() + ")         ", list,
             PhaseFigure(7, [](auto* e) { return Number(1, core::EstPhaseCost(e, 7) / 1000); })) &&
         Row(body, "   Staff-Months per Year    ", list,
             PhaseFigure(7, [](auto* e) { return Number(1, core::EstPhaseEffort(e, 7)); })) &&
         Row(body, "   Average Staffing         ", list,
             PhaseFigure(7, [](auto* e) { return Number(1, core::EstPhaseEffort(e, 7) / 12); }));
}

// Calculates each estimate that needs it, each made current in turn; false
// when a calculation failed.
bool CalculateAll(const Estimates& list) {
  for (core::EstimateRecord* e : list) {
    core::curest = e;
    if (!CalculatedForReport()) return false;
  }
  return true;
}

}  // namespace

void WriteComparisonTextReport(core::EstimateRecord* first, core::EstimateRecord* second,
                               core::EstimateRecord* third) {
  if (first == nullptr) return;
  Estimates list{first};
  if (second != nullptr) {
    list.push_back(second);
    if (third != nullptr) list.push_back(third);
  }
  CurrentEstimateGuard keep;
  core::EstimateRecord* current = core::curest;
  bool calculated = CalculateAll(list);
  core::curest = current;
  ReportBody body(37);
  if (!calculated || !body.Start(false) || !body.OpenPage() || !IdentityRows(body, list) ||
      !SummaryRows(body, list)) {
    return;
  }
  for (int p : PhasesOfAny(list)) {
    if (!PhaseRows(body, list, p)) return;
  }
  if (!MaintenanceRows(body, list)) return;
  body.Finish();
}

}  // namespace reports::text
