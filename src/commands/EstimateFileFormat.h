#pragma once
// The estimate file: a script of the command language framed by a header
// block, the line "set auto on", a trailer of counts and checksums, and the
// result lines that the calibration program imports. A command file is the
// same script without header and trailer, opened by "set auto off".
//
// This unit holds what writer and reader share: the fixed lines, the number
// fields, the measurement of the counted lines and the trailer check. Text is
// 8-bit; lines end with CR LF when written and with CR LF, LF or CR when read.
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "modelfiles/CountedWriter.h"

namespace commands {

inline constexpr int kHeaderLineCount = 8;
inline constexpr int kTrailerLineCount = 6;
inline constexpr int kResultLineCount = 31;
inline constexpr std::string_view kSetAutoOn = "set auto on";
inline constexpr std::string_view kSetAutoOff = "set auto off";
inline constexpr std::string_view kProgramVersion = "3.0";

// Header types: the first three characters of an estimate file.
inline constexpr int16_t kCocomoFileType = 998;
inline constexpr int16_t kCosysmoFileType = 997;

// v right-aligned in at least minWidth characters, wider when it has more
// digits.
std::string FormatIntMin(int32_t value, int16_t minWidth);
// Rating levels 0..6 as -3..3 (top bit ignored); any other level 0.
float RatingOffset(uint8_t level);

// The counts of the counted part of a file, as the counted line writer keeps
// them while it writes.
using TextMeasure = modelfiles::LineCounters;
// The counted part of lines read: from the first through "set auto on" (or
// through the last line when there is none). Lines: any range of lines, each
// taken as a std::string_view, walked once from the first.
template <class Lines>
TextMeasure MeasureEstimateText(const Lines& lines) {
  TextMeasure measure;
  for (std::string_view line : lines) {
    modelfiles::CountLine(measure, line, true);
    if (line == kSetAutoOn) break;
  }
  return measure;
}

// The 8 header lines for a model kind (3 COSYSMO), with the date and time
// texts (8 characters each) and the program file's version text.
std::vector<std::string> EstimateHeaderLines(int modelKind, const std::string& date, const std::string& time,
                                             const std::string& build);
// The 6 trailer lines for the counted part.
std::vector<std::string> EstimateTrailerLines(const TextMeasure& measure);

// What the reader takes from the header; nothing of it is checked.
struct EstimateHeader {
  int16_t type = 0;       // 997, 998 or 0
  std::string date;       // columns 21-28 of line 2
  std::string time;       // columns 30-37 of line 2
  std::string sequence;   // columns 21-49 of line 6
};
// False when there are 7 lines or fewer.
template <class Lines>
bool ParseEstimateHeader(const Lines& lines, EstimateHeader& header);

// The trailer check on the lines after the header: the trailer begins at the
// first line whose first character is "9"; its line and character counts
// and its two checksums must match the measure. The line count is also
// accepted in the 16-bit form an older writer wrapped it to.
template <class Lines>
bool VerifyEstimateTrailer(const Lines& linesAfterHeader, const TextMeasure& measure);

// Characters first..last (counted from 1) of the line; shorter where the
// line ends first.
std::string Columns(std::string_view line, size_t first, size_t last);

// The bytes of a text file as lines; CR LF, LF and a lone CR each end a line
// and belong to none, and a byte-order mark before the first line is dropped.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// ---- Templates --------------------------------------------------------------

namespace detail {
bool TrailerMatches(std::string_view lines, std::string_view characters, std::string_view checksum1,
                    std::string_view checksum2, const TextMeasure& measure);
int16_t HeaderType(std::string_view firstLine);

// The first `count` lines from `at` on (fewer where the lines end first).
template <class Iterator, size_t count>
size_t TakeLines(Iterator& at, const Iterator& end, std::array<std::string_view, count>& lines) {
  size_t taken = 0;
  for (; taken < count && at != end; ++at) lines[taken++] = *at;
  return taken;
}
}  // namespace detail

template <class Lines>
bool ParseEstimateHeader(const Lines& lines, EstimateHeader& header) {
  std::array<std::string_view, kHeaderLineCount> head;
  auto at = std::begin(lines);
  if (detail::TakeLines(at, std::end(lines), head) < head.size()) return false;
  header.type = detail::HeaderType(head[0]);
  header.date = Columns(head[1], 21, 28);
  header.time = Columns(head[1], 30, 37);
  header.sequence = Columns(head[5], 21, 49);
  return true;
}

template <class Lines>
bool VerifyEstimateTrailer(const Lines& lines, const TextMeasure& measure) {
  auto at = std::begin(lines);
  const auto end = std::end(lines);
  while (at != end && ((*at).empty() || (*at)[0] != '9')) ++at;
  std::array<std::string_view, kTrailerLineCount> trailer;
  if (detail::TakeLines(at, end, trailer) < trailer.size()) return false;
  return detail::TrailerMatches(trailer[0], trailer[1], trailer[3], trailer[4], measure);
}

}  // namespace commands
