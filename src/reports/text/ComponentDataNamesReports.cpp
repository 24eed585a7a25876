// The Component Data report (the inputs and results of four components per
// page, side by side) and the Estimate Names report (every estimate in
// memory with its file, mode, state and model).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Estimate.h"
#include "core/EstimateDisplay.h"
#include "core/FileSearch.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Results.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "reports/text/ComponentCells.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"
#include "reports/text/TextReportSupport.h"
#include "reports/text/TextReports.h"

namespace reports::text {

namespace {

// Driver slots in the order their rows print. Until InitComponentDataReportTables runs, every
// entry is 0, and the report would print the row of slot 0 22 times.
std::array<int, 22> driverRows{};
// Separator lines cut into halves of 40 characters: 0 with 1 is the blank separator, 2 with 3 the
// dashed rule. The cut falls inside the second component's column.
std::array<std::string, 4> columnTexts;

using Slots = std::array<core::ComponentRecord*, 4>;
using Cell = std::function<std::string(core::ComponentRecord*)>;

std::string Real(int width, int decimals, float value) { return core::FormatReal(width, decimals, value); }
std::string Int(int32_t value, int width) { return core::FormatInt(value, width); }

// The bar, three blanks and a name padded to 13 make 17 characters, the width of one framed cell.
std::string NameCell(std::string_view name) { return "|   " + PadLeft(core::TrimTrailing(core::PadTo12(name)), 13); }

// A row whose cells carry their own separator ("|" + 16 characters).
bool FramedRow(ReportBody& body, const std::string& label, const Slots& slots, const Cell& cell) {
  // An unused slot gets an empty cell, so the cell function is never called with null and the
  // right border stays in place.
  std::string line = label;
  for (core::ComponentRecord* c : slots) line += c != nullptr ? cell(c) : "|" + std::string(16, ' ');
  return body.Line(line + "|");
}

// A row of 16-character cells.
bool Row(ReportBody& body, const std::string& label, const Slots& slots, const Cell& cell) {
  return FramedRow(body, label, slots, [&cell](core::ComponentRecord* c) { return core::Concat({"|", cell(c)}); });
}

// The && chain writes the lines in page order and stops at the first that fails. A FramedRow
// lambda returns 17 characters including its bar, a Row lambda 16 without it.
bool IdentityRows(ReportBody& body, const Slots& slots) {
  return FramedRow(body, " Component", slots, [](auto* c) { return NameCell(c->name.view()); }) &&
         FramedRow(body, " Comp. ID ", slots,
                   [](auto* c) { return "|           " + PadLeft(core::TrimTrailing(c->id.view()), 5); }) &&
         FramedRow(body, " Level    ", slots, [](auto* c) { return "|             " + Int(c->level, 3); }) &&
         FramedRow(body, " Parent   ", slots,
                   [](auto* c) { return c->parent != nullptr ? NameCell(c->parent->name.view()) : "|" + std::string(16, ' '); }) &&
         FramedRow(body, " Increment", slots, [](auto* c) { return "|        " + IncrementsText(c); }) &&
         body.Line(columnTexts[2] + columnTexts[3]) &&
         Row(body, " DSI      ", slots,
             [](auto* c) {
               // The + marks a component that has children. Mark, number and blanks fill the cell:
               // 1 + 9 + 6 = 16.
               return Mark(c->firstchild != nullptr, '+') + RoundedText(9, core::SumDevelopedSizes(c)) +
                      std::string(6, ' ');
             }) &&
         body.Line(columnTexts[0] + columnTexts[1]);
}

std::string DriverAbbrev(int slot) {
  const models::ModelRecord* m = ModelOf(core::curest);
  if (m == nullptr) return "    ";
  const auto& text = m->DriverAbbrev[static_cast<size_t>(slot)];
  // The stored length is capped at the array's size, so a larger one cannot read past the
  // characters. Four columns keep the row label ten wide.
  return PadRight(std::string(text.Chars.data(), std::min<size_t>(text.Length, text.Chars.size())), 4);
}

bool InputRows(ReportBody& body, const Slots& slots) {
  for (int slot : driverRows) {
    const std::string label = core::Concat({" ", DriverAbbrev(slot), "     "});
    if (!Row(body, label, slots, [slot](auto* c) { return DriverCell(c, slot); })) {
      return false;
    }
  }
  // The print order differs from the index order: DM reads index 1, CM index 0 and IM index 2, for
  // the mark and the percentage alike.
  const std::pair<const char*, int> kAdapt[] = {{" DM       ", 1}, {" CM       ", 0}, {" IM       ", 2}};
  for (auto [label, which] : kAdapt) {
    if (!Row(body, label, slots, [which = which](auto* c) {
          return Mark(c->adaptinherit[static_cast<size_t>(which)] != 0) +
                 Int(core::ComponentAdaptPercent(c, which), 9) + "%     ";
        })) {
      return false;
    }
  }
  return Row(body, " ADSI     ", slots, [](auto* c) { return RoundedText(10, c->adsi) + std::string(6, ' '); }) &&
         Row(body, " NDSI     ", slots, [](auto* c) { return RoundedText(10, c->ndsi) + std::string(6, ' '); }) &&
         Row(body, " CPI      ", slots,
             [](auto* c) { return Mark(c->cpiinherit != 0) + Int(core::ComponentCpi(c), 9) + std::string(6, ' '); }) &&
         Row(body, " PACT     ", slots,
             [](auto* c) { return Mark(c->pactinherit != 0) + Int(core::ComponentPact(c), 9) + "%     "; });
}

// One row for each phase the model enables, maintenance included.
bool CostRows(ReportBody& body, const Slots& slots) {
  for (int p = 0; p <= 7; ++p) {
    // PhaseEnabled is tested first, so a disabled phase writes no row and does not count as a
    // failure.
    if (core::PhaseEnabled(p) && !Row(body, core::Concat({" ", PadRight(PA(p), 2), "COST   "}), slots, [p](auto* c) {
          return Mark(c->costinherit[static_cast<size_t>(p)] != 0) +
                 Real(9, 0, static_cast<float>(core::CostPerPersonMonth(c, p))) + std::string(6, ' ');
        })) {
      return false;
    }
  }
  return true;
}

bool ResultRows(ReportBody& body, const Slots& slots) {
  // The cells below hold a development figure in 8 columns, a blank and a maintenance figure in 7.
  // Rows without a maintenance figure fill the last 8 columns with blanks.
  const std::string rule = columnTexts[2] + columnTexts[3];
  return body.Line(rule) &&
         Row(body, std::string(10, ' '), slots, [](auto*) { return DevelopmentRange() + "   Maint"; }) &&
         body.Line(rule) &&
         Row(body, " EAF      ", slots,
             [](auto* c) { return Real(8, 2, DevelopmentEaf(c)) + " " + Real(7, 2, MaintenanceEaf(c)); }) &&
         Row(body, " Nom. SM  ", slots,
             [](auto* c) {
               return Real(8, 1, core::ComponentNominalPdToP5(c)) + " " + Real(7, 1, core::ComponentNominalMn(c));
             }) &&
         body.Line(columnTexts[0] + columnTexts[1]) &&
         Row(body, " Actual SM", slots,
             [](auto* c) {
               return Real(8, 1, core::ComponentPhaseEffortSum(c, 1, 5)) + " " +
                      Real(7, 1, core::ComponentPhaseEffortSum(c, 7, 7));
             }) &&
         Row(body, " Cost (K" + Currency() + ")", slots,
             [](auto* c) {
               // The division matches the K in the label: 45200 prints as 45.2.
               return Real(8, 1, core::ComponentPhaseCostSum(c, 1, 5) / 1000) + " " +
                      Real(7, 1, core::ComponentPhaseCostSum(c, 7, 7) / 1000);
             }) &&
         Row(body, " DSI/SM   ", slots, [](auto* c) { return Real(8, 1, SizePerEffort(c)) + std::string(8, ' '); }) &&
         Row(body, " " + Currency() + "/DSI    ", slots,
             [](auto* c) { return Real(8, 2, CostPerSize(c)) + std::string(8, ' '); }) &&
         body.Line(RuleA() + RuleB());
}

// The page has to be opened before its first row. After a failure the remaining sections are
// skipped and the caller ends the report.
bool ComponentDataPage(ReportBody& body, const Slots& slots) {
  return body.OpenPage() && IdentityRows(body, slots) && InputRows(body, slots) && CostRows(body, slots) &&
         ResultRows(body, slots);
}

// ---- Estimate Names report -------------------------------------------------------------

bool NamesHeader(ReportBody&) { return true; }

std::string ModelFileText(const models::ModelRecord* m) {
  if (m == nullptr) return {};
  std::string name = FixedString(m->FileName);
  // A name that starts with a colon is shown as "Built in" instead of as a file.
  return !name.empty() && name[0] == ':' ? "Built in" : core::FileNameTail(name, 41);
}

// Writes five lines, four of text and one blank. WriteEstimateNamesTextReport relies on that
// number twice, in its counter step and in its test for remaining space, so a line added here must
// change both.
bool NamesBlock(PagedBody& body, core::EstimateRecord* e) {
  const models::ModelRecord* m = e->model;
  return body.Line(" Estimate: " + core::PadTo12(e->name.view()) + "  " + Fixed4(e->id.view()) + "  File: " +
                   core::FileNameTail(e->filename.str(), 41)) &&
         body.Line(" Mode:     " + core::ModeNameLeft(e) + "        Current: " +
                   (e == core::curest ? "Yes " : "No  ") + "    Saved: " + (e->modified != 0 ? "No  " : "Yes ")) &&
         body.Line(" Comment: " + e->comment.str()) &&
         body.Line(" Database: " + core::PadTo12(m != nullptr ? FixedString(m->LongName) : "") + "  " +
                   Fixed4(m != nullptr ? std::string(m->Year.data(), 4) : "") + "  File: " + ModelFileText(m)) &&
         body.BlankLine();
}

}  // namespace

void InitComponentDataReportTables() {
  // The sixteenth row is kModpSlot and the eighteenth kScedSlot, which MaintenancePart treats
  // specially. A list shorter than 22 would leave zeros at the end, and those print as slot 0.
  driverRows = {0, 1, 6, 15, 4, 12, 11, 14, 16, 17, 18, 7, 3, 2, 8, 5, 13, 9, 10, 35, 36, 37};
  // The bars stand after a 10-character label and then every 17 characters, where FramedRow puts
  // its own.
  columnTexts = {"          |                |            ", "    |                |                | ",
                 " ---------|----------------|------------", "----|----------------|----------------| "};
}

void WriteComponentDataTextReport() {
  ReportBody body(38);
  if (!body.Start()) return;
  std::vector<core::ComponentRecord*> components = ComponentsPreOrder();
  // Nine components make three pages, the last with one filled slot and three null ones. An empty
  // list opens no page and goes straight to Finish.
  for (size_t first = 0; first < components.size(); first += 4) {
    Slots slots{};
    for (size_t k = 0; k < 4 && first + k < components.size(); ++k) slots[k] = components[first + k];
    if (!ComponentDataPage(body, slots)) return;
  }
  body.Finish();
}

void WriteEstimateNamesTextReport() {
  PagedBody body(110, NamesHeader, 5);
  if (!body.Start(false) || !body.NewPage()) return;
  for (core::EstimateRecord* e = core::EstimateList; e != nullptr; e = e->next) {
    if (!body.BeginLine() || !NamesBlock(body, e)) return;
    // NamesBlock ends its lines itself, so the counter is advanced here for the whole block.
    body.counter = static_cast<int16_t>(body.counter + 5);
    // Tests whether another whole block fits: with 60 lines per page and the counter at 56, only 4
    // remain and the counter returns to 0. While not printing the limit is 32767, and this reset
    // also keeps the 16-bit counter from overflowing.
    if (LegacyLinesPerPage() - body.counter < 5) body.counter = 0;
  }
  body.Finish();
}

}  // namespace reports::text
