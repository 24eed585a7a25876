// The Activity report (each phase's effort spread over the model's
// activities) and the Detail report (effort, cost, duration and staff by
// phase for the current component).
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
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

// The phase columns: the phases the model enables among phase 0 to the
// added phase 6; the maintenance column only when the model has maintenance.
struct ActivityColumns {
  std::vector<int> phases = ShownPhases();
  bool maintenance = core::PhaseEnabled(7);

  std::string Rule() const {
    std::string rule = " ------------|";
    for (size_t i = 0; i < phases.size(); ++i) rule += i == 0 ? " -------" : "  -------";
    return rule + "   -------" + (maintenance ? "   -------" : "");
  }
};

bool ActivityHeadings(ReportBody& body, const ActivityColumns& c) {
  const int cells = static_cast<int>(c.phases.size());
  std::string codes = " Activity    |     ";
  for (int i = 0; i < cells; ++i) codes += (i > 0 ? "       " : "") + PadRight(PA(c.phases[static_cast<size_t>(i)]), 2);
  return body.Line("             |") && body.Line("             |             Effort in Staff-Months") &&
         body.Line("             |" + std::string(static_cast<size_t>(9 * cells + 4), ' ') + "Total" +
                   (c.maintenance ? "     Maint" : "")) &&
         body.Line(codes + "     Effort" + (c.maintenance ? "    Effort" : "")) && body.Line(c.Rule());
}

// One row: the cells of the phase columns, their total and the maintenance cell.
std::string ActivityRow(const std::string& label, const ActivityColumns& c, const std::array<float, 8>& cells) {
  std::string line = label;
  float total = 0;
  for (size_t i = 0; i < c.phases.size(); ++i) {
    const float cell = cells[static_cast<size_t>(c.phases[i])];
    line.append(i > 0 ? " " : "").append(Real(8, 1, cell));
    total += cell;
  }
  line.append(" ").append(Real(9, 1, total));
  return c.maintenance ? line + " " + Real(9, 1, cells[7]) : line;
}

bool ActivityRows(ReportBody& body, const ActivityColumns& c, const models::ModelRecord& m, const SizePlace& place) {
  const int mode = core::curest->mode <= 2 ? core::curest->mode : 0;
  std::array<float, 8> sums{};
  for (int a = 1; a <= std::min<int>(m.ActivityCount, models::kActivityMax); ++a) {
    std::array<float, 8> cells{};
    for (int p = 0; p <= 7; ++p) {
      cells[static_cast<size_t>(p)] = core::PhaseEffort(p) * ActivityShare(m, mode, p, a, place) / 100;
      sums[static_cast<size_t>(p)] += cells[static_cast<size_t>(p)];
    }
    if (!body.Line(ActivityRow(core::Concat({" ", core::ActivityNamePadded(a, 12), "|"}), c, cells))) return false;
  }
  return body.Line(c.Rule()) && body.Line(ActivityRow(" Totals      |", c, sums));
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
};

// The figures of every line stand after a label of 29 characters; a model
// whose labels are longer widens that column for the whole page, so that the
// figures of every line stay in one column and no label is cut.
constexpr int kLabelWidth = 29;
// Where the right-hand texts begin: after the label and the effort and cost.
constexpr int kFiguresEnd = kLabelWidth + 27;

std::string Figures(float effort, float cost) { return Real(11, 1, effort) + "     " + Real(11, 1, cost / 1000); }

std::vector<int> DevelopmentPhases() {
  std::vector<int> phases;
  for (int p = 1; p <= LastDevelopmentPhase(); ++p) phases.push_back(p);
  return phases;
}

std::string SubtotalLabel() { return " Subtotals (" + JoinedCodes(DevelopmentPhases()) + ")"; }
std::string TotalLabel() { return " Totals (" + JoinedCodes(ShownPhases()) + ")"; }
std::string MaintenanceLabel() { return core::Concat({" ", PA(7), " -- ", PN(7), " (per year)"}); }

// How far the labels of this page reach past the usual 29 characters.
int LabelExcess() {
  size_t longest = std::max({core::TextLength(SubtotalLabel()), core::TextLength(TotalLabel()),
                             core::PhaseEnabled(7) ? core::TextLength(MaintenanceLabel()) : size_t{0}});
  for (int p : ShownPhases()) longest = std::max(longest, core::TextLength(PhaseLabel(p, 0)));
  return std::max(0, static_cast<int>(longest) - kLabelWidth);
}

class DetailPage {
 public:
  explicit DetailPage(const DetailFigures& d) : d_(d), excess_(LabelExcess()) { Compose(); }

  const std::vector<DetailLine>& Lines() const { return lines_; }
  // The column after which the right-hand texts stand.
  int FiguresEnd() const { return kFiguresEnd + excess_; }
  // The place of the totals line.
  size_t TotalIndex() const { return totalIndex_; }

 private:
  std::string Labelled(const std::string& label) const { return PadRight(label, kLabelWidth + excess_); }
  void Add(DetailKind kind, std::string common = {}, int phase = 0) {
    lines_.push_back({kind, phase, std::move(common)});
  }
  void AddPhase(int p) {
    Add(DetailKind::Phase, Labelled(PhaseLabel(p, 0)) + Figures(d_.Effort(p, p), d_.Cost(p, p)), p);
  }
  void Compose();

  const DetailFigures& d_;
  int excess_;
  std::vector<DetailLine> lines_;
  size_t totalIndex_ = 0;
};

float FirstIncrementDelays() {
  float sum = 0;
  for (int p = 0; p <= LastDevelopmentPhase(); ++p) sum += core::IncrementDelay(core::curest, p, 1);
  return sum;
}

void DetailPage::Compose() {
  const std::string gap(static_cast<size_t>(excess_), ' ');
  const std::string rule = " ------------------------     " + gap + "------------     ---------";
  const int last = LastDevelopmentPhase();
  Add(DetailKind::Heading, " Phase                        " + gap + "Staff-Months     Cost (K" + Currency() + ")");
  Add(DetailKind::TopRule, rule);
  if (core::PhaseEnabled(0)) {
    AddPhase(0);
    Add(DetailKind::Blank);
  }
  for (int p = 1; p <= last; ++p) AddPhase(p);
  Add(DetailKind::Rule, rule);
  Add(DetailKind::Subtotal, Labelled(SubtotalLabel()) + Figures(d_.Effort(1, last), d_.Cost(1, last)));
  Add(DetailKind::Blank);
  const float delays = FirstIncrementDelays();
  if (d_.form == DetailForm::Single && delays > 0) {
    Add(DetailKind::Delay, " Delay between phases" + std::string(39, ' ') + gap + Real(7, 1, delays));
  }
  if (core::PhaseEnabled(6)) {
    AddPhase(6);
    Add(DetailKind::Blank);
  }
  totalIndex_ = lines_.size();
  Add(DetailKind::Total, Labelled(TotalLabel()) + Figures(d_.Effort(0, 6), d_.Cost(0, 6)));
  if (core::PhaseEnabled(7)) {
    Add(DetailKind::Blank);
    Add(DetailKind::Maintenance, PadRight(MaintenanceLabel() + " ", kLabelWidth + 1 + excess_) +
                                     Real(10, 1, d_.Effort(7, 7)) + "     " + Real(11, 1, d_.Cost(7, 7) / 1000));
  }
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

using Notes = std::vector<std::string>;

// The note the increments form writes down its right side: a sentence from
// the first line on, and a pointer to the breakage report from the totals on.
Notes IncrementsNote() {
  return {"   This page includes", "   the Effort and Cost", "   from each component", "         AND",
          "   any Effort and Cost", "   due to breakage",     "         AND",           "   any Effort and Cost",
          "   due to Increment #1", "   Initial " + InitialPhasesInWords() + "."};
}

Notes BreakageReportNote() { return {"   See the", "   Effort & Breakage  ", "   report for details."}; }

// The component's name, ID and level down the right side, from the first line on.
Notes ComponentNote(const core::ComponentRecord* c) {
  return {"        Component Name",
          "        --------------",
          std::string(9, ' ') + core::PadTo12(c->name.view()),
          "",
          "        Component ID     ",
          "        ---------------- ",
          std::string(9, ' ') + Fixed4(c->id.view()),
          "",
          "        Level        ",
          "        ---------------- ",
          std::string(7, ' ') + core::FormatInt(c->level, 3)};
}

// The page's lines with the right-hand texts placed on them: each note
// line by line from its first line on, whatever lines the model's phases
// give the page; lines are added when the page ends before a note does.
class NotedLines {
 public:
  explicit NotedLines(const DetailPage& page) : width_(page.FiguresEnd()) {
    for (const DetailLine& line : page.Lines()) rows_.push_back({line.common, {}});
  }
  // Places the note from line `first` on; answers the line after its end.
  size_t Place(size_t first, const Notes& note) {
    if (rows_.size() < first + note.size()) rows_.resize(first + note.size());
    for (size_t i = 0; i < note.size(); ++i) rows_[first + i].second = note[i];
    return first + note.size();
  }
  bool Write(ReportBody& body) const {
    for (const auto& [common, note] : rows_) {
      const size_t shown = core::TextLength(common);
      std::string line = common;
      if (!note.empty() && shown < static_cast<size_t>(width_)) line += std::string(width_ - shown, ' ');
      if (!body.Line(line + note)) return false;
    }
    return true;
  }

 private:
  int width_;
  std::vector<std::pair<std::string, std::string>> rows_;
};

bool DetailLines(ReportBody& body, const DetailFigures& d) {
  const DetailPage page(d);
  if (d.form == DetailForm::Single) {
    for (const DetailLine& line : page.Lines()) {
      if (!body.Line(line.common + SingleTail(d, line))) return false;
    }
    return true;
  }
  NotedLines lines(page);
  if (d.form == DetailForm::Component) {
    lines.Place(0, ComponentNote(d.component));
  } else {
    // The pointer begins on the totals line, one line clear of the sentence.
    const size_t end = lines.Place(0, IncrementsNote());
    lines.Place(std::max(page.TotalIndex(), end + 1), BreakageReportNote());
  }
  return lines.Write(body);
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
  const ActivityColumns columns;
  if (!ActivityHeadings(body, columns) || !ActivityRows(body, columns, m, place)) return;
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
