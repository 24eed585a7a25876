// The Activity report (each phase's effort spread over the model's
// activities) and the Detail report (effort, cost, duration and staff by
// phase for the current component).
#include <array>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/ReportTexts.h"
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
  float Effort(int first, int last) const {
    return form == DetailForm::Component ? core::ComponentPhaseEffortSum(component, first, last)
                                         : core::PhaseRangeEffort(first, last);
  }
  float Cost(int first, int last) const {
    return form == DetailForm::Component ? core::ComponentPhaseCostSum(component, first, last)
                                         : core::PhaseRangeCost(first, last);
  }
};

// The lines of the page, in order. The phase lines are those of the phases
// the model enables, as on the Detail page report: phase 0, the development
// phases, then the added phase 6 below the subtotal; the totals hold them all.
enum class DetailKind { Heading, TopRule, Phase, Blank, Rule, Subtotal, Delay, Total, Maintenance };

struct DetailLine {
  DetailKind kind;
  int phase = 0;
  std::string common{};
  // A line left out still takes its number: the right-hand notes keep their
  // places whether or not the delay line is written.
  bool written = true;
};

std::string Figures(float effort, float cost) { return Real(11, 1, effort) + "     " + Real(11, 1, cost / 1000); }

// The figures of every line stand after a label of 29 characters.
constexpr int kLabelWidth = 29;

std::string Labelled(const std::string& label) {
  return label.size() >= static_cast<size_t>(kLabelWidth) ? label : PadRight(label, kLabelWidth);
}

std::string PhaseCommon(const DetailFigures& d, int p) {
  return PhaseLabel(p, kLabelWidth) + Figures(d.Effort(p, p), d.Cost(p, p));
}

std::vector<int> DevelopmentPhases() {
  std::vector<int> phases;
  for (int p = 1; p <= LastDevelopmentPhase(); ++p) phases.push_back(p);
  return phases;
}

float FirstIncrementDelays() {
  float sum = 0;
  for (int p = 0; p <= LastDevelopmentPhase(); ++p) sum += core::IncrementDelay(core::curest, p, 1);
  return sum;
}

std::vector<DetailLine> DetailPageLines(const DetailFigures& d) {
  const char* const kRule = " ------------------------     ------------     ---------";
  const int last = LastDevelopmentPhase();
  std::vector<DetailLine> lines = {
      {DetailKind::Heading, 0, " Phase                        Staff-Months     Cost (K" + Currency() + ")"},
      {DetailKind::TopRule, 0, kRule}};
  if (core::PhaseEnabled(0)) lines.insert(lines.end(), {{DetailKind::Phase, 0, PhaseCommon(d, 0)}, {DetailKind::Blank}});
  for (int p = 1; p <= last; ++p) lines.push_back({DetailKind::Phase, p, PhaseCommon(d, p)});
  lines.push_back({DetailKind::Rule, 0, kRule});
  lines.push_back({DetailKind::Subtotal, 0,
                   Labelled(" Subtotals (" + JoinedCodes(DevelopmentPhases()) + ")") +
                       Figures(d.Effort(1, last), d.Cost(1, last))});
  lines.push_back({DetailKind::Blank});
  const float delays = FirstIncrementDelays();
  lines.push_back({DetailKind::Delay, 0, " Delay between phases" + std::string(39, ' ') + Real(7, 1, delays),
                   d.form == DetailForm::Single && delays > 0});
  if (core::PhaseEnabled(6)) lines.insert(lines.end(), {{DetailKind::Phase, 6, PhaseCommon(d, 6)}, {DetailKind::Blank}});
  lines.push_back({DetailKind::Total, 0,
                   Labelled(" Totals (" + JoinedCodes(ShownPhases()) + ")") + Figures(d.Effort(0, 6), d.Cost(0, 6))});
  if (core::PhaseEnabled(7)) {
    lines.push_back({DetailKind::Blank});
    lines.push_back({DetailKind::Maintenance, 7,
                     " " + PA(7) + " -- " + PN(7) + " (per year) " + Real(10, 1, d.Effort(7, 7)) + "     " +
                         Real(11, 1, d.Cost(7, 7) / 1000)});
  }
  return lines;
}

std::string PhaseTail(const DetailFigures& d, int p) {
  float months = core::PhaseDuration(p);
  float staff = months != 0 ? d.Effort(p, p) / months : 0.0f;
  return "    " + Real(7, 1, months) + Real(11, 1, staff);
}

// What the single form adds at the end of a line: months and staff.
std::string SingleTail(const DetailFigures& d, const DetailLine& line) {
  switch (line.kind) {
    case DetailKind::Heading: return "     Months      Staff";
    case DetailKind::TopRule: return "     ------     ------";
    case DetailKind::Phase: return PhaseTail(d, line.phase);
    case DetailKind::Rule: return "     ------           ";
    case DetailKind::Subtotal: {
      float months = 0;
      for (int p = 1; p <= LastDevelopmentPhase(); ++p) months += core::PhaseDuration(p);
      return "    " + Real(7, 1, months);
    }
    case DetailKind::Total: return "    " + Real(7, 1, core::curest->completion);
    case DetailKind::Maintenance: return std::string(11, ' ') + Real(11, 1, d.Effort(7, 7) / 12);
    default: return {};
  }
}

// The note the increments form writes down its right side, line by line.
std::string IncrementsTail(int line) {
  switch (line) {
    case 1: return "   This page includes";
    case 2: return "   the Effort and Cost";
    case 3: return "   from each component";
    case 4: return std::string(65, ' ').append("AND");
    case 5: return "   any Effort and Cost";
    case 6: return "   due to breakage";
    case 7: return "         AND";
    case 8: return "   any Effort and Cost";
    case 9: return "   due to Increment #1";
    case 10: return "   Initial " + PA(0) + (core::PhaseEnabled(6) ? ", " + PA(1) + " & " + PA(6) : " & " + PA(1)) + ".";
    case 13: return "   See the";
    case 14: return std::string(59, ' ').append("Effort & Breakage  ");
    case 15: return "   report for details.";
    default: return {};
  }
}

// The component's name, ID and level down the right side, line by line.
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

bool DetailLines(ReportBody& body, const DetailFigures& d) {
  const std::vector<DetailLine> lines = DetailPageLines(d);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].written) continue;
    const int number = static_cast<int>(i) + 1;
    std::string tail;
    switch (d.form) {
      case DetailForm::Single: tail = SingleTail(d, lines[i]); break;
      case DetailForm::Increments: tail = IncrementsTail(number); break;
      case DetailForm::Component: tail = ComponentTail(d.component, number); break;
    }
    if (!body.Line(lines[i].common + tail)) return false;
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
