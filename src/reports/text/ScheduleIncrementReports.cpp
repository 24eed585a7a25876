// The reports about time and increments: the Schedule report (the effort and
// cost that fall into each month), the Increment Detail report (one page per
// increment with its phases) and the Increment Summary report (one line per
// increment). They show the phases the model enables up to phase 6, as the
// page reports do.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "reports/PageReports.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

std::string Real(int width, int decimals, float value) { return core::FormatReal(width, decimals, value); }
std::string Int(int32_t value, int width) { return core::FormatInt(value, width); }

// ---- Schedule report --------------------------------------------------------------

// A title between dashes over the phase columns and the month's total.
std::string OverPhaseColumns(const std::string& title) {
  // Seven columns per phase and six for the rest. Six phases give 48; a 21-character title leaves
  // 27 dashes, 13 before it and 14 after.
  const int width = 7 * static_cast<int>(ShownPhases().size()) + 6;
  // A title wider than the columns gets no dashes; a negative count would become huge in the cast
  // to size_t.
  const int dashes = std::max(width - static_cast<int>(title.size()), 0);
  return "       " + std::string(static_cast<size_t>(dashes / 2), '-') + title +
         std::string(static_cast<size_t>(dashes - dashes / 2), '-');
}

bool ScheduleHeadings(ReportBody& body) {
  std::string codes;
  std::string rule = " -----";
  for (int p : ShownPhases()) {
    codes += (codes.empty() ? "" : "     ") + PA(p);
    // A length of 6 means that only the month's dashes are there, so this is the first phase. Its
    // dashes are one shorter, which makes them end at column 12, as the first figure of MonthLine
    // does.
    rule += rule.size() == 6 ? " -----" : " ------";
  }
  return body.Line(OverPhaseColumns("  Effort this Month  ") + "             Cost") &&
         body.Line(OverPhaseColumns("   (Staff-Months)    ") + " Cumulative  This   Cumulative") &&
         body.Line(" Month   " + codes + " " + "   Total   Effort    Month  Cost  (K" + Currency() + ")") &&
         body.Line(rule + " ------- ---------- ------- ----------");
}

// Running totals over the months. The cost is kept undivided and scaled to thousands only when a
// line is made.
struct Cumulative {
  float effort = 0;
  float cost = 0;
};

// Adds the month to the running totals as a side effect, so it has to be called once per month and
// in ascending order.
std::string MonthLine(int month, Cumulative& sums) {
  std::string line = Int(month, 4) + " ";
  float effort = 0;
  float cost = 0;
  for (int p : ShownPhases()) {
    // Month m is the window from m - 1 to m, so month 1 covers time 0 to 1.
    float part = core::PhaseEffortInWindow(p, static_cast<float>(month - 1), static_cast<float>(month));
    line.append(" ").append(Real(6, 1, part));
    effort += part;
    cost += core::PhaseCostInWindow(p, static_cast<float>(month - 1), static_cast<float>(month));
  }
  // Raised before the line is put together, so the cumulative columns include this month.
  sums.effort += effort;
  sums.cost += cost;
  return line + " " + Real(7, 1, effort) + " " + Real(10, 1, sums.effort) + " " + Real(7, 1, cost / 1000) + " " +
         Real(10, 1, sums.cost / 1000);
}

// ---- Increment reports ----------------------------------------------------------

float PhaseStart(int increment, int phase) { return core::curest->phasestart[phase][increment]; }
// The estimate's array is indexed by phase first, the reverse of the parameter order here.
float PhaseMonths(int increment, int phase) { return core::curest->duration[phase][increment]; }
float IncrementStop(int increment) { return IncrementStopMonth(increment); }

// The first increment has no predecessor, so a dash takes the place of the milestone code.
std::string PreviousMilestone(int increment) {
  return increment == 1 ? "  -" : MilestoneCode(core::IncrementStartMilestone(increment));
}

bool IncrementDetailHead(ReportBody& body, int i) {
  core::EstimateRecord* e = core::curest;
  // For increment 1 the breakage is printed as 0 percent without reading the stored value, since
  // no earlier increment exists.
  return body.Line(" Increment:               " + Int(i, 2) + " of " + Int(e->increments, 2) +
                   "       Milestone in previous increment:  " + PreviousMilestone(i) + " ") &&
         body.Line(" Total DSI this increment:" + RoundedText(8, core::SumIncrementSizes(e->topcomponent, i)) +
                   "       Starting point, each increment:   " + StartPointCode(e->startpoint)) &&
         body.Line(std::string(41, ' ').append("Breakage (previous DSI Modified):") +
                   (i == 1 ? std::string("  0") : Int(e->breakage[static_cast<size_t>(i)], 3)) + "%") &&
         body.BlankLine();
}

// The blank and 22 dashes at the start have to agree with kIncrementLabelWidth, from which
// WidenedHeading takes its insertion point.
const char* const kIncrementRule = " ---------------------- ------------"
                                   "  -----------  ------  ----- ------  -----";
// The label column's width in the headings above: a blank and 22 characters.
constexpr size_t kIncrementLabelWidth = 23;

// The label of each phase's line (" " + code + " " + name) and of the totals
// line, with the width of the label column: 23 characters, or the longest
// label's, so that a long phase name or a long list of codes moves the
// whole table to the right together with its headings, never one row alone.
struct IncrementLabels {
  std::vector<std::string> phases;
  std::string total;
  size_t width = kIncrementLabelWidth;
};

IncrementLabels IncrementTableLabels() {
  IncrementLabels labels;
  for (int p : ShownPhases()) labels.phases.push_back(core::Concat({" ", PA(p), " ", PN(p)}));
  labels.total = core::Concat({" Total (", JoinedCodes(ShownPhases()), ")"});
  // Utf8Length rather than size() measures the labels, because one UTF-8 character can take
  // several bytes.
  labels.width = std::max(labels.width, core::Utf8Length(labels.total));
  for (const std::string& label : labels.phases) labels.width = std::max(labels.width, core::Utf8Length(label));
  return labels;
}

// A heading line with the label column widened: the fill inserted where the
// first column after the labels begins (the rule's dashes at the end of its
// label run).
std::string WidenedHeading(std::string heading, const IncrementLabels& labels, char fill) {
  // The width starts at 23 and only grows, so this unsigned subtraction cannot wrap. A label
  // column of 30 gives 7 fill characters.
  const size_t extra = labels.width - kIncrementLabelWidth;
  // Position 22 lies inside the label's dash run, which therefore grows without a gap; position 23
  // moves the following columns to the right.
  heading.insert(fill == '-' ? kIncrementLabelWidth - 1 : kIncrementLabelWidth, extra, fill);
  return heading;
}

bool IncrementDetailTable(ReportBody& body, int i) {
  // Measured once, before the first heading, because headings, rows and totals line must share one
  // label width.
  const IncrementLabels labels = IncrementTableLabels();
  const std::string rule = WidenedHeading(kIncrementRule, labels, '-');
  if (!body.Line(WidenedHeading("                         Effort in"
                                "                 Delay   Start         Stop",
                                labels, ' ')) ||
      !body.Line(WidenedHeading(
          core::Concat({" Phase                  Staff-Months    Cost (K", Currency(), ")  Before  Month Months  Month"}),
          labels, ' ')) ||
      !body.Line(rule)) {
    return false;
  }
  float effort = 0;
  float cost = 0;
  const std::vector<int> phases = ShownPhases();
  for (size_t k = 0; k < phases.size(); ++k) {
    const int p = phases[k];
    // Sets phases 1 and 6 apart from the rows above them. For other phases the && skips the blank
    // line without counting as a failure.
    if ((p == 1 || p == 6) && !body.BlankLine()) return false;
    float start = PhaseStart(i, p);
    float months = PhaseMonths(i, p);
    // The totals add unrounded figures and can differ from the printed rows: two phases of 0.04
    // each show 0.0, yet their total shows 0.1.
    effort += core::IncrementPhaseEffort(i, p);
    cost += core::IncrementPhaseCost(i, p);
    std::string line = core::TextFilled(labels.phases[k], labels.width);
    line.append(Real(13, 1, core::IncrementPhaseEffort(i, p)))
        .append(" ")
        .append(Real(12, 1, core::IncrementPhaseCost(i, p) / 1000))
        .append(" ")
        .append(Real(7, 1, core::IncrementDelay(core::curest, p, i)))
        .append(" ")
        .append(Real(6, 1, start))
        .append(" ")
        .append(Real(6, 1, months))
        .append(" ")
        .append(Real(6, 1, start + months))
        .append(" ");
    if (!body.Line(line)) return false;
  }
  // The Months total is the span from the increment's start to its stop, not the sum of the phase
  // durations.
  float begin = core::IncrementStartTime(i);
  float stop = IncrementStop(i);
  std::string total = core::TextFilled(labels.total, labels.width);
  // The nine blanks replace the Delay column and the blank on each side of it (1 + 7 + 1), as no
  // total is formed for delays.
  total.append(Real(13, 1, effort))
      .append(" ")
      .append(Real(12, 1, cost / 1000))
      .append(9, ' ')
      .append(Real(6, 1, begin))
      .append(" ")
      .append(Real(6, 1, stop - begin))
      .append(" ")
      .append(Real(6, 1, stop))
      .append(" ");
  return body.Line(rule) && body.Line(total);
}

bool IncrementSummaryLines(ReportBody& body) {
  core::EstimateRecord* e = core::curest;
  if (!body.BlankLine() || !body.Line(" Starting point for each increment: " + StartPointCode(e->startpoint)) ||
      !body.BlankLine() ||
      !body.Line("              Break   Effort in   "
                 "                          Start        Stop") ||
      !body.Line(" Incr     DSI -age   Staff-Months    Cost (K" + Currency() + ")   Milestone  Month Months Month") ||
      !body.Line(" ---- ------- -----  ------------"
                 "  ------------  ---------  ----- ------ -----")) {
    return false;
  }
  for (int i = 1; i <= e->increments; ++i) {
    float begin = core::IncrementStartTime(i);
    float stop = IncrementStop(i);
    // Increment 1 shows a dash for breakage. Both forms take 7 characters, a 5-wide number with "%
    // " or the padded dash, so the later columns stay aligned.
    std::string line = Int(i, 5) + RoundedText(8, core::SumIncrementSizes(e->topcomponent, i)) +
                       (i == 1 ? std::string("    -  ") : Int(e->breakage[static_cast<size_t>(i)], 5) + "% ") +
                       Real(13, 1, core::IncrementEffort(i)) + " " + Real(13, 1, core::IncrementCost(i) / 1000) +
                       std::string(8, ' ') + PreviousMilestone(i) + "  " + Real(5, 1, begin) + " " +
                       Real(6, 1, stop - begin) + " " + Real(5, 1, stop) + " ";
    if (!body.Line(line)) return false;
  }
  return true;
}

}  // namespace

void WriteScheduleTextReport() {
  PagedBody body(143, ScheduleHeadings, 8);
  if (!body.Start() || !body.NewPage()) return;
  const int months = core::CeilSmallInt(core::curest->completion);
  // Lives outside the loop, so the cumulative columns carry on from page to page.
  Cumulative sums;
  for (int m = 1; m <= months; ++m) {
    if (!body.BeginLine()) return;
    std::string line = MonthLine(m, sums);
    // Page headers are composed in the same shared line, so the month's text is appended only
    // after BeginLine has returned.
    ReportLineAppend(line);
    if (!body.CountedEnd()) return;
  }
  body.Finish();
}

void WriteIncrementDetailTextReport() {
  ReportBody body(92);
  if (!body.Start()) return;
  // Declared before the loop so that it spans all the SumIncrementSizes calls; as a local object
  // it is also destroyed on the early return.
  IncrementSizeGuard keepSums;
  for (int i = 1; i <= core::curest->increments; ++i) {
    if (!body.OpenPage() || !IncrementDetailHead(body, i) || !IncrementDetailTable(body, i)) return;
  }
  // Reached only when every page was written, since a failed line returns before it.
  body.Finish();
}

void WriteIncrementSummaryTextReport() {
  ReportBody body(93);
  if (!body.Start()) return;
  // Created once Start has succeeded and held to the end of the function, past the size sums in
  // IncrementSummaryLines.
  IncrementSizeGuard keepSums;
  if (!body.OpenPage() || !IncrementSummaryLines(body)) return;
  body.Finish();
}

}  // namespace reports::text
