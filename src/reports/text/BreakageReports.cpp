// The Cost & Breakage and Effort & Breakage reports: for each increment the
// leaf components that belong to it with their size and their cost (in
// thousands) or effort by phase, the breakage that reworking earlier
// increments adds, and the increment's total; a grand total closes them.
#include <string>

#include "commands/ReportCommands.h"
#include "core/Component.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/ReportTexts.h"
#include "reports/text/ChartScales.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

std::string Real(int width, int decimals, float value) { return core::FormatReal(width, decimals, value); }

// One of the two reports: costs in thousands, or efforts.
struct Figures {
  bool cost = false;
  float Scale(float value) const { return cost ? value / 1000 : value; }
  float Component(const core::ComponentRecord* c, int p) const {
    return Scale(cost ? core::ComponentPhaseCostSum(c, p, p) : core::ComponentPhaseEffortSum(c, p, p));
  }
  float Increment(int i, int p) const {
    return Scale(cost ? core::IncrementPhaseCost(i, p) : core::IncrementPhaseEffort(i, p));
  }
  float Breakage(int i, int p) const {
    return Scale(cost ? core::IncrementBreakageCost(i, p) : core::IncrementBreakageEffort(i, p));
  }
  float Phase(int p) const { return Scale(cost ? core::PhaseCost(p) : core::PhaseEffort(p)); }
  // The part of a phase held outside the increments.
  float Initial(int p) const { return Scale(cost ? core::curest->cost[p][0] : core::curest->effort[p][0]); }
};

// The columns: one for each phase the model enables up to phase 6, as on
// the page reports, and the total of them.
std::string BreakageRule() {
  std::string rule = " ------------ -------";
  for (size_t k = 0; k < ShownPhases().size(); ++k) rule += " --------";
  return rule + " -----------";
}

bool IsDevelopmentPhase(int p) { return p >= 1 && p <= LastDevelopmentPhase(); }

bool IncrementHeading(ReportBody& body, const Figures& f, int i) {
  std::string phases = " Names of Leaf           ";
  std::string second = " Components       DSI";
  for (int p : ShownPhases()) {
    phases += (p == ShownPhases().front() ? " " : "       ") + PA(p);
    second += f.cost ? "     Cost" : "   Effort";
  }
  second += f.cost ? "   Cost (K" + Currency() + ")" : "      Effort";
  return body.BlankLine() &&
         body.Line(" ==============================   Increment " + core::FormatInt(i, 2) +
                   "   =============================") &&
         body.Line(phases + (f.cost ? "     Total" : "        Total")) && body.Line(second) &&
         body.Line(BreakageRule());
}

// The leaves of the increment; their sizes are added to size.
bool LeafLines(ReportBody& body, const Figures& f, int i, const std::vector<core::ComponentRecord*>& components,
               double& size) {
  for (core::ComponentRecord* c : components) {
    if (!core::IsLeaf(c) || c->increment != i) continue;
    double leafSize = core::ComponentDevelopedSize(c);
    size += leafSize;
    std::string line = core::Concat({" ", core::PadTo12(c->name.view()), RoundedText(8, leafSize)});
    float sum = 0;
    for (int p : ShownPhases()) {
      line.append(" ").append(Real(8, 1, f.Component(c, p)));
      sum += f.Component(c, p);
    }
    if (!body.Line(line + Real(12, 1, sum))) return false;
  }
  return true;
}

bool IncrementTotals(ReportBody& body, const Figures& f, int i, double size) {
  core::EstimateRecord* e = core::curest;
  if (i > 1 && e->breakage[static_cast<size_t>(i)] != 0) {
    std::string line = " Breakage" + std::string(12, ' ');
    float sum = 0;
    for (int p : ShownPhases()) {
      if (!IsDevelopmentPhase(p)) {
        line += std::string(9, ' ');
        continue;
      }
      line.append(" ").append(Real(8, 1, f.Breakage(i, p)));
      sum += f.Breakage(i, p);
    }
    if (!body.Line(line + Real(12, 1, sum))) return false;
  }
  std::string line = (i <= 9 ? " Incr " + core::FormatInt(i, 1) : " Inc " + core::FormatInt(i, 2)) + " Total" +
                     RoundedText(8, size);
  float sum = 0;
  for (int p : ShownPhases()) {
    line.append(" ").append(Real(8, 1, f.Increment(i, p)));
    sum += f.Increment(i, p);
  }
  return body.Line(line + Real(12, 1, sum)) && body.BlankLine() && body.BlankLine();
}

// What increment 1 holds outside the increments: phase 0, the first
// development phase and, where the model adds it, phase 6.
std::string InitialLine(const Figures& f) {
  std::string line = PadRight(" Initial " + InitialPhaseList(), 21);
  float sum = 0;
  for (int p : ShownPhases()) {
    if (p != 0 && p != 1 && p != 6) {
      line += std::string(9, ' ');
      continue;
    }
    line.append(" ").append(Real(8, 1, f.Initial(p)));
    sum += f.Initial(p);
  }
  return line + Real(12, 1, sum);
}

bool IncrementBlock(ReportBody& body, const Figures& f, int i, const std::vector<core::ComponentRecord*>& components,
                    double& grandSize) {
  const int n = core::curest->increments;
  if ((i == 1 || commands::ReportPrinting) && !body.OpenPage()) return false;
  if (!IncrementHeading(body, f, i)) return false;
  if (i == 1 && n > 1 && !body.Line(InitialLine(f))) return false;
  double size = 0;
  if (!LeafLines(body, f, i, components, size)) return false;
  grandSize += size;
  return body.Line(BreakageRule()) && IncrementTotals(body, f, i, size);
}

void WriteBreakageReport(int code, const Figures& f) {
  ReportBody body(code);
  if (!body.Start()) return;
  std::vector<core::ComponentRecord*> components = ComponentsPreOrder();
  double grandSize = 0;
  for (int i = 1; i <= core::curest->increments; ++i) {
    if (!IncrementBlock(body, f, i, components, grandSize)) return;
  }
  std::string line = " Grand Total " + RoundedText(8, grandSize) + (core::AnyLeafWithoutSize() ? "*" : " ");
  float sum = 0;
  for (int p : ShownPhases()) {
    line += Real(8, 1, f.Phase(p)) + " ";
    sum += f.Phase(p);
  }
  if (!body.Line(line + Real(11, 1, sum))) return;
  body.Finish();
}

}  // namespace

void InitBreakageReportRule() {
  SetChartBarCharacter('2');
}

void WriteCostBreakageTextReport() { WriteBreakageReport(41, Figures{true}); }

void WriteEffortBreakageTextReport() { WriteBreakageReport(61, Figures{false}); }

}  // namespace reports::text
