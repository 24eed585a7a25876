// The paged component lists: the Component Structure report (size, effort,
// cost and increments), the Size report (how each component is sized) and the
// Maintenance Size report (maintained and developed size with the maintenance
// parameters). One line per component in pre-order.
#include <string>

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
std::string Int(int32_t value, int width) { return core::FormatInt(value, width); }

std::string Rounded(int width, double value) { return RoundedText(width, value); }

bool HasChildren(const core::ComponentRecord* c) { return c->firstchild != nullptr; }

// The sizing method, blank-padded on the left to the width.
std::string SizingMethod(const core::ComponentRecord* c, int width) {
  // The first match wins. A component with children prints Subc whatever its own sizing fields
  // hold, and function points win over the adapted flag.
  const char* method = HasChildren(c) ? "Subc" : c->fpsizing != 0 ? "FPs" : c->adapted != 0 ? "Adapt" : "SLOC";
  return PadLeft(method, width);
}

// ---- Component Structure report ---------------------------------------------------

struct StructureDecimals {
  // One decimal is the default. WriteStructureTextReport drops either to 0 for a large estimate,
  // before the first line is composed, so a column keeps one format throughout.
  int effort = 1;
  int cost = 1;
};

bool StructureHeadings(ReportBody& body) {
  return body.Line(std::string(47, ' ').append("   Staff-      Cost            ")) &&
         body.Line(" Level/Component Name                   "
                   "  DSI     Months      (K" + Currency() + ")   Increment") &&
         body.Line(" ------------------------               --"
                   "----    ------     -----   ---------");
}

std::string StructureLine(core::ComponentRecord* c, const StructureDecimals& d) {
  // Indent and the blanks after the name add up to 20, so the figures line up at each depth. Level
  // 3 gives 8 before and 12 after; a level outside 1 to 5 gives 20 and 0.
  int indent = c->level >= 1 && c->level <= 5 ? (c->level - 1) * 4 : 20;
  return std::string(static_cast<size_t>(indent), ' ') + Int(c->level, 2) + ":  " + core::PadTo12(c->name.view()) +
         std::string(static_cast<size_t>(20 - indent), ' ') + "  " + Rounded(7, core::ComponentDevelopedSize(c)) +
         " " + Real(9, d.effort, core::ComponentPhaseEffortSum(c, 0, 6)) + " " +
         Real(9, d.cost, core::ComponentPhaseCostSum(c, 0, 6) / 1000) + "    " + IncrementsText(c) + " ";
}

// The Increment #1 initial line and the breakage line of an estimate with
// more than one increment.
bool StructureIncrementLines(PagedBody& body, const StructureDecimals& d) {
  const core::EstimateRecord* e = core::curest;
  // Effort and cost add the same three entries, so both figures on the line cover the same work.
  float initialEffort = e->effort[0][0] + e->effort[1][0] + e->effort[6][0];
  float initialCost = e->cost[0][0] + e->cost[1][0] + e->cost[6][0];
  bool initialWritten = false;
  if (initialEffort > 0) {
    const std::string label = PadRight(" Increment #1 Initial " + InitialPhaseList(), 47);
    if (!body.CountedLine("") ||
        !body.CountedLine(label + Real(9, d.effort, initialEffort) + " " + Real(9, d.cost, initialCost / 1000))) {
      return false;
    }
    // Remembers that the separating blank line is already out, so the breakage line follows
    // directly.
    initialWritten = true;
  }
  float breakageEffort = 0;
  float breakageCost = 0;
  // Increments and development phases both count from 1 here; phase 0 adds nothing to breakage.
  for (int i = 1; i <= e->increments; ++i) {
    for (int p = 1; p <= LastDevelopmentPhase(); ++p) {
      breakageEffort += core::IncrementBreakageEffort(i, p);
      breakageCost += core::IncrementBreakageCost(i, p);
    }
  }
  // No breakage is a normal end, so this returns true and the caller still finishes the report.
  // False is kept for a stopped output.
  if (!(breakageEffort > 0)) return true;
  if (!initialWritten && !body.CountedLine("")) return false;
  return body.CountedLine(" Total Breakage (all increments)               " + Real(9, d.effort, breakageEffort) +
                          " " + Real(9, d.cost, breakageCost / 1000));
}

// ---- Size report --------------------------------------------------------------------

bool SizeHeadings(ReportBody& body) {
  return body.Line("     Component          Size"
                   "          Sizing"
                   "  RE      New  Adapted  "
                   "DM  CM  IM       Size") &&
         body.Line(" Lvl Name         Maintained     Size Me"
                   "thod  VL    Lines    Lines   %   %   %") &&
         body.Line(" --- ------------ ---------- -------- "
                   "------ --- -------- -------- --- --- ---");
}

std::string SizeLine(core::ComponentRecord* c) {
  core::EstimateRecord* e = core::curest;
  std::string line = Int(c->level, 4) + " " + core::PadTo12(c->name.view()) +
                     Rounded(11, core::ComponentTotalSize(c, e->useamcf != 0)) +
                     Rounded(9, core::ComponentDevelopedSize(c)) + SizingMethod(c, 7);
  int16_t revl = core::ComponentBrak(c);
  // A zero value, or a component with children, leaves four blanks so that later columns stay in
  // place.
  line += (revl == 0 || HasChildren(c)) ? std::string(4, ' ') : Int(revl, 4);
  // The adapted columns take 9 + 9 + 3 * 4 = 30 characters, the same as the blanks of the other
  // branch. The condition repeats the case in which SizingMethod prints Adapt.
  if (!HasChildren(c) && c->fpsizing == 0 && c->adapted != 0) {
    line += core::FormatSize(9, 1, c->ndsi) + core::FormatSize(9, 1, c->adsi);
    // The index order is 1, 0, 2 because the headings run DM, CM, IM.
    for (int which : {1, 0, 2}) line += Int(core::ComponentAdaptPercent(c, which), 4);
  } else {
    line += std::string(30, ' ');
  }
  return line + " ";
}

// These lines bypass the page counter, so the note can follow a full page without opening a new
// one.
bool SizeNoteBlock(ReportBody& body) {
  return body.BlankLine() && body.Line("For adapted components, Size Maintained = New Lines + Adapted Lines");
}

// ---- Maintenance Size report ------------------------------------------------------

bool MaintenanceHeadings(ReportBody& body) {
  // MaintenanceLine tests the same flag. The two must agree: three AMCF columns when it is set,
  // one PACT column otherwise.
  bool amcf = core::curest->useamcf != 0;
  return body.Line(std::string("           Component        ").append("Size       Size  Sizing       ") +
                   (amcf ? "Maint  Maint" : "")) &&
         body.Line(std::string(" Level          Name  Maintained  ").append("Developed  Method  ") +
                   (amcf ? "AMCF   SU %   UNFM" : "PACT")) &&
         body.Line(std::string(" -----  ------------  ----------  ") +
                   (amcf ? "---------  ------  ----  -----  -----" : "---------  ------  ----"));
}

std::string MaintenanceLine(core::ComponentRecord* c) {
  core::EstimateRecord* e = core::curest;
  bool amcf = e->useamcf != 0;
  std::string line = Int(c->level, 6) + "  " + core::PadTo12(c->name.view()) +
                     Rounded(12, core::ComponentTotalSize(c, amcf)) + Rounded(11, core::ComponentDevelopedSize(c)) +
                     SizingMethod(c, 8);
  if (amcf) {
    line += Int(core::ComponentAmcf(c), 6) + Int(core::ComponentMnUnderstanding(c), 7) +
            Real(7, 2, core::ComponentMnUnfamiliarity(c));
  } else {
    line += Int(core::ComponentPact(c), 6);
  }
  return line + std::string(40, ' ');
}

// A component list: the first page even when there is nothing to list.
template <class LineOf>
bool ListComponents(PagedBody& body, LineOf lineOf) {
  // Opening the page here prints the headings even for an empty list. It leaves the counter above
  // 0, so the first CountedLine does not open a second page.
  if (!body.NewPage()) return false;
  for (core::ComponentRecord* c : ComponentsPreOrder()) {
    if (!body.CountedLine(lineOf(c))) return false;
  }
  return true;
}

}  // namespace

void WriteStructureTextReport() {
  PagedBody body(155, StructureHeadings, 8);
  if (!body.Start()) return;
  StructureDecimals d;
  // Both limits look at the whole estimate. Cost is compared before the division by 1000, so
  // 10000000 here is 10000 in the printed column.
  if (core::PhaseRangeEffort(0, 6) > 10000) d.effort = 0;
  if (core::PhaseRangeCost(0, 6) > 10000000) d.cost = 0;
  if (!ListComponents(body, [&d](core::ComponentRecord* c) { return StructureLine(c, d); })) return;
  // With one increment the component lines already say everything. A false result means output
  // stopped, so Finish is skipped.
  if (core::curest->topcomponent != nullptr && core::curest->increments > 1 && !StructureIncrementLines(body, d)) {
    return;
  }
  body.Finish();
}

void WriteSizeTextReport() {
  PagedBody body(151, SizeHeadings, 8);
  if (!body.Start() || !body.NewPage()) return;
  bool any = false;
  for (core::ComponentRecord* c : ComponentsPreOrder()) {
    any = true;
    bool full = false;
    // CountedLine is split into its steps because the full flag is needed: a page that just filled
    // gets the size note at its foot, before the next line opens another page.
    if (!body.BeginLine()) return;
    ReportLineAppend(SizeLine(c));
    if (!body.CountedEnd(&full) || (full && !SizeNoteBlock(body))) return;
  }
  // A counter of 0 means the last component filled its page and the note is already there. The any
  // test is needed because an empty list leaves the counter at 8, not 0.
  if (any && body.counter != 0 && !SizeNoteBlock(body)) return;
  body.Finish();
}

void WriteMaintenanceSizeTextReport() {
  PagedBody body(100, MaintenanceHeadings, 8);
  if (!body.Start() || !ListComponents(body, MaintenanceLine)) return;
  body.Finish();
}

}  // namespace reports::text
