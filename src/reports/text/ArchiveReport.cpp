// The Archive report: the legacy text record of everything that went into an
// estimate. Page 1: the estimate, the Labor Cost Worksheet and the Ada
// process-model worksheets; page 2: the equations and the increment
// worksheets; then one framed page per component. Frames are spelled with
// line-drawing code letters (WriteLineDrawing); the texts between them are
// appended as they are.
#include <algorithm>
#include <string>
#include <vector>

#include "core/DisplayNames.h"
#include "core/Estimate.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "reports/text/ComponentCells.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

// Width comes first here and value last, while Int below takes the value first and then the width;
// swapping them would still compile.
std::string Real(int width, int decimals, float value) { return core::FormatReal(width, decimals, value); }
std::string Int(int32_t value, int width) { return core::FormatInt(value, width); }
// n must not be negative: the cast to size_t would turn -1 into an enormous length. Callers that
// subtract therefore keep their result at zero or above.
std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// A line of alternating segments: drawn (code letters translated) and plain.
struct Segment {
  // True sends the text through the code-letter translation. Words must not go that way, because
  // capitals such as I, G, H, B, A, E and O serve as frame codes.
  bool draw;
  std::string text;
};
Segment D(std::string text) { return {true, std::move(text)}; }
Segment P(std::string text) { return {false, std::move(text)}; }

// Appends the segments in order to the pending report line and then ends it. The result is that of
// EndLine, so callers chain these calls with && and the first line that fails stops the rest of
// the block.
bool Framed(ReportBody& body, std::initializer_list<Segment> segments) {
  for (const Segment& s : segments) {
    if (s.draw) {
      WriteLineDrawing(s.text);
    } else {
      ReportLineAppend(s.text);
    }
  }
  return body.EndLine();
}

// An estimate without a model record counts as not Ada, so callers need no null test of their own.
bool IsAda() {
  const models::ModelRecord* m = ModelOf(core::curest);
  return m != nullptr && m->ModelKind == 1;
}

// ---- Page 1 ------------------------------------------------------------------------

// The labelled text whole: what does not fit the line goes on in further
// lines, under its first character.
bool WholeLines(ReportBody& body, const std::string& label, const std::string& text) {
  // The label must be shorter than the report line. The subtraction is unsigned, and with no room
  // left the loop below would make no progress.
  const size_t room = static_cast<size_t>(kReportLineWidth) - core::TextLength(label);
  std::string head = label;
  size_t at = 0;
  // shown counts characters and at counts bytes, so a multi-byte character is not split. With room
  // for 70 characters, a text of 150 prints as 70, 70 and 10: the prefix grows by 70 each pass,
  // and the part already printed is cut off at byte offset at.
  size_t shown = 0;
  // The test comes last so that an empty text still prints its label on one line.
  do {
    const std::string_view kept = core::TextPrefix(text, shown += room);
    if (!body.Line(head + std::string(kept.substr(at)))) return false;
    // From the second line on, the label is replaced by blanks of the same length.
    head.assign(core::TextLength(label), ' ');
    at = kept.size();
  } while (at < text.size());
  return true;
}

// The current estimate and its model must both be set, as they are read directly. Unsaved changes
// hide the file name behind "Not saved.", and a model file name that starts with a colon stands
// for a built-in model. The comment is cut to 69 characters, which with its 9-character label
// makes 78.
bool EstimateBlock(ReportBody& body) {
  core::EstimateRecord* e = core::curest;
  std::string modelFile = FixedString(e->model->FileName);
  return body.Line(" Calculation Model:" + core::CalcModelName(e->calcmodel)) &&
         WholeLines(body, " File: ", e->modified != 0 ? std::string("Not saved.") : e->filename.str()) &&
         body.Line(" Database file: " + (!modelFile.empty() && modelFile[0] == ':' ? "Built in." : modelFile)) &&
         body.Line(" Comment:" + std::string(core::TextPrefix(e->comment.view(), 69))) && body.Line(RuleA() + RuleB());
}

// The inside of this frame is 73 columns: 13 for the class column and 10 years of 6 (a bar and 5
// more). The three kinds of text line add up to the same 73, so a change to one width has to be
// repeated in the rules and in the other lines.
bool LaborWorksheet(ReportBody& body) {
  core::EstimateRecord* e = core::curest;
  std::string years;
  std::string numbers;
  for (int y = 1; y <= 10; ++y) {
    // The bars are translated here because the finished string goes out as a plain segment, where
    // code letters are no longer converted.
    years += TranslateLineDrawing("|") + " Year";
    numbers += TranslateLineDrawing(" |") + Int(y, 4);
  }
  if (!Framed(body, {D("  I===================================="), D("=====================================;")}) ||
      !Framed(body, {D("  !                       "), P("--  Labor Cost Worksheet  --                      "), D("!")}) ||
      !Framed(body, {D("  G-------------B-----B-----B-----B-----B--"), D("---B-----B-----B-----B-----B-----6")}) ||
      !Framed(body, {D("  !           "), P(Mark(e->modellabor != 0) + " " + years), D("!")}) ||
      !Framed(body, {D("  !            "), P(numbers), D(" !")}) ||
      !Framed(body, {D("  G-------------A-----A-----A-----A-----A--"), D("---A-----A-----A-----A-----A-----6")})) {
    return false;
  }
  // A class takes two lines: its name (1 + 17 + 55 columns), then its rates (13 + 10 * 6).
  for (int k = 1; k <= 12; ++k) {
    std::string rates;
    // LaborRate is asked by class and not by year, so the ten year columns of a class show the
    // same figure.
    for (int y = 1; y <= 10; ++y) rates.append(" ").append(Int(core::LaborRate(k), 5));
    if (!Framed(body, {D("  ! "), P(core::LaborClassNamePadded(k) + Blanks(55)), D("!")}) ||
        !Framed(body, {D("  !"), P(Blanks(13) + rates), D("!")})) {
      return false;
    }
  }
  return Framed(body, {D("  H===================================="), D("=====================================<")}) &&
         body.BlankLine();
}

// Six columns in both cases: a mark, four for the number and a mark, or six blanks for a model
// that isn't Ada. With the 9-character label that fills the 15 columns of the box.
std::string ApmValue(bool worksheet, float value) {
  if (!IsAda()) return Blanks(6);
  return Mark(worksheet, '<') + Real(4, 2, value) + Mark(worksheet, '>');
}

bool AdaBoxes(ReportBody& body) {
  core::EstimateRecord* e = core::curest;
  // The Ada calculations are called only for an Ada model; otherwise 0 is passed and ApmValue
  // ignores it.
  std::string apm = ApmValue(e->apmworksheet != 0, IsAda() ? core::AdaApm() : 0);
  std::string mnapm = ApmValue(e->mnapmworksheet != 0, IsAda() ? core::AdaMnApm() : 0);
  return Framed(body, {P(Blanks(30)), D("I===============;")}) &&
         Framed(body, {P(Blanks(30)), D("!"), P(" -Ada Process- "), D("!")}) &&
         Framed(body, {P(Blanks(30)), D("!"), P(" APM:    " + apm), D("!")}) &&
         Framed(body, {P(Blanks(30)), D("!"), P(" MNAPM:  " + mnapm), D("!")}) &&
         Framed(body, {P(Blanks(30)), D("H===============<")}) && body.BlankLine();
}

bool ConformanceWorksheet(ReportBody& body) {
  static const char* const kItems[] = {"Experience with Ada Process Model ", "Design Thoroughness at PDR        ",
                                       "Risks Eliminated at PDR           ", "Requirements Volatility           ",
                                       "MPP in Development & Maintenance  ", "Maintenance APM Conformance       "};
  core::EstimateRecord* e = core::curest;
  if (!Framed(body, {D("        I=============================="), D("=============================;")}) ||
      !Framed(body, {D("        !       "), P("-- Ada Process Model Conformance Worksheet --"), D("       !")}) ||
      !Framed(body, {D("        G------------------------------"), D("-----B-----------------------6")})) {
    return false;
  }
  for (int item = 0; item < 6; ++item) {
    // Items 0 to 3 depend on the APM worksheet and items 4 and 5 on the MNAPM worksheet. With just
    // the first in use, the last two ratings stay blank while their titles still print.
    bool used = IsAda() && (item < 4 ? e->apmworksheet != 0 : e->mnapmworksheet != 0);
    std::string rating = used ? core::ApmRatingText(item, e->apmrating[static_cast<size_t>(item)]) : Blanks(21);
    if (!Framed(body, {D("        ! "), P(kItems[item]), D("| "), P(PadRight(rating, 21)), D(" !")})) return false;
  }
  return Framed(body, {D("        H=============================="), D("=====O=======================<")});
}

// ---- Page 2 ------------------------------------------------------------------------

bool EquationBox(ReportBody& body, const std::string& title, float exponent, const std::string& equation) {
  // The exponent gets a line of its own above the equation, so that it reads as a superscript. The
  // 42 inner columns are 3 + 39 for the title, 35 + 6 + 1 for the exponent and 38 + 4 for the
  // equation, so titles must be 39 characters long and equations 38.
  return Framed(body, {P(Blanks(16)), D("  I==========================================;")}) &&
         Framed(body, {P(Blanks(16)), D("  !   "), P(title), D("!")}) &&
         Framed(body, {P(Blanks(16)), D("  !"), P(Blanks(35) + Real(6, 3, exponent)), D(" !")}) &&
         Framed(body, {P(Blanks(16)), D("  !"), P(equation), D("    !")}) &&
         Framed(body, {P(Blanks(16)), D("  H==========================================<")}) && body.BlankLine();
}

// The coefficient takes 8 columns in each equation. Together with the words around it this gives
// the 38 characters EquationBox expects: 21 + 8 + 9 for the two effort equations, 13 + 8 + 17 for
// the schedule.
bool EquationBoxes(ReportBody& body) {
  return EquationBox(body, "           Effort Equation             ", core::EffortExponent(),
                     " Staff-Months = EAF *" + Real(8, 3, core::EffortCoefficient()) + " * (KDSI)") &&
         EquationBox(body, "          Schedule Equation            ", core::ScheduleExponent(),
                     " TDEV      = " + Real(8, 3, core::ScheduleCoefficient()) + " * (Staff-Months)") &&
         EquationBox(body, "   Effort Equation for Maintenance     ", core::MaintenanceExponent(),
                     " Staff-Months = EAF *" + Real(8, 3, core::MaintenanceCoefficient()) + " * (KDSI)");
}

// The increment worksheets carry one delay column for each phase the model
// enables up to phase 6; with fewer than five the first column takes the
// room of the missing ones, so that the titles keep their width.
struct IncrementColumns {
  // The members below are computed from this one in the order they are declared, so phases has to
  // stay first and n second.
  std::vector<int> phases = ShownPhases();
  int n = static_cast<int>(phases.size());
  // The inner width is first + 21 + 8 * n. Three phases give 26 + 21 + 24 = 71 and five give 10 +
  // 21 + 40 = 71. A sixth makes it 79, and side then adds 4 blanks at both ends of a title to
  // match.
  int first = 10 + 8 * std::max(0, 5 - n);  // the increment column
  int side = 4 * std::max(0, n - 5);        // blanks added at each end of a title
  // A rule: the increment column, the breakage and milestone columns and
  // the delay columns, joined and closed by the given code letters.
  std::string Rule(char left, char line, char joint, char right) const {
    // The fixed part is 8 + 11 columns and two joints, the 21 that Border uses; a delay column
    // adds a joint and 7 more. Rule and Border must agree on this or the corners no longer meet.
    std::string rule = std::string("  ") + left + std::string(static_cast<size_t>(first), line) + joint +
                       std::string(8, line) + joint + std::string(11, line);
    for (int k = 0; k < n; ++k) rule += joint + std::string(7, line);
    return rule + right;
  }
  std::string Border(char left, char right) const {
    return std::string("  ") + left + std::string(static_cast<size_t>(first + 21 + 8 * n), '=') + right;
  }
};

bool IncrementWorksheetHead(ReportBody& body) {
  const IncrementColumns x;
  std::string delays;
  std::string before;
  std::string phases;
  for (int p : x.phases) {
    delays += TranslateLineDrawing("|") + " Delay ";
    before += TranslateLineDrawing("|") + " before";
    // The last phase gets one blank less because the closing segment of that line starts with a
    // blank of its own.
    phases += TranslateLineDrawing("|") + "   " + PadRight(PA(p), 2) + (p == x.phases.back() ? " " : "  ");
  }
  // This part holds nothing but blanks and bars, so it can go through the code-letter translation
  // together with the left border.
  const std::string head = Blanks(x.first) + "|        |";
  return Framed(body, {D(x.Border('I', ';'))}) &&
         Framed(body, {D("  !"),
                       P(Blanks(x.side + 7) + "--  Increment Phasing & Increment Breakage Worksheets  --" +
                         Blanks(x.side + 7)),
                       D("!")}) &&
         Framed(body, {D(x.Border('L', '9'))}) &&
         Framed(body, {D("  !"),
                       P(Blanks(x.side + 17) + "Starting point for each increment: " +
                         StartPointCode(core::curest->startpoint) + Blanks(x.side + 16)),
                       D("!")}) &&
         Framed(body, {D(x.Rule('G', '-', 'B', '6'))}) &&
         Framed(body, {D("  !" + head), P(" Milestone " + delays), D("!")}) &&
         Framed(body, {D("  !" + head), P("in previous" + before), D("!")}) &&
         Framed(body, {D("  !"), P(PadRight(" Increment", x.first)), D("|"), P("Breakage"), D("|"),
                       P(" Increment " + phases), D(" !")}) &&
         Framed(body, {D(x.Rule('G', '-', 'E', '6'))});
}

// Prints a line for each possible increment up to kIncrementMax, however many are in use. The
// arrays are read from index 1.
bool IncrementWorksheetRows(ReportBody& body) {
  const IncrementColumns x;
  core::EstimateRecord* e = core::curest;
  for (int i = 1; i <= core::kIncrementMax; ++i) {
    // The first increment has no predecessor to break or to wait for, so dashes stand in for both
    // values. They are as wide as the real ones: 7 columns for the breakage with its percent sign,
    // 3 for the milestone code.
    std::string breakage = i == 1 ? "     - " : Int(e->breakage[static_cast<size_t>(i)], 6) + "%";
    std::string milestone = i == 1 ? "  -" : MilestoneCode(core::IncrementStartMilestone(i));
    std::string delays;
    // The blank before the bar completes the preceding column, so a delay cell is 1 + 1 + 6 = 8
    // columns, the same as in the rules. The blank in the closing segment completes the last one.
    for (int p : x.phases) delays += TranslateLineDrawing(" |") + Real(6, 1, core::IncrementDelay(e, p, i));
    if (!Framed(body, {D("  !"), P(Int(i, x.first - 1)), D(" |"), P(breakage), D(" |"),
                       P(Blanks(7) + milestone + delays), D(" !")})) {
      return false;
    }
  }
  return Framed(body, {D(x.Rule('H', '=', 'O', '<'))});
}

// ---- Component pages ------------------------------------------------------------------

std::string Cell(core::ComponentRecord* c, int slot) { return DriverCell(c, slot); }

// A component without a parent gets 12 blanks in place of the name, which keeps the right border
// in line. The head line adds up to 75 columns: 8 + 12 + 2 + 4 + 9 + 7 + 3 + 18 + 12.
bool ComponentHead(ReportBody& body, core::ComponentRecord* c) {
  std::string parent = c->parent != nullptr ? core::PadTo12(c->parent->name.view()) : Blanks(12);
  return Framed(body, {D(" I====================================="), D("======================================;")}) &&
         Framed(body, {D(" !"),
                       P("Name/ID:" + core::PadTo12(c->name.view()) + "  " + Fixed4(c->id.view()) + Blanks(9) +
                         "Level: " + Int(c->level, 3) + "           Parent:" + parent),
                       D("!")}) &&
         Framed(body, {D(" !"), P("Comment:" + PadRight(c->comment.view(), 67)), D("!")}) &&
         Framed(body, {D(" G-------------------------------------"), D("--------------------------------------6")});
}

// The index does not follow the printed order: DM is 1, CM is 0 and IM is 2. The cell is a mark
// for the inherit flag, 4 digits and the percent sign.
std::string AdaptCell(core::ComponentRecord* c, int which) {
  return Mark(c->adaptinherit[static_cast<size_t>(which)] != 0) + Int(core::ComponentAdaptPercent(c, which), 4) + "%";
}

// The lines fill 75 columns if a driver cell is 16 wide: 5 + 16 + 6 + 16 + 6 + 16 + 4 + 6 for the
// first. Lines without a user driver make up its place with blanks. The "-Cost/SM-" heading stands
// on the last line here because the costs beneath it start with the first line of ProjectBlock.
bool DriverBlock(ReportBody& body, core::ComponentRecord* c) {
  // ACAP 0, AEXP 1, PCAP 6, VEXP 15, LEXP 4; TIME 12, STOR 11, TURN 14, VMVH 17, VMVT 18, VIRT 16; USR1..3 35..37.
  return Framed(body, {D(" !  "), P("-Personnel-           -Computer-   " "       -User Defined-     -Adaptation-"),
                       D("!")}) &&
         Framed(body, {D(" !"), P("ACAP:" + Cell(c, 0) + " TIME:" + Cell(c, 12) + " USR1:" + Cell(c, 35) + " DM:" +
                                  AdaptCell(c, 1)),
                       D("!")}) &&
         Framed(body, {D(" !"), P("AEXP:" + Cell(c, 1) + " STOR:" + Cell(c, 11) + " USR2:" + Cell(c, 36) + " CM:" +
                                  AdaptCell(c, 0)),
                       D("!")}) &&
         Framed(body, {D(" !"), P("PCAP:" + Cell(c, 6) + " TURN:" + Cell(c, 14) + " USR3:" + Cell(c, 37) + " IM:" +
                                  AdaptCell(c, 2)),
                       D("!")}) &&
         Framed(body, {D(" !"), P("VEXP:" + Cell(c, 15) + " VMVH:" + Cell(c, 17) + Blanks(23) + "CPI:" +
                                  Mark(c->cpiinherit != 0) + Int(core::ComponentCpi(c), 4)),
                       D("!")}) &&
         Framed(body, {D(" !"), P("LEXP:" + Cell(c, 4) + " VMVT:" + Cell(c, 18) + Blanks(20) + "ADSI:" +
                                  RoundedText(7, c->adsi)),
                       D("!")}) &&
         Framed(body, {D(" !"), P(Blanks(21) + " VIRT:" + Cell(c, 16) + "    -Cost/SM-       NDSI:" +
                                  RoundedText(7, c->ndsi)),
                       D("!")});
}

// The phases whose costs per staff-month the component page lists: those the
// model enables, maintenance included, down the rows from the one above
// "-Product-" (at most seven; the seventh takes the blank room before INCR).
std::vector<int> CostPhases() {
  std::vector<int> phases;
  // The list is in ascending order, which puts maintenance (7) last. Its index is a position and
  // not a phase number: with phases 1 to 5 and 7 enabled, entry 5 is maintenance. The labor
  // distribution takes its columns from the same list.
  for (int p = 0; p <= 7; ++p) {
    if (core::PhaseEnabled(p)) phases.push_back(p);
  }
  return phases;
}

// The k-th cost of the component page, or blanks as wide where the model has
// fewer phases.
std::string CostText(core::ComponentRecord* c, const std::vector<int>& phases, size_t k) {
  // The 7 in the blank case is a 2-character phase code plus "COST:". The width of the cost itself
  // is measured on phase 0, so cost cells need the same width for all phases.
  if (k < phases.size()) return PA(phases[k]) + "COST:" + CostCell(c, phases[k]);
  return Blanks(static_cast<int>(7 + core::TextLength(CostCell(c, 0))));
}

// "-Maintenance-" over the maintenance settings, where the model has the phase.
std::string MaintenanceHeading() {
  // The heading is padded to the 15 columns right of the costs. The min keeps the blank count from
  // going negative when a longer phase name overruns them; such a name is not cut.
  const std::string heading = core::PhaseEnabled(7) ? "  -" + PN(7) + "-" : std::string();
  return heading + Blanks(15 - static_cast<int>(std::min<size_t>(core::TextLength(heading), 15)));
}

// The developed size is put between angle marks when the component is adapted or sized by function
// points. Both marks depend on the same flag, so they appear or vanish together.
bool ProjectBlock(ReportBody& body, core::ComponentRecord* c) {
  // RELY 7, MODP 5, DATA 3, TOOL 13, CPLX 2, SCED 9, RUSE 8, SECU 10.
  bool derived = c->adapted != 0 || c->fpsizing != 0;
  const std::vector<int> phases = CostPhases();
  auto cost = [&](size_t k) { return CostText(c, phases, k); };
  // The cost column starts after 44 columns on each line, reached in different ways: 42 + 2, 3 +
  // 41 or 5 + 16 + 6 + 16 + 1. It is 16 wide and leaves 15 for the settings at the right, which is
  // why lines without a setting end in 15 blanks.
  return Framed(body, {D(" !"), P(Blanks(42) + "  " + cost(0) + Blanks(15)), D("!")}) &&
         Framed(body, {D(" !   "), P("-Product-             -Project-          " + cost(1) + MaintenanceHeading()),
                       D("!")}) &&
         Framed(body, {D(" !"), P("RELY:" + Cell(c, 7) + " MODP:" + Cell(c, 5) + " " + cost(2) + "  PACT:" +
                                  Mark(c->pactinherit != 0) + Int(core::ComponentPact(c), 6) + "%"),
                       D("!")}) &&
         Framed(body, {D(" !"), P("DATA:" + Cell(c, 3) + " TOOL:" + Cell(c, 13) + " " + cost(3) + Blanks(15)),
                       D("!")}) &&
         Framed(body, {D(" !"), P("CPLX:" + Cell(c, 2) + " SCED:" + Cell(c, kScedSlot) + " " + cost(4) +
                                  "  -Size & Incr-"),
                       D("!")}) &&
         Framed(body, {D(" !"), P("RUSE:" + Cell(c, 8) + " SECU:" + Cell(c, 10) + " " + cost(5) + "  DSI:" +
                                  Mark(derived, '<') + RoundedText(7, core::SumDevelopedSizes(c)) +
                                  Mark(derived, '>')),
                       D("!")}) &&
         Framed(body, {D(" !"), P(Blanks(44) + cost(6) + "  INCR:" + IncrementsText(c)), D("!")}) &&
         Framed(body, {D(" H====================================="), D("======================================<")});
}

// The factors are numbered 0 to 13 across the page but stored in rows of five: factor 13 is row 2,
// column 3.
float Influence(const core::ComponentRecord* c, int k) {
  return c->degreeofinfluence[static_cast<size_t>(k / 5)][static_cast<size_t>(k % 5)];
}

// Two boxes are printed side by side, and the right one outlasts the left. Factor 0 stands in the
// head here and 1 to 5 beside the five function types; AdjustmentLines goes on with 6 to 11 and
// LaborDistributionHead ends the box with 12 and 13. These functions must therefore run directly
// one after the other.
bool FunctionPointBox(ReportBody& body, core::ComponentRecord* c) {
  static const char* const kTypes[] = {"External Input          ", "External Output         ",
                                       "Logical Internal File   ", "External Interface File ",
                                       "External Inquiry        "};
  static const char* const kInfluence[] = {"Distributed Functn ", "Performance        ", "Heavily Used Confg ",
                                           "Transaction Rate   ", "Online Update      "};
  if (!Framed(body, {D(" I====================================="), D("============; I=======================;")}) ||
      !Framed(body, {D(" !          "), P("-- Function Point Worksheet --         "), D("! ! "),
                     P("Complexity Adjustment "), D("!")}) ||
      !Framed(body, {D(" G-------------------------B-------B---"), D("----B-------6 !   "), P("Factor Worksheet    "),
                     D("!")}) ||
      !Framed(body, {D(" !                         | "), P("Simple"), D("|"), P("Average"), D("|"), P("Complex"),
                     D("! G-----------------------6")}) ||
      !Framed(body, {D(" G-------------------------E-------E---"), D("----E-------6 !"),
                     P("Data Communication " + Real(4, 2, Influence(c, 0))), D("!")})) {
    return false;
  }
  for (int t = 0; t < 5; ++t) {
    std::string counts;
    for (int k = 0; k < 3; ++k) {
      // The cast reads the count as an unsigned 16-bit number. A column is 4 blanks and 3 digits,
      // matching the 7 columns of the rules.
      counts += TranslateLineDrawing("|    ") +
                Int(static_cast<uint16_t>(c->fpcount[static_cast<size_t>(t)][static_cast<size_t>(k)]), 3);
    }
    if (!Framed(body, {D(" ! "), P(kTypes[t] + counts), D("! !"), P(kInfluence[t] + Real(4, 2, Influence(c, t + 1))),
                       D("!")})) {
      return false;
    }
  }
  return true;
}

bool AdjustmentLines(ReportBody& body, core::ComponentRecord* c) {
  bool fromDi = c->pcaffromdi != 0;
  bool byLanguage = c->bylanguage != 0;
  // These 16 blanks are as wide as the bracketed name below (1 + 14 + 1), so the line keeps its
  // length when no language is shown.
  std::string language = Blanks(16);
  const models::ModelRecord* m = ModelOf(core::curest);
  // Language numbers start at 1. A number out of range, or a missing model, leaves the name blank,
  // and the table is not read.
  if (byLanguage && m != nullptr && c->language >= 1 && c->language <= models::kLanguageMax) {
    const auto& name = m->LanguageNames[c->language];
    // The name is stored as a length and a character array; the min stops the copy at the end of
    // the array if the length says more.
    language = "<" + PadRight(std::string(name.Chars.data(), std::min<size_t>(name.Length, name.Chars.size())), 14) +
               ">";
  }
  // The total below multiplies by this full value and not by the two decimals printed for it, so
  // it can differ slightly from a product worked out by hand from the page.
  float pcaf = core::ComponentPcaf(c);
  return Framed(body, {D(" G-------------------------A-------A---"), D("----A-------6 !"),
                       P("Complex Processing " + Real(4, 2, Influence(c, 6))), D("!")}) &&
         Framed(body, {D(" ! "), P("Processing Complexity Adjustment Factor  " + Mark(c->pcafinherit != 0) +
                                   Mark(fromDi, '<') + Real(4, 2, pcaf) + Mark(fromDi, '>')),
                       D("! !"), P("Reusability        " + Real(4, 2, Influence(c, 7))), D("!")}) &&
         Framed(body, {D(" ! "), P("Total Adjusted Function Points           " +
                                   Real(6, 0, static_cast<float>(core::FunctionPointCount(c) * pcaf))),
                       D(" ! !"), P("Installation Ease  " + Real(4, 2, Influence(c, 8))), D("!")}) &&
         Framed(body, {D(" ! "), P("DSI per Function Point " + language + Blanks(3) + Mark(c->langinherit != 0) +
                                   Mark(byLanguage, '<') + Int(core::ComponentDsiPerFP(c), 3) + Mark(byLanguage, '>')),
                       D("! !"), P("Operational Ease   " + Real(4, 2, Influence(c, 9))), D("!")}) &&
         Framed(body, {D(" H====================================="), D("============< !"),
                       P("Online Data Entry  " + Real(4, 2, Influence(c, 10))), D("!")}) &&
         Framed(body, {P(Blanks(53)), D("!"), P("End User Efficncy  " + Real(4, 2, Influence(c, 11))), D("!")});
}

// The right part of a labour class line: the results box.
std::string ResultsPart(core::ComponentRecord* c, int k) {
  // Returns text that is already translated, so the caller must append it as a plain segment. The
  // class number k serves merely as a line counter here: the box opens beside class 3 and its
  // bottom is drawn by the closing line of LaborDistribution. Classes 1 and 2 get just the right
  // border of the worksheet.
  std::string cur = Currency();
  std::string bar = TranslateLineDrawing("|");
  std::string end = TranslateLineDrawing("!");
  // The columns of the box are 9, 11 and 9 wide, so the label needs 9 characters, the development
  // value 8 (after 3 blanks) and the maintenance value 7 (after 2).
  auto row = [&](const std::string& label, const std::string& dev, const std::string& mn) {
    return TranslateLineDrawing("! !") + label + TranslateLineDrawing("|   ") + dev + TranslateLineDrawing("|  ") + mn +
           end;
  };
  switch (k) {
    case 3: return TranslateLineDrawing("! I=========Q===========Q=========;");
    case 4:
      return TranslateLineDrawing("! !") + "Results  " + bar + DevelopmentCodes() + bar + "    Maint" + end;
    case 5: case 8: return TranslateLineDrawing("! G---------E-----------E---------6");
    case 6:
      return TranslateLineDrawing("! !") + "EAF" + TranslateLineDrawing("      |   ") + Real(8, 2, DevelopmentEaf(c)) +
             TranslateLineDrawing("|  ") + Real(7, 2, MaintenanceEaf(c)) + end;
    case 7: return row("Nom. SM  ", Real(8, 1, core::ComponentNominalPdToP5(c)), Real(7, 1, core::ComponentNominalMn(c)));
    case 9:
      // Development is the sum over phases 1 to 5 and maintenance is phase 7 alone; phases 0 and 6
      // enter neither figure. The cost line below uses the same ranges.
      return row("Actual SM", Real(8, 1, core::ComponentPhaseEffortSum(c, 1, 5)),
                 Real(7, 1, core::ComponentPhaseEffortSum(c, 7, 7)));
    case 10:
      // Costs are shown in thousands: 125400 prints as 125.4.
      return row("Cost (K" + cur + ")", Real(8, 1, core::ComponentPhaseCostSum(c, 1, 5) / 1000),
                 Real(7, 1, core::ComponentPhaseCostSum(c, 7, 7) / 1000));
    case 11:
      // This ratio and the one for class 12 exist for development only, so the maintenance column
      // is left blank.
      return TranslateLineDrawing("! !") + "DSI/SM   " + TranslateLineDrawing("|   ") + Real(8, 1, SizePerEffort(c)) +
             TranslateLineDrawing("|         !");
    case 12:
      return TranslateLineDrawing("! !") + cur + "/DSI    " + TranslateLineDrawing("|   ") + Real(8, 2, CostPerSize(c)) +
             TranslateLineDrawing("|         !");
    default: return end;
  }
}

// The Labor Distribution Worksheet has a column for each phase the model
// enables; with fewer than six the class column takes the room of the
// missing ones, so that the boxes beside it keep their places.
struct LaborColumns {
  // As in IncrementColumns, the order of declaration matters: n is taken from phases, label and
  // gap from n.
  std::vector<int> phases = CostPhases();
  int n = static_cast<int>(phases.size());
  // label + 4 * n + gap comes to 50 for any number of phases: 25 + 16 + 9 for four, 17 + 24 + 9
  // for six, 17 + 32 + 1 for eight. With the margin and the two borders that makes 53, the column
  // where AdjustmentLines leaves the right-hand box. CostPhases returns at most eight phases, so
  // gap does not fall below 1.
  int label = 17 + 4 * std::max(0, 6 - n);  // the labour class column
  int gap = 9 - 4 * std::max(0, n - 6);     // blanks before the adjustment box
  std::string Rule(char left, char line, char joint, char right) const {
    std::string rule = std::string(" ") + left + std::string(static_cast<size_t>(label), line);
    for (int k = 0; k < n; ++k) rule += joint + std::string(3, line);
    return rule + right;
  }
};

bool LaborDistributionHead(ReportBody& body, core::ComponentRecord* c, const LaborColumns& x) {
  std::string heading;
  for (int p : x.phases) heading += TranslateLineDrawing("|") + " " + PadRight(PA(p), 2);
  const std::string gap = Blanks(x.gap);
  return Framed(body, {D(x.Rule('I', '=', '=', ';') + gap + "!"),
                       P("Multiple Sites     " + Real(4, 2, Influence(c, 12))), D("!")}) &&
         Framed(body, {D(" !   "), P(PadRight("--  Labor Distribution Worksheet  --", x.label + 4 * x.n - 3)),
                       D("!" + gap + "!"), P("Facilitate Change  " + Real(4, 2, Influence(c, 13))), D("!")}) &&
         Framed(body, {D(x.Rule('G', '-', 'B', '6') + gap + "H=======================<")}) &&
         Framed(body, {D(" !"), P(PadRight("Labor Class", x.label) + heading), D("!")}) &&
         Framed(body, {D(x.Rule('G', '-', 'E', '6'))});
}

bool LaborDistribution(ReportBody& body, core::ComponentRecord* c) {
  const LaborColumns x;
  if (!LaborDistributionHead(body, c, x)) return false;
  for (int k = 1; k <= 12; ++k) {
    std::string mix;
    for (int p : x.phases) {
      // The mix is looked up by phase number and not by column position, so the figures stay under
      // their heading when the model skips a phase.
      mix += TranslateLineDrawing("|") + Int(c->labormixpercent[static_cast<size_t>(p)][static_cast<size_t>(k)], 3);
    }
    // The padded class name is 17 wide; the extra blanks fill the class column when it has been
    // widened for missing phases. ResultsPart supplies the right border.
    if (!Framed(body, {D(" !"), P(core::LaborClassNamePadded(k) + Blanks(x.label - 17) + mix + ResultsPart(c, k))})) {
      return false;
    }
  }
  return Framed(body, {D(x.Rule('H', '=', 'O', '<') + " H=========O===========O=========<")});
}

// The order of the calls is the layout of the page, and the boxes of the later ones interlock. The
// first block that fails ends the page.
bool ComponentPage(ReportBody& body, core::ComponentRecord* c) {
  return body.OpenPage() && ComponentHead(body, c) && DriverBlock(body, c) && ProjectBlock(body, c) &&
         FunctionPointBox(body, c) && AdjustmentLines(body, c) && LaborDistribution(body, c);
}

}  // namespace

void WriteArchiveTextReport() {
  ReportBody body(8);
  // When Start fails the report ends here, without a call to Finish.
  if (!body.Start()) return;
  bool firstPages = body.OpenPage() && EstimateBlock(body) && LaborWorksheet(body) && AdaBoxes(body) &&
                    ConformanceWorksheet(body) && body.OpenPage() && EquationBoxes(body) &&
                    IncrementWorksheetHead(body) && IncrementWorksheetRows(body);
  if (!firstPages) {
    // A failure on the first two pages still asks for the end sequence.
    body.Finish();
    return;
  }
  // A component comes before its subcomponents, each on a page of its own. A failure on one of
  // these pages returns at once and skips Finish, unlike a failure on the first two.
  for (core::ComponentRecord* c : ComponentsPreOrder()) {
    if (!ComponentPage(body, c)) return;
  }
  body.Finish();
}

}  // namespace reports::text
