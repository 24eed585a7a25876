#pragma once
// The changes the history editor makes to the current history without a
// history command: its mode buttons, its scale-factor buttons and its
// description. Each marks the history modified, so that deleting it or
// leaving the program warns before the change is lost.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace calibration {

// What the history editor shows of the current history, as texts.
struct HistoryEditorView {
  bool hasHistory = false;
  bool cosysmo = false;         // the current model is COSYSMO: its own effort page
  bool personHours = false;     // "Display Effort in Person-Hours"
  std::string effortCommand;    // "1006", or "1032" with person-hours
  std::string name, id;
  bool tagged = false;
  // The input fields of the COCOMO effort page; the COSYSMO page shows the
  // same effort, duration, product and HPM texts and its own size text.
  std::string actualEffort, actualDuration, actualSize, product, sced, stretchOut, hpm;
  std::string rvol, pelmarEffort, pelmarDuration, pelmarSize, actualSizeB;
  std::string eaf, normalizedEffort, normalizedDuration;
  std::string effortScaleTerm, effortBase, effortExponent;        // ESum, EBase, EExponentTotal
  std::string scheduleScaleTerm, scheduleBase, scheduleExponent;  // SSum, SBase, SExponentTotal
  std::array<std::string, 5> scaleValues;  // the model's value at each factor's rating
  std::string effortSumLabel, scheduleSumLabel;
  std::string effortHint, effortLabel, descriptionLabel;
  // Mode buttons: enabled for COCOMO 81 and Ada histories, the history's
  // mode selected (-1: none). Scale-factor buttons: enabled for COCOMO II and
  // COSYSMO histories with the ratings 1..6 selected (0: none).
  bool modesEnabled = false;
  int selectedMode = -1;
  bool scaleFactorsEnabled = false;
  std::array<int, 5> ratings{};
};

// The view of the current history under the current model. A COCOMO II or
// COSYSMO history sets the calibration mode to 1, as showing it does.
HistoryEditorView ShowHistoryEditorView();

// A mode button: the calibration mode and the history's mode become the mode
// (0..2).
void SetCurrentHistoryMode(uint8_t mode);
// A scale-factor button: factor 0..4 (PREC, FLEX, RESL, TEAM, PMAT) gets the
// rating 1 (Very Low) .. 6 (Extra High).
void SetCurrentHistoryScaleRating(int factor, uint8_t rating);
// The description's 40 lines without trailing blanks.
std::vector<std::string> LoadHistoryDescription();
// Writes the memo's lines into the description: lines beyond 40 and
// characters beyond 150 are not stored, the rest is blank-filled. The history
// is marked modified when its description changed.
void SaveHistoryDescription(const std::vector<std::string>& lines);

}  // namespace calibration
