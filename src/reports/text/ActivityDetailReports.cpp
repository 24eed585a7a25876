// The Activity report (each phase's effort spread over the model's
// activities) and the Detail report (effort, cost, duration and staff by
// phase for the current component).
#include <array>
#include <string>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

std::string Real(int width, int decimals, float value) { return core::FormatReal(width, decimals, value); }

// ---- Activity report -------------------------------------------------------------

// Where the size stands among the model's five size classes: lower and upper
// class and the fraction of the way from the one to the other.
struct SizePlace {
  int lo = 0;
  int hi = 0;
  double f = 0;
};

SizePlace PlaceSize(const models::ModelRecord& m, double size) {
  const auto& t = m.SizeClassBounds;
  SizePlace place;
  if (size > t[4]) {
    place.lo = place.hi = 4;
  } else if (size >= t[0]) {
    place.hi = 1;
    while (place.hi < 4 && size > t[static_cast<size_t>(place.hi)]) ++place.hi;
    place.lo = place.hi - 1;
  }
  if (place.lo != place.hi) {
    double span = t[static_cast<size_t>(place.hi)] - t[static_cast<size_t>(place.lo)];
    place.f = span != 0 ? (size - t[static_cast<size_t>(place.lo)]) / span : 0;
  }
  return place;
}

float ActivityShare(const models::ModelRecord& m, int mode, int phase, int activity, const SizePlace& place) {
  const auto& row = m.ActivityDistribution[static_cast<size_t>(mode)][static_cast<size_t>(phase)]
                                          [static_cast<size_t>(activity)];
  if (place.lo == 4) return row[4];
  if (place.hi != 0) {
    return static_cast<float>(row[static_cast<size_t>(place.lo)] +
                              (row[static_cast<size_t>(place.hi)] - row[static_cast<size_t>(place.lo)]) * place.f);
  }
  return row[0];
}

const char* const kActivityRule = " ------------| -------  -------  -------  -------  -------  -------  -------"
                                  "   -------   -------";

bool ActivityHeadings(ReportBody& body) {
  std::string phases = " Activity    |     ";
  for (int p = 0; p <= 6; ++p) phases += PadRight(PA(p), 2) + (p < 6 ? "       " : "");
  return body.Line("             |") && body.Line("             |             Effort in Staff-Months") &&
         body.Line("             |" + std::string(67, ' ') + "Total     Maint") &&
         body.Line(phases + "     Effort    Effort") && body.Line(kActivityRule);
}

bool ActivityRows(ReportBody& body, const models::ModelRecord& m, const SizePlace& place) {
  const int mode = core::curest->mode <= 2 ? core::curest->mode : 0;
  std::array<float, 8> sums{};
  for (int a = 1; a <= std::min<int>(m.ActivityCount, models::kActivityMax); ++a) {
    std::string line = " " + core::ActivityNamePadded(a, 12) + "|";
    float total = 0;
    std::array<float, 8> cells{};
    for (int p = 0; p <= 7; ++p) {
      cells[static_cast<size_t>(p)] = core::PhaseEffort(p) * ActivityShare(m, mode, p, a, place) / 100;
      sums[static_cast<size_t>(p)] += cells[static_cast<size_t>(p)];
    }
    for (int p = 0; p <= 6; ++p) {
      line += (p > 0 ? " " : "") + Real(8, 1, cells[static_cast<size_t>(p)]);
      total += cells[static_cast<size_t>(p)];
    }
    if (!body.Line(line + " " + Real(9, 1, total) + " " + Real(9, 1, cells[7]))) return false;
  }
  std::string line = " Totals      |";
  float total = 0;
  for (int p = 0; p <= 6; ++p) {
    line += (p > 0 ? " " : "") + Real(8, 1, sums[static_cast<size_t>(p)]);
    total += sums[static_cast<size_t>(p)];
  }
  return body.Line(kActivityRule) && body.Line(line + " " + Real(9, 1, total) + " " + Real(9, 1, sums[7]));
}

// ---- Detail report -----------------------------------------------------------------

enum class DetailForm { Component, Single, Increments };

struct DetailFigures {
  DetailForm form = DetailForm::Single;
  core::ComponentRecord* component = nullptr;
  float Effort(int p) const {
    return form == DetailForm::Component ? core::ComponentPhaseEffortSum(component, p, p) : core::PhaseEffort(p);
  }
  float Cost(int p) const {
    return form == DetailForm::Component ? core::ComponentPhaseCostSum(component, p, p) : core::PhaseCost(p);
  }
  float SubEffort() const {
    return form == DetailForm::Component ? core::ComponentPhaseEffortSum(component, 1, 5)
                                         : core::PhaseRangeEffort(1, 5);
  }
  float SubCost() const {
    return form == DetailForm::Component ? core::ComponentPhaseCostSum(component, 1, 5) : core::PhaseRangeCost(1, 5);
  }
};

std::string PhaseTail(const DetailFigures& d, int p) {
  float months = core::PhaseDuration(p);
  float staff = months != 0 ? d.Effort(p) / months : 0.0f;
  return "    " + Real(7, 1, months) + Real(11, 1, staff);
}

// What the single form adds at the end of a line (lines numbered from 1).
std::string SingleTail(const DetailFigures& d, int line) {
  switch (line) {
    case 1: return "     Months      Staff";
    case 2: return "     ------     ------";
    case 3: return PhaseTail(d, 0);
    case 5: case 6: case 7: case 8: return PhaseTail(d, line - 4);
    case 9: return "     ------           ";
    case 10: {
      float months = 0;
      for (int p = 1; p <= 4; ++p) months += core::PhaseDuration(p);
      return "    " + Real(7, 1, months);
    }
    case 13: return "    " + Real(7, 1, core::curest->completion);
    case 15: return std::string(11, ' ') + Real(11, 1, core::PhaseEffort(7) / 12);
    default: return {};
  }
}

std::string IncrementsTail(int line) {
  switch (line) {
    case 1: return "   This page includes";
    case 2: return "   the Effort and Cost";
    case 3: return "   from each component";
    case 4: return std::string(65, ' ') + "AND";
    case 5: return "   any Effort and Cost";
    case 6: return "   due to breakage";
    case 7: return "         AND";
    case 8: return "   any Effort and Cost";
    case 9: return "   due to Increment #1";
    case 10: return "   Initial " + PA(0) + " & " + PA(1) + ".";
    case 13: return "   See the";
    case 14: return std::string(59, ' ') + "Effort & Breakage  ";
    case 15: return "   report for details.";
    default: return {};
  }
}

std::string ComponentTail(const core::ComponentRecord* c, int line) {
  switch (line) {
    case 1: return "        Component Name";
    case 2: return "        --------------";
    case 3: return std::string(9, ' ') + core::PadTo12(c->name.view());
    case 5: return "        Component ID     ";
    case 6: return "        ---------------- ";
    case 7: return std::string(9, ' ') + Fixed4(c->id.view());
    case 9: return "        Level        ";
    case 10: return "        ---------------- ";
    case 11: return std::string(63, ' ') + core::FormatInt(c->level, 3);
    default: return {};
  }
}

std::string DetailTail(const DetailFigures& d, int line) {
  switch (d.form) {
    case DetailForm::Single: return SingleTail(d, line);
    case DetailForm::Increments: return IncrementsTail(line);
    case DetailForm::Component: return ComponentTail(d.component, line);
  }
  return {};
}

std::string PhaseLabel(int p) {
  static const int kPad[] = {10, 8, 7, 6, 4};
  return " " + PA(p) + " -- " + PN(p) + std::string(static_cast<size_t>(kPad[p]), ' ');
}

std::string DetailCommon(const DetailFigures& d, int line) {
  const char* const kRule = " ------------------------     ------------     ---------";
  auto figures = [](float effort, float cost) { return Real(11, 1, effort) + "     " + Real(11, 1, cost / 1000); };
  switch (line) {
    case 1: return " Phase                        Staff-Months     Cost (K" + Currency() + ")";
    case 2: case 9: return kRule;
    case 3: return PhaseLabel(0) + figures(d.Effort(0), d.Cost(0));
    case 5: case 6: case 7: case 8: return PhaseLabel(line - 4) + figures(d.Effort(line - 4), d.Cost(line - 4));
    case 10:
      return " Subtotals (" + PA(1) + "+" + PA(2) + "+" + PA(3) + "+" + PA(4) + ")     " +
             figures(d.SubEffort(), d.SubCost());
    case 13:
      return " Totals (" + PA(0) + "+" + PA(1) + "+" + PA(2) + "+" + PA(3) + "+" + PA(4) + ")     " +
             figures(d.Effort(0) + d.SubEffort(), d.Cost(0) + d.SubCost());
    case 15:
      return " " + PA(7) + " -- " + PN(7) + " (per year) " + Real(10, 1, d.Effort(7)) + "     " +
             Real(11, 1, d.Cost(7) / 1000);
    default: return {};
  }
}

float FirstIncrementDelays() {
  float sum = 0;
  for (int p = 0; p <= 4; ++p) sum += core::IncrementDelay(core::curest, p, 1);
  return sum;
}

bool DetailLines(ReportBody& body, const DetailFigures& d) {
  for (int line = 1; line <= 15; ++line) {
    if (line == 12) {
      float delays = FirstIncrementDelays();
      if (d.form != DetailForm::Single || !(delays > 0)) continue;
      if (!body.Line(" Delay between phases" + std::string(39, ' ') + Real(7, 1, delays))) return false;
      continue;
    }
    if (!body.Line(DetailCommon(d, line) + DetailTail(d, line))) return false;
  }
  return true;
}

DetailFigures DetailFormOf(core::EstimateRecord* e) {
  DetailFigures d;
  d.component = e->curcomponent != nullptr ? e->curcomponent : e->topcomponent;
  if (d.component != e->topcomponent) {
    d.form = DetailForm::Component;
  } else {
    d.form = e->increments == 1 ? DetailForm::Single : DetailForm::Increments;
  }
  return d;
}

}  // namespace

void WriteActivityTextReport() {
  ReportBody body(1);
  if (!body.Start() || !body.OpenPage()) return;
  const models::ModelRecord& m = *core::curest->model;
  SizePlace place = PlaceSize(m, core::SumDevelopedSizes(core::curest->topcomponent));
  if (!ActivityHeadings(body) || !ActivityRows(body, m, place)) return;
  body.Finish();
}

void WriteDetailTextReport(bool& stop) {
  stop = true;
  ReportBody body(135);
  if (!body.Start() || core::curest->topcomponent == nullptr) return;
  DetailFigures d = DetailFormOf(core::curest);
  if (!body.OpenPage() || !DetailLines(body, d)) return;
  stop = !body.Finish();
}

}  // namespace reports::text
