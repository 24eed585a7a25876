/*
 * Converts between a list of text lines and the fixed byte area of a description. Storing limits
 * each line to its characters, blanks the whole area and then picks one of two forms by the byte
 * length of the lines. Loading has no flag to go by: one line feed anywhere in the area marks the
 * sequential form.
 */
#include "calibration/HistoryDescription.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/TextHelpers.h"
#include "core/Utf8.h"

namespace calibration {

namespace {

constexpr char kLineEnd = '\n';

bool EveryLineFitsItsSlot(const std::vector<std::string>& lines) {
  return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.size() <= static_cast<std::size_t>(kDescriptionLineWidth);
  });
}

void StoreInSlots(const std::vector<std::string>& lines, DescriptionArea& area) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::copy(lines[k].begin(), lines[k].end(), area.data() + k * kDescriptionLineWidth);
  }
}

// The lines one after another, each ended; a line the area has no more room
// for is cut on a whole character, and the lines after it are left out.
void StoreInSequence(std::vector<std::string> lines, DescriptionArea& area) {
  for (std::string& line : lines) line = core::TrimTrailing(line);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t used = 0;
  for (const std::string& line : lines) {
    if (used >= area.size()) break;
    // One byte stays reserved for the line end: with 5,990 bytes used, at most 9 bytes of text fit
    // and the line feed still lands inside the area.
    const std::string_view kept = core::TextBytePrefix(line, area.size() - used - 1);
    std::copy(kept.begin(), kept.end(), area.data() + used);
    used += kept.size();
    area[used++] = kLineEnd;
  }
}

}  // namespace

std::vector<std::string> DescriptionLines(const DescriptionArea& area) {
  const std::string_view text(area.data(), area.size());
  std::vector<std::string> lines;
  if (text.find(kLineEnd) == std::string_view::npos) {
    for (int k = 0; k < kDescriptionLines; ++k) {
      lines.emplace_back(text.substr(static_cast<std::size_t>(k) * kDescriptionLineWidth, kDescriptionLineWidth));
    }
    return lines;
  }
  std::size_t start = 0;
  for (std::size_t end; lines.size() < kDescriptionLines && (end = text.find(kLineEnd, start)) != text.npos;) {
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Fills up with empty lines, so that both forms give the caller the same number of lines.
  lines.resize(kDescriptionLines);
  return lines;
}

void StoreDescriptionLines(const std::vector<std::string>& given, DescriptionArea& area) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < given.size() && k < kDescriptionLines; ++k) {
    std::string line(core::TextPrefix(given[k], kDescriptionLineWidth));
    // A line feed left inside a line would make a slot area read back as the sequential form.
    std::replace(line.begin(), line.end(), kLineEnd, ' ');
    lines.push_back(std::move(line));
  }
  area.fill(' ');
  if (EveryLineFitsItsSlot(lines)) StoreInSlots(lines, area);
  else StoreInSequence(lines, area);
}

}  // namespace calibration
