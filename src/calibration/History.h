#pragma once
// History records: one completed project each, kept in one list in memory with
// a current history that the history commands of the model command language
// write. The record's layout is the history file format (6,632 bytes).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace calibration {

inline constexpr std::size_t kHistoryRecordSize = 6632;
inline constexpr int kHistoryNameWidth = 255;
inline constexpr int kHistoryIdWidth = 4;
inline constexpr int kDescriptionLines = 40;
inline constexpr int kDescriptionLineWidth = 150;
inline constexpr std::size_t kDescriptionSize = kDescriptionLines * kDescriptionLineWidth;

struct HistoryRecord {
  std::array<char, 255> Signature{};        // offset 0
  std::array<char, 255> Name{};             // 255
  uint8_t IdLength = 0;                     // 510: length byte of the ID
  std::array<char, 4> Id{};                 // 511
  uint8_t Modified = 0;                     // 515
  uint8_t Tagged = 0;                       // 516
  uint8_t Mode = 0;                         // 517: 0 organic, 1 semidetached, 2 embedded
  int16_t HoursPerPM = 0;                   // 518
  uint8_t ModelKind = 0;                    // 520
  std::array<uint8_t, 5> ScaleRatings{};    // 521: PREC FLEX RESL TEAM PMAT
  float EffortCoefficient = 0;              // 528
  float EffortExponent = 0;                 // 532
  float EffortBaseExponent = 0;             // 536
  float EffortExponentFactor = 0;           // 540
  float ScheduleCoefficient = 0;            // 544
  float ScheduleExponent = 0;               // 548
  float ScheduleBaseExponent = 0;           // 552
  float ScheduleExponentFactor = 0;         // 556
  float ScaleFactorSum = 0;                 // 560: sum / 100
  float AdaAdjustment = 0;                  // 564
  float ModpOffset = 0;                     // 568: -3..3
  float EstimatedEffort = 0;                // 572
  double EstimatedSize = 0;                 // 576
  float EstimatedDuration = 0;              // 584
  float EffortMultiplierProduct = 0;        // 588: SCED excluded
  float Rvol = 0;                           // 592
  float Sced = 0;                           // 596
  float StretchOut = 0;                     // 600: percentage of nominal / 100
  float ActualEffort = 0;                   // 604
  float ActualDuration = 0;                 // 608
  double ActualSize = 0;                    // 616
  std::array<char, kDescriptionSize> Description{};  // 624: 40 lines of 150
};

using HistoryImage = std::array<uint8_t, kHistoryRecordSize>;

// The record at its offsets, little-endian; the link and reserved bytes are 0.
HistoryImage HistoryImageOf(const HistoryRecord& record);
void ReadHistoryImage(const HistoryImage& image, HistoryRecord& record);

// The values of a new history: signature ".TORMET 8000", the given model
// kind, ratings 3, 152 hours per person-month, the four factors 1.0, every
// other number 0, an empty ID, untagged, mode 0, blank description. The name
// is left as it was.
void InitHistoryRecord(HistoryRecord& record, uint8_t modelKind);

// The list, in display order, and its current history (none when empty).
const std::vector<HistoryRecord*>& Histories();
HistoryRecord* CurrentHistory();
// Makes a history of the list current; anything else changes nothing.
void SetCurrentHistory(HistoryRecord* record);
// When the list is empty: a first history "History1", not modified, which is
// the current and the default history. False when memory ran out (error 37).
bool EnsureHistoryList(uint8_t modelKind);
// A new history with blank name, modified, linked after the current history
// and made current; an untouched default history "History1" is then dropped.
// False, with error 37 shown, when memory runs out.
bool AppendNewHistory(uint8_t modelKind);
// The first history whose name equals the given one, trailing blanks and the
// case of ASCII letters ignored; none when there is no such history.
HistoryRecord* FindHistoryByName(const std::string& name);
// The text with each control character (codes 0 to 31 and 127) a blank, as a
// name is shown on one line.
std::string ControlCharactersBlank(std::string text);
// Copies the text's characters over the start of the description; the rest
// keeps its characters. An empty text changes nothing. A line takes 150
// characters of any width and a longer text goes on in the next line.
void CopyTextToChars(const std::string& text, std::array<char, kDescriptionSize>& description);

// An allocated, initialised record with a blank name, modified and not
// linked; none (error 37 shown) when memory runs out.
std::unique_ptr<HistoryRecord> NewHistoryRecord(uint8_t modelKind);
// Links the record right after the current history (or as the only one) and
// makes it current, without dropping the default history.
HistoryRecord* LinkAfterCurrent(std::unique_ptr<HistoryRecord> record);
// Removes the default history while it is untouched and not alone.
void DropEmptyDefaultHistory();
// Sets the modified flag of the default history while it is the only one, so
// that the next append keeps it.
void MarkSoleDefaultHistoryModified();
// Asks question 1 for a modified record and keeps it when that is declined;
// otherwise unlinks and frees it. True when the record is gone.
bool DeleteHistory(HistoryRecord* record);
// Whether another history of the list has the record's name.
bool HistoryNameTaken(const HistoryRecord& record);
// Whether a history of the list has the name (as FindHistoryByName compares).
bool HistoryNameInUse(const std::string& name);
// Writes the name into the record (blank-padded) and tells the list, so that
// a reading in progress knows the new name.
void SetHistoryName(HistoryRecord& record, const std::string& name);
// Tells the list that the record's name was written directly.
void HistoryNameChanged(const HistoryRecord& record);

// While a reader adds many histories (a history file, a file of history
// lines): the names of the list are kept in a set by their comparison key,
// so that checking each new history's name does not walk the list. The
// list's own routines keep the set current while the reading lasts; readings
// may nest (the outermost one keeps the set).
class HistoryNameReading {
 public:
  HistoryNameReading();
  ~HistoryNameReading();
  HistoryNameReading(const HistoryNameReading&) = delete;
  HistoryNameReading& operator=(const HistoryNameReading&) = delete;

 private:
  bool outermost_;
};
// "History" followed by the smallest number n = 1, 2, ... that no history has.
std::string FirstFreeHistoryName();
bool IsDefaultHistory(const HistoryRecord* record);
// The default history while nobody has changed it (the one an append drops).
bool IsUntouchedDefaultHistory(const HistoryRecord* record);

// The calibration mode: the development mode (0 organic, 1 semidetached,
// 2 embedded) whose equations and results the calibration uses.
uint8_t CalibrationMode();
void SetCalibrationMode(uint8_t mode);

// The commands of the histories grid that work on the list. Each refills the
// calibration page through the hooks.
// "Create History": a new modified history named by FirstFreeHistoryName; a
// sole untouched "History1" is kept. False when memory ran out.
bool CreateHistory(uint8_t modelKind);
// "Create New History" of the history editor: the same, but a sole untouched
// "History1" makes way as on every append.
bool CreateNewHistory(uint8_t modelKind);
// "Delete History": the current history (question 1 when modified).
void DeleteCurrentHistory();
// "Delete All Untagged Histories": every untagged history in list order.
void DeleteAllUntaggedHistories();

// Empties the list and sets the calibration mode to 0 (tests and program
// start).
void ResetHistories();
// Makes the next `count` creations of a history fail as if memory were
// exhausted (tests of the out-of-memory paths); 0 switches it off.
void SimulateHistoryAllocationFailures(int count);

}  // namespace calibration
