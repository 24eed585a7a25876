/*
 * Supplies the fixed-width texts and the output steps from which the text reports are built,
 * mostly reading the current estimate and its model. A body calls Start, opens pages, appends and
 * ends lines, then calls Finish; each step records its outcome in one status and returns false
 * once output must stop. The paged variant adds a line counter in which 0 means that the next line
 * must open a page. The guards save shared estimate state on construction and restore it on
 * destruction.
 */
#include "reports/text/TextReportSupport.h"

#include <algorithm>

#include "commands/ReportCommands.h"
#include "core/Calculate.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/Params.h"
#include "core/Sizes.h"
#include "core/TextHelpers.h"
#include "core/Utf8.h"
#include "reports/ReportTexts.h"
#include "reports/text/LegacyPages.h"
#include "reports/text/ReportLine.h"

namespace reports::text {

// ---- Texts ---------------------------------------------------------------------

const models::ModelRecord* ModelOf(const core::EstimateRecord* estimate) {
  return estimate != nullptr ? estimate->model : nullptr;
}

std::string PadRight(std::string_view text, int width) {
  return core::TextPadded(text, static_cast<size_t>(std::max(width, 0)));
}

std::string PadLeft(std::string_view text, int width) {
  // Cutting first keeps the subtraction below from going under zero, which would wrap to a huge
  // unsigned count. A negative width counts as 0.
  std::string_view cut = core::TextPrefix(text, static_cast<size_t>(std::max(width, 0)));
  return std::string(static_cast<size_t>(std::max(width, 0)) - core::TextLength(cut), ' ') + std::string(cut);
}

std::string Fixed4(std::string_view text) { return PadRight(text, 4); }

std::string Currency() {
  const models::ModelRecord* m = ModelOf(core::curest);
  if (m == nullptr) return {};
  // The stored length is capped at the array size, so the copy stays inside the field.
  size_t n = std::min<size_t>(m->Currency.Length, m->Currency.Chars.size());
  return std::string(m->Currency.Chars.data(), n);
}

std::string PA(int phase) { return core::ModelPhaseAbbrev(phase); }

std::string PN(int phase) { return core::PhaseName(phase); }

std::vector<int> ShownPhases() {
  std::vector<int> phases;
  for (int p = 0; p <= 6; ++p) {
    if (core::PhaseEnabled(p)) phases.push_back(p);
  }
  return phases;
}

std::string JoinedCodes(const std::vector<int>& phases) {
  std::string text;
  for (int p : phases) text.append(text.empty() ? "" : "+").append(PA(p));
  return text;
}

std::string DevelopmentRange() { return PA(1) + " to " + PA(reports::LastDevelopmentPhase()); }

std::string DevelopmentCodes() {
  std::vector<int> phases;
  for (int p = 1; p <= reports::LastDevelopmentPhase(); ++p) phases.push_back(p);
  const std::string joined = JoinedCodes(phases);
  // Four two-character codes with three plus signs take exactly 11 and fit; five take 14, so the
  // range is printed instead.
  return PadRight(core::TextLength(joined) <= 11 ? joined : DevelopmentRange(), 11);
}

std::string PhaseLabel(int phase, int width) {
  return core::TextFilled(core::Concat({" ", PA(phase), " -- ", PN(phase)}), static_cast<size_t>(std::max(width, 0)));
}

std::string StartPointCode(int startPoint) {
  const models::ModelRecord* m = ModelOf(core::curest);
  // Without a model or with an index out of range, three blanks keep the column width.
  if (m == nullptr || startPoint < 0 || startPoint >= models::kStartPointCount) return "   ";
  return std::string(m->StartPointAbbrev[static_cast<size_t>(startPoint)].data(), 3);
}

std::string MilestoneCode(int milestone) {
  const models::ModelRecord* m = ModelOf(core::curest);
  if (m == nullptr || milestone < 0 || milestone >= models::kMilestoneCount) return "   ";
  return std::string(m->MilestoneAbbrev[static_cast<size_t>(milestone)].data(), 3);
}

std::string IncrementsText(core::ComponentRecord* component) {
  int first = core::FirstIncrementOf(component);
  int last = core::LastIncrementOf(component);
  if (first == last) return core::FormatInt(first, 8);
  // Two digits, four characters and two digits make 8 columns, the width of the single number
  // above, as in " 1 to  3".
  return core::FormatInt(first, 2) + " to " + core::FormatInt(last, 2);
}

// ---- Body steps ----------------------------------------------------------------

bool CalculatedForReport() {
  core::EstimateRecord* e = core::curest;
  if (e == nullptr || e->model == nullptr) return false;
  if (e->needscalc == 0) return true;
  bool failed = false;
  core::CalculateEstimate(failed);
  return !failed;
}

bool ReportBody::Start(bool recalculate) {
  if (recalculate && !CalculatedForReport()) return false;
  if (commands::ReportPrinting) ReportStartHook(ReportStatusText());
  BeginLegacyReport();
  status_ = kGoOn;
  return true;
}

bool ReportBody::OpenPage() {
  bool ok = false;
  // The page number is still 0 before the first page, which selects the start sequence. It is
  // raised only after the sequence succeeds.
  EmitPrinterControl(page_ == 0 ? kPrinterStart : kPageBreak, ok);
  if (!ok) {
    status_ = kStop;
    return false;
  }
  ++page_;
  WriteLegacyPageHeader(code_, page_, status_);
  return status_ == kGoOn;
}

bool ReportBody::EndLine() {
  ReportLineEnd(false, status_);
  return status_ == kGoOn;
}

bool ReportBody::Line(std::string_view text) {
  ReportLineAppend(text);
  return EndLine();
}

bool ReportBody::Finish() {
  bool ok = false;
  EmitPrinterControl(kPrinterEnd, ok);
  if (ok) ReportLineEnd(true, status_);
  return ok;
}

bool PagedBody::NewPage() {
  if (!OpenPage() || !headings_(*this)) return false;
  // Set after the headings, whose lines do not count themselves. If the page fails, the counter
  // keeps its old value.
  counter = static_cast<int16_t>(headerLines_);
  return true;
}

bool PagedBody::BeginLine() { return counter != 0 || NewPage(); }

bool PagedBody::CountedEnd(bool* pageFull) {
  if (!EndLine()) return false;
  ++counter;
  bool full = counter >= LegacyLinesPerPage();
  // Only the counter is reset; the next BeginLine opens the page, so a report ending on a full
  // page gets no empty one. With a limit of 60 and a start of 8, a page holds 52 lines.
  if (full) counter = 0;
  if (pageFull != nullptr) *pageFull = full;
  return true;
}

bool PagedBody::CountedLine(std::string_view text) {
  if (!BeginLine()) return false;
  ReportLineAppend(text);
  return CountedEnd();
}

// ---- Scope guards --------------------------------------------------------------

CurrentEstimateGuard::CurrentEstimateGuard()
    : estimate_(core::curest), component_(core::curest != nullptr ? core::curest->curcomponent : nullptr) {}

CurrentEstimateGuard::~CurrentEstimateGuard() {
  // The saved estimate and component must still exist here, since both are put back by pointer.
  core::curest = estimate_;
  if (estimate_ != nullptr) estimate_->curcomponent = component_;
}

IncrementSizeGuard::IncrementSizeGuard() {
  if (core::curest == nullptr) return;
  for (core::ComponentRecord* c : core::PreOrder(core::curest->topcomponent)) saved_.emplace_back(c, c->incrementsize);
}

IncrementSizeGuard::~IncrementSizeGuard() {
  // Sizes are written back through the saved pointers, so no component may be deleted while the
  // guard lives.
  for (auto& [component, size] : saved_) component->incrementsize = size;
}

std::vector<core::ComponentRecord*> ComponentsPreOrder() {
  int count = core::ListComponentsPreOrder();
  // The walk list is used from entry 1, so a count of 3 copies entries 1 to 3.
  return std::vector<core::ComponentRecord*>(core::PreOrderList.begin() + 1, core::PreOrderList.begin() + 1 + count);
}

}  // namespace reports::text
