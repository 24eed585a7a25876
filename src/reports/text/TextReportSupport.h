#pragma once
// What the legacy text report bodies share: the texts of the model they
// print, the steps of a body (recalculation, start, pages, lines, end) and
// the scope guards that put back what a report changes on its way.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Estimate.h"
#include "models/ModelRecord.h"

namespace reports::text {

// ---- Texts ---------------------------------------------------------------------

const models::ModelRecord* ModelOf(const core::EstimateRecord* estimate);
// A fixed field without its trailing blanks and zero characters.
template <std::size_t N>
std::string FixedString(const std::array<char, N>& field) {
  std::string text(field.data(), N);
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}
// The text blank-padded or cut to exactly the width.
std::string PadRight(std::string_view text, int width);
// The text cut to the width and right-aligned in it.
std::string PadLeft(std::string_view text, int width);
std::string Fixed4(std::string_view text);
// The current model's currency name ("" without a model).
std::string Currency();
// The current model's phase code and phase name, trailing blanks removed.
std::string PA(int phase);
std::string PN(int phase);
// The phases the current model enables among phase 0 to the added phase 6,
// in order: the phases whose effort the totals hold, as the page reports
// show them.
std::vector<int> ShownPhases();
// The codes of the phases joined by "+", as "RQ+PD+DD".
std::string JoinedCodes(const std::vector<int>& phases);
// The development phases of the current model (PD to its last): "PD to IT";
// and joined as "PD+DD+CT+IT" in a box of 11 characters, where the range
// stands instead when the codes do not fit.
std::string DevelopmentRange();
std::string DevelopmentCodes();
// The label of a phase's line: " " + code + " -- " + name, blank-padded to
// the width (a longer label stands whole).
std::string PhaseLabel(int phase, int width);

// The current model's three-character milestone code of a start point
// (0..3) or of a milestone (entry m + 4).
std::string StartPointCode(int startPoint);
std::string MilestoneCode(int milestone);
// The increments of a component: one number in 8 columns, or "a to b".
std::string IncrementsText(core::ComponentRecord* component);

// ---- Body steps ----------------------------------------------------------------

// Recalculates the current estimate when it needs it; false when there is no
// estimate or the calculation failed (it has shown its message).
bool CalculatedForReport();

// One run of a report body: its code, page number and status.
class ReportBody {
 public:
  explicit ReportBody(int code) : code_(code) {}

  // Recalculation (unless told not to; without it the body must cope with no
  // current estimate), the start hook and the start of the report; false when
  // the body must end before writing anything.
  bool Start(bool recalculate = true);
  // The printer start sequence (first page) or page break, the next page
  // number and the page header; false on stop.
  bool OpenPage();
  // Ends the composed line; false on stop.
  bool EndLine();
  // Appends the text, ends the line.
  bool Line(std::string_view text);
  bool BlankLine() { return EndLine(); }
  // The printer end sequence and the closing line end; false when the end
  // sequence failed.
  bool Finish();

  bool Stopped() const { return status_ != 1; }
  int Page() const { return page_; }
  int Code() const { return code_; }

 private:
  int code_;
  int16_t page_ = 0;
  uint8_t status_ = 1;
};

// A body whose pages are cut by a line counter: each page opens with the page
// header and the body's headings, which leave the counter at `headerLines`.
class PagedBody : public ReportBody {
 public:
  PagedBody(int code, std::function<bool(ReportBody&)> headings, int headerLines)
      : ReportBody(code), headings_(std::move(headings)), headerLines_(headerLines) {}

  // Opens a page when the counter is at 0; false on stop.
  bool BeginLine();
  // Ends the line and counts it; false on stop. True in `pageFull` when the
  // page just filled.
  bool CountedEnd(bool* pageFull = nullptr);
  // A whole counted line.
  bool CountedLine(std::string_view text);
  // Opens a page now (headings included) and sets the counter.
  bool NewPage();
  int16_t counter = 0;

 private:
  std::function<bool(ReportBody&)> headings_;
  int headerLines_;
};

// ---- Scope guards --------------------------------------------------------------

// Puts the current estimate and its current component back when it ends.
class CurrentEstimateGuard {
 public:
  CurrentEstimateGuard();
  ~CurrentEstimateGuard();
  CurrentEstimateGuard(const CurrentEstimateGuard&) = delete;
  CurrentEstimateGuard& operator=(const CurrentEstimateGuard&) = delete;

 private:
  core::EstimateRecord* estimate_;
  core::ComponentRecord* component_;
};

// Puts the increment sums of the current estimate's components back when it
// ends (the increment reports sum the tree one increment at a time).
class IncrementSizeGuard {
 public:
  IncrementSizeGuard();
  ~IncrementSizeGuard();
  IncrementSizeGuard(const IncrementSizeGuard&) = delete;
  IncrementSizeGuard& operator=(const IncrementSizeGuard&) = delete;

 private:
  std::vector<std::pair<core::ComponentRecord*, double>> saved_;
};

// The components of the current estimate in pre-order (a copy of the shared
// walk list, which a recalculation may refill).
std::vector<core::ComponentRecord*> ComponentsPreOrder();

}  // namespace reports::text
