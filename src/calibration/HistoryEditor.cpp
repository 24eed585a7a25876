/*
 * Turns the current history and model into the texts and button states of the history editor, and
 * applies the editor's direct changes to the record. The view is built in a fixed order: labels
 * that need no history, then buttons, stored fields and derived values. The buttons come before
 * the derived values because they may set the shared calibration mode, which the scale terms read.
 * The setters change nothing when there is no current history or a value is out of range, and they
 * leave redrawing to the caller.
 */
#include "calibration/HistoryEditor.h"

#include <cmath>

#include "calibration/History.h"
#include "calibration/HistoryDescription.h"
#include "calibration/HistoryValues.h"
#include "core/EstimateDisplay.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "models/Catalogue.h"
#include "modelfiles/EditorServices.h"
#include "modelfiles/TextHelpers.h"

namespace calibration {

namespace {

const char* const kCocomoDescription =
    "Enter a description of your completed project.  You might want to record the relevant dates, programming "
    "language, tools, application, industry, customer, hardware configuration, etc.";
const char* const kCosysmoDescription =
    "Enter a description of your completed project.  You might want to record the relevant dates, tools, "
    "application, industry, customer, hardware configuration, etc.";

std::string Real(int width, int decimals, double value) { return core::FormatReal(width, decimals, value); }

void FillFields(const HistoryRecord& h, HistoryEditorView& v) {
  v.name = core::TrimTrailing(core::FieldText(h.Name));
  // The recorded length decides how much of the id is shown, capped at the field's width in case
  // the length byte is larger.
  v.id = core::TrimTrailing(core::FieldText(h.Id).substr(0, std::min<std::size_t>(h.IdLength, kHistoryIdWidth)));
  v.tagged = h.Tagged != 0;
  // The record holds person-months. With 152 hours per person-month, an effort of 10 shows as
  // 1520.0 in person-hours and as 10.0 otherwise.
  float effort = v.personHours ? static_cast<float>(h.HoursPerPM) * h.ActualEffort : h.ActualEffort;
  v.actualEffort = Real(10, 1, effort);
  v.actualDuration = Real(5, 1, h.ActualDuration);
  v.actualSize = core::FormatSize(8, 1, h.ActualSize);
  v.actualSizeB = core::FormatSize(10, 1, h.ActualSize);
  v.product = Real(8, 4, h.EffortMultiplierProduct);
  v.sced = Real(6, 4, h.Sced);
  // Stored as a factor and shown as a percentage: 1.25 becomes 125.
  v.stretchOut = Real(3, 0, h.StretchOut * 100.0f);
  v.hpm = core::FormatInt(h.HoursPerPM, 3);
  v.rvol = Real(6, 4, h.Rvol);
  v.pelmarEffort = Real(10, 1, h.EstimatedEffort);
  v.pelmarDuration = Real(5, 1, h.EstimatedDuration);
  v.pelmarSize = core::FormatSize(8, 1, h.EstimatedSize);
}

void FillDerived(const HistoryRecord& h, const models::ModelRecord& m, HistoryEditorView& v) {
  v.eaf = Real(7, 4, HistoryEAF(h));
  v.normalizedEffort = Real(10, 1, HistoryNormalizedEffort(h));
  v.normalizedDuration = Real(7, 1, HistoryNormalizedDuration(h));
  v.effortScaleTerm = Real(8, 4, HistoryEffortScaleTerm(h, m));
  v.effortBase = Real(8, 4, HistoryBaseEffortExponent(h, m));
  v.effortExponent = Real(8, 4, HistoryEffortExponent(h, m));
  v.scheduleScaleTerm = Real(8, 4, HistoryScheduleScaleTerm(h, m));
  v.scheduleBase = Real(8, 4, HistoryBaseScheduleExponent(h, m));
  v.scheduleExponent = Real(8, 4, HistoryScheduleExponent(h, m));
  for (int k = 0; k < 5; ++k) {
    int rating = h.ScaleRatings[k];
    // A rating past the model's table shows as zero instead of reading beyond the row of weights.
    float value = rating < models::kRatingCount ? m.ScaleFactorWeights[k][rating] : 0.0f;
    v.scaleValues[k] = Real(6, 4, value);
  }
  const auto& byMode = m.Equations;
  // Reads the same table entry that HistoryScaleTerm multiplies by, at the calibration mode and
  // not at the history's own mode, so the label agrees with the value shown beside it.
  v.effortSumLabel = "Sum of Scale Factors * " + Real(4, 2, byMode[kEffortEquation][CalibrationMode()][2]) + " / 100:";
  v.scheduleSumLabel =
      "Sum of Scale Factors * " + Real(4, 2, byMode[kScheduleEquation][CalibrationMode()][2]) + " / 100:";
}

void FillButtons(const HistoryRecord& h, HistoryEditorView& v) {
  // The history's own kind decides which buttons are enabled, while the scale terms in FillDerived
  // go by the model's kind.
  if (UsesScaleFactors(h.ModelKind)) {
    SetCalibrationMode(1);
    v.scaleFactorsEnabled = true;
    // A rating outside 1 to 6 becomes 0, which selects no button; the record itself is not
    // corrected.
    for (int k = 0; k < 5; ++k) v.ratings[k] = h.ScaleRatings[k] >= 1 && h.ScaleRatings[k] <= 6 ? h.ScaleRatings[k] : 0;
  } else {
    v.modesEnabled = true;
    v.selectedMode = h.Mode <= 2 ? h.Mode : -1;
  }
}

}  // namespace

HistoryEditorView ShowHistoryEditorView() {
  HistoryEditorView v;
  const models::ModelRecord* m = modelfiles::CurrentModel();
  v.cosysmo = m != nullptr && m->ModelKind == models::kModelKindCOSYSMO;
  v.personHours = modelfiles::EffortInPersonHours();
  v.effortCommand = v.personHours ? "1032" : "1006";
  std::string unit = v.personHours ? "Person-Hours" : "Person-Months";
  v.effortHint = "Enter the Actual Effort (in " + unit + ") for one of your completed projects";
  v.effortLabel = "Total, in " + unit + ", for all the COSYSMO phases";
  v.descriptionLabel = v.cosysmo ? kCosysmoDescription : kCocomoDescription;
  const HistoryRecord* h = CurrentHistory();
  // Without a history or a model the view still carries the labels and the effort command, and
  // hasHistory stays false.
  if (h == nullptr || m == nullptr) return v;
  v.hasHistory = true;
  FillButtons(*h, v);
  FillFields(*h, v);
  FillDerived(*h, *m, v);
  return v;
}

// Moves the calibration mode along with the history's mode, so the mode chosen here also affects
// tagging and the scale terms of other histories.
void SetCurrentHistoryMode(uint8_t mode) {
  HistoryRecord* h = CurrentHistory();
  if (h == nullptr || mode > 2) return;
  SetCalibrationMode(mode);
  h->Mode = mode;
  h->Modified = 1;
}

void SetCurrentHistoryScaleRating(int factor, uint8_t rating) {
  HistoryRecord* h = CurrentHistory();
  // Checked before the write because factor indexes the record's array and the rating later
  // indexes the model's weights.
  if (h == nullptr || factor < 0 || factor > 4 || rating < 1 || rating > 6) return;
  h->ScaleRatings[factor] = rating;
  h->Modified = 1;
}

std::vector<std::string> LoadHistoryDescription() {
  std::vector<std::string> lines;
  const HistoryRecord* h = CurrentHistory();
  if (h == nullptr) return lines;
  for (const std::string& line : DescriptionLines(h->Description)) lines.push_back(core::TrimTrailing(line));
  return lines;
}

void SaveHistoryDescription(const std::vector<std::string>& lines) {
  HistoryRecord* h = CurrentHistory();
  if (h == nullptr) return;
  DescriptionArea description;
  StoreDescriptionLines(lines, description);
  // The areas can be compared byte for byte because storing fills every byte of the new one,
  // blanks included. Saving an unchanged description therefore does not mark the history modified.
  if (description == h->Description) return;
  h->Description = description;
  h->Modified = 1;
}

}  // namespace calibration
