/*
 * Builds the fixed lines that frame an estimate file and checks them again on reading. One side
 * pads labels and numbers to set columns; the other cuts out the same columns and compares them as
 * text, so a width changed on one side must change on the other. The counts come from a
 * TextMeasure that the caller has already filled.
 */
#include "commands/EstimateFileFormat.h"

#include <algorithm>

#include "core/DisplayNames.h"
#include "core/NumberText.h"
#include "core/TextLines.h"
#include "core/Utf8.h"

namespace commands {

namespace {

std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// The number lands in columns 24 to 35, where TrailerMatches looks for it; a label over 23
// characters would shift it.
std::string TrailerLine(const char* label, int64_t value) {
  return PadRight(label, 23) + core::FormatInt(value, 12);
}

}  // namespace

std::string FormatIntMin(int32_t value, int16_t minWidth) {
  std::string field = core::FormatInt(value, 12);
  // The last character is left out of the search, so at least one always counts as a digit. For 42
  // the last blank is at index 9, giving 2 digits: minWidth 1 returns "42", minWidth 5 puts three
  // blanks before it.
  size_t lastBlank = field.substr(0, 11).find_last_of(' ');
  size_t digits = (lastBlank == std::string::npos) ? field.size() : field.size() - lastBlank - 1;
  size_t width = std::max<size_t>(digits, minWidth > 0 ? static_cast<size_t>(minWidth) : 0);
  width = std::min(width, field.size());
  return field.substr(field.size() - width);
}

float RatingOffset(uint8_t level) {
  int plain = level & 0x7F;
  return plain <= 6 ? static_cast<float>(plain - 3) : 0.0f;
}

std::vector<std::string> EstimateHeaderLines(int modelKind, const std::string& date, const std::string& time,
                                             const std::string& build) {
  const char* type = (modelKind == 3) ? "997 Type:" : "998 Type:";
  // Padding to 19 plus one blank starts the date at column 21 and the time at column 30, where
  // ParseEstimateHeader reads them.
  return {
      PadRight(type, 20) + core::ProductName() + " estimate",
      PadRight("0   Written:", 19) + " " + date + " " + time,
      "900 File Version:   9003",
      PadRight("901 SW Version:", 20) + std::string(kProgramVersion),
      PadRight("902 Build:", 20) + build,
      "904 Sequence Number:",
      PadRight("905 Version:", 20) + core::ProductNameAndVersion(),
      PadRight("906 Serial Number:", 20),
  };
}

std::vector<std::string> EstimateTrailerLines(const TextMeasure& m) {
  return {
      TrailerLine("910 Lines:", int64_t{m.lines} + 6),
      TrailerLine("911 Characters:", m.characters),
      TrailerLine("912 File Size:", 2 * int64_t{m.lines} + m.characters + 222),
      TrailerLine("913 Checksum 1:", m.exclusiveOr),
      TrailerLine("914 Checksum 2:", m.byteSum),
      "915 Checksum 3: ",
  };
}

namespace detail {

int16_t HeaderType(std::string_view firstLine) {
  std::string_view type = firstLine.substr(0, 3);
  return (type == "997") ? kCosysmoFileType : (type == "998") ? kCocomoFileType : int16_t{0};
}

// The 910 line also passes with the line count wrapped to 16 bits, as a
// writer that kept it in 16 bits wrote it for very long files.
bool TrailerMatches(std::string_view lines, std::string_view characters, std::string_view checksum1,
                    std::string_view checksum2, const TextMeasure& m) {
  std::string lineCount = Columns(lines, 24, 35);
  // Only the count wraps, not the sum: 40000 lines also pass as -25536 + 6 = -25530.
  bool linesOk = lineCount == core::FormatInt(int64_t{m.lines} + 6, 12) ||
                 lineCount == core::FormatInt(int64_t{static_cast<int16_t>(m.lines)} + 6, 12);
  return linesOk && Columns(characters, 24, 35) == core::FormatInt(m.characters, 12) &&
         Columns(checksum1, 33, 35) == core::FormatInt(m.exclusiveOr, 3) &&
         Columns(checksum2, 33, 35) == core::FormatInt(m.byteSum, 3);
}

}  // namespace detail

std::string Columns(std::string_view line, size_t first, size_t last) {
  // A start past the line's end gives empty text, so a cut-off trailer line fails its comparison
  // instead of throwing.
  if (first == 0 || first > line.size() || last < first) return {};
  return std::string(line.substr(first - 1, last - first + 1));
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::string_view line : core::TextLines(core::WithoutByteOrderMark(bytes))) lines.emplace_back(line);
  return lines;
}

}  // namespace commands
