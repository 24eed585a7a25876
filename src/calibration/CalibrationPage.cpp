/*
 * Builds the histories grid as texts and finds the history behind a grid row. FillCalibrationPage
 * has the list ensured for the current model, translates histories of another model kind, and only
 * then makes the rows, because the exponent column depends on the translated kind. Translation
 * changes the shared history records themselves, not copies. HistoryAtGridRow depends on RowOf's
 * name format and on the rows standing in the order of Histories().
 */
#include "calibration/CalibrationPage.h"

#include <cmath>

#include "calibration/History.h"
#include "calibration/HistoryValues.h"
#include "core/DisplayNames.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

constexpr int kPrec = 0, kTeam = 3, kPmat = 4;

// The text left-trimmed and right-aligned in the width; unchanged when the
// width does not exceed the trimmed length by 1 to 25.
std::string RightJustify(const std::string& text, std::size_t width) {
  std::string trimmed = core::TrimLeading(text);
  // The text 12.5 in a width of 10 gets six blanks. The comparison comes first because the
  // unsigned difference would wrap for a text longer than the width.
  std::size_t gap = width > trimmed.size() ? width - trimmed.size() : 0;
  return gap >= 1 && gap <= 25 ? std::string(gap, ' ') + trimmed : text;
}

std::string RealRight(int width, int decimals, float value) {
  return RightJustify(core::FormatRealGrouped(width, decimals, value), static_cast<std::size_t>(width));
}

std::string SizeText(const models::ModelRecord& m, double size) {
  if (m.ModelKind == models::kModelKindCOSYSMO) return core::FormatRealGrouped(8, 1, static_cast<float>(size));
  return core::FormatIntGrouped(static_cast<int64_t>(std::nearbyint(size)), 8);
}

// Toward COCOMO II: the four ratings from the mode, PMAT from the offset.
void TranslateToScaleFactors(HistoryRecord& h) {
  // Rows are modes 0 to 2, and a larger mode takes row 0. The row sums 24, 17 and 9 fall into the
  // ranges TranslateToMode tests, so a mode taken there and back is unchanged; new values must
  // keep that.
  static const uint8_t kByMode[3][4] = {{6, 6, 6, 6}, {4, 4, 4, 5}, {2, 2, 2, 3}};
  for (int k = kPrec; k <= kTeam; ++k) h.ScaleRatings[k] = kByMode[h.Mode <= 2 ? h.Mode : 0][k];
  float v = h.ModpOffset;
  h.ScaleRatings[kPmat] = v < -0.1f ? 1 : (v < 0.1f ? 2 : 3);
}

// Toward COCOMO 81 and Ada: the mode from the sum of the four ratings, the
// process offset from PMAT (Very High and above count as above Nominal).
void TranslateToMode(HistoryRecord& h) {
  int s = h.ScaleRatings[0] + h.ScaleRatings[1] + h.ScaleRatings[2] + h.ScaleRatings[3];
  h.Mode = s < 14 ? 2 : (s < 21 ? 1 : 0);
  int p = h.ScaleRatings[kPmat];
  // Offsets of -1, 0 and 1 become PMAT 1, 2 and 3 and return unchanged, but other ratings are
  // flattened: a PMAT of 5 becomes 1.0 and comes back as 3.
  h.ModpOffset = p < 2 ? -1.0f : (p == 2 ? 0.0f : 1.0f);
}

std::string ExponentColumn(const HistoryRecord& h, const models::ModelRecord& m) {
  if (!UsesScaleFactors(h.ModelKind)) return ModeAbbrev(h.Mode);
  return core::FormatReal(6, 4, HistoryEffortExponent(h, m));
}

CalibrationGridRow RowOf(const HistoryRecord& h, const models::ModelRecord& m, bool hours) {
  CalibrationGridRow row;
  row[0] = h.Tagged != 0 ? "Yes" : "";
  // Exactly one character, * or a blank, stands before the name; HistoryAtGridRow strips it before
  // comparing.
  row[1] = core::Concat({h.Modified != 0 ? "*" : " ", ControlCharactersBlank(core::FieldText(h.Name))});
  row[2] = core::FieldText(h.Id).substr(0, std::min<std::size_t>(h.IdLength, 4));
  row[3] = ExponentColumn(h, m);
  row[4] = core::FormatRealGrouped(7, 4, HistoryEAF(h));
  row[5] = RightJustify(SizeText(m, h.ActualSize), 10);
  float effort = HistoryNormalizedEffort(h);
  // Effort is turned into hours at 152 per person-month, so 2 shows as 304.0.
  row[6] = hours ? RealRight(13, 1, effort * 152.0f) : RealRight(13, 2, effort);
  row[7] = RealRight(13, 2, HistoryNormalizedDuration(h));
  return row;
}

void FillHeaderAndMenu(const models::ModelRecord& m, bool hours, CalibrationPageData& page) {
  bool modes = !UsesScaleFactors(m.ModelKind);
  page.headerLine1 = {"", "", "", modes ? "Expn/" : "", "", "Actual", hours ? "Actual" : "Normalized", "Normalized"};
  page.headerLine2 = {"Tag", "Name", "ID", modes ? "Mode" : "Expnt", "EAF", "Size",
                      std::string("Effort (") + (hours ? "PH" : "PM") + ")", "Duration"};
  page.tagAllEnabled = !modes;
  page.modeTagItemsVisible = modes;
  if (m.ModelKind == models::kModelKindCOSYSMO) {
    // The order is effort real, effort log, schedule real, schedule log, matching methods 2, 3, 5
    // and 6; both branches must keep it.
    page.constantItemCaptions = {"Calibrate Effort Equation Constant -- Minimize error in real space",
                                 "Calibrate Effort Equation Constant -- Minimize error in log space -- Recommended",
                                 "Calibrate Schedule Equation Constant -- Minimize error in real space",
                                 "Calibrate Schedule Equation Constant -- Minimize error in log space -- Recommended"};
  } else {
    page.constantItemCaptions = {"Calibrate Effort Equation Constant -- COCOMO 81 Style",
                                 "Calibrate Effort Equation Constant -- COCOMO II Style",
                                 "Calibrate Schedule Equation Constant -- COCOMO 81 Style",
                                 "Calibrate Schedule Equation Constant -- COCOMO II Style"};
  }
}

}  // namespace

bool RosettaStoneTranslate() {
  const models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return false;
  bool translated = false;
  for (HistoryRecord* h : Histories()) {
    if (h->ModelKind == model->ModelKind) continue;
    // A translation is no edit: the modified flag stays as it was.
    if (model->ModelKind == 2) TranslateToScaleFactors(*h);
    else TranslateToMode(*h);
    // With the kind updated, the next call skips this history; otherwise each refill would
    // translate it and show the box again.
    h->ModelKind = model->ModelKind;
    translated = true;
  }
  if (translated)
    core::MsgDlg("Used the Rosetta Stone to translate one or more histories to the " +
                     core::ModelTypeLongName(model->ModelKind) + ".",
                 platform::DialogType::Information, platform::mbOK);
  return translated;
}

HistoryRecord* HistoryAtGridRow(int row, const std::string& nameCell) {
  const auto& list = Histories();
  // Grid rows count from 1, so row 1 is list element 0. The empty check must come before
  // substr(1), which throws on an empty string.
  if (row < 1 || row > static_cast<int>(list.size()) || nameCell.empty()) return nullptr;
  HistoryRecord* h = list[static_cast<std::size_t>(row - 1)];
  // The position finds the history and the name only confirms it, so with duplicate names the row
  // still decides.
  bool same = core::TrimTrailing(nameCell.substr(1)) ==
              core::TrimTrailing(ControlCharactersBlank(core::FieldText(h->Name)));
  return same ? h : nullptr;
}

CalibrationPageData FillCalibrationPage() {
  CalibrationPageData page;
  const models::ModelRecord* model = modelfiles::CurrentModel();
  if (model == nullptr) return page;
  EnsureHistoryList(model->ModelKind);
  if (model->ModelKind != models::kModelKindCOSYSMO) RosettaStoneTranslate();
  bool hours = modelfiles::EffortInPersonHours();
  FillHeaderAndMenu(*model, hours, page);
  for (const HistoryRecord* h : Histories()) page.rows.push_back(RowOf(*h, *model, hours));
  return page;
}

}  // namespace calibration
