#pragma once
// The changes the history editor makes to the current history without a
// history command: its mode buttons, its scale-factor buttons and its
// description. Each marks the history modified, so that deleting it or
// leaving the program warns before the change is lost.
#include <cstdint>
#include <string>
#include <vector>

namespace calibration {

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
