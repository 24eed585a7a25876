#pragma once
// Tagging: which histories take part in the next calibration. Under COCOMO 81
// and Ada models only histories of the calibration mode may be tagged; the
// mode commands tag one development mode and set the calibration mode.
#include <cstdint>

namespace calibration {

struct HistoryRecord;

// "Tag/UnTag History": toggles the current history's tag; under COCOMO 81
// and Ada models a history of another mode than the calibration mode is not
// tagged and the information box says why.
void TagHistoryCommand();
// "Tag all Histories" / "UnTag all Histories": every history; calibration mode 1.
void TagAllHistories();
void UnTagAllHistories();
// "Tag all <mode> Histories && Set Calibration Mode": tags exactly the
// histories of the mode (0..2), untags the others, and the calibration mode
// becomes that mode.
void TagModeHistories(uint8_t mode);
// Under COCOMO 81 and Ada models untags every history of another mode than
// the calibration mode; nothing for the other kinds. Whether a tag changed,
// for the caller to show the histories again.
bool UntagOtherModes();
// The tag a history gets when it is read or imported: under COCOMO 81 and
// Ada models tagged exactly when it is of the calibration mode; otherwise
// tagged (imports) or as it was (`keep`, records of the current file layout).
void TagNewHistory(HistoryRecord& h, bool keep);

}  // namespace calibration
