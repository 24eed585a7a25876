/*
 * Supplies date and time texts, reads the start of files and splits streams into lines. The
 * readers all pass through SkipByteOrderMark, which acts only at position 0 and so may be called
 * before every read. Two kinds of state outlast a call: the date and time formats that TodayText
 * and TimeText set, and the search-path position, which ResetUtilities puts back.
 */
#include "core/Utilities.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "core/Clock.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "core/UserFileStream.h"
#include "core/Utf8.h"

namespace core {

namespace {

constexpr int kSearchPathEntries = 11;
constexpr size_t kSignatureLength = 12;
const std::array<std::string, kSearchPathEntries> kSearchPath{};
int16_t searchPathIndex = 0;

// Tells a failed read from a plain end. A last line without a line break keeps its count; -1 is
// given only when no character came before the end.
bool EndOfStream(std::istream& file, int& count, bool lineStarted) {
  if (file.bad()) {
    Error(25);
    return false;
  }
  if (!lineStarted) count = -1;
  return true;
}

}  // namespace

std::string TodayText() {
  std::string format = ShortDateFormat();
  bool dayFirst = !format.empty() && (format[0] == 'd' || format[0] == 'D');
  SetShortDateFormat(dayFirst ? "dd/mm/yy" : "mm/dd/yy");
  return std::string(" ").append(FormatDate(ShortDateFormat(), Now()));
}

std::string LongDateText() { return FormatDate("mmmm d, yyyy", Now()); }

std::string TimeText() {
  SetLongTimeFormat("hh:mm:ss");
  return FormatTime(LongTimeFormat(), Now());
}

std::string TimeStampText() {
  LocalTime now = Now();
  // 01:02:03.004 gives 3723004; the day's last millisecond, 86399999, just fills the 8 places.
  int64_t milliseconds = ((now.hour * 60LL + now.minute) * 60 + now.second) * 1000 + now.millisecond;
  return FormatInt(DayNumber(now.year, now.month, now.day), 6) + FormatInt(milliseconds, 8);
}

void SkipByteOrderMark(std::istream& file) {
  if (file.peek() != static_cast<unsigned char>(kByteOrderMark[0])) return;
  const std::istream::pos_type start = file.tellg();
  if (start != std::istream::pos_type(0)) return;
  char bytes[3] = {};
  file.read(bytes, 3);
  if (file.gcount() == 3 && std::string_view(bytes, 3) == kByteOrderMark) return;
  // A file shorter than three bytes leaves the stream in a failed state, and seekg would do
  // nothing until that is cleared.
  file.clear();
  file.seekg(start);
}

std::string ReadFileSignature(const std::string& fileName) {
  std::string held;
  return ReadFileSignature(fileName, held);
}

std::string ReadFileSignature(const std::string& fileName, std::string& held) {
  std::string signature = "BAD VERSION!";
  UserFileStream file(fileName, OpenFor::kFirstBytes);
  // Set before the early return, so the caller learns of a holder even when the file did not open.
  held = file.held() ? file.failure() : std::string();
  if (!file.is_open()) return signature;
  SkipByteOrderMark(file);
  for (size_t k = 0; k < kSignatureLength; ++k) {
    int c = file.get();
    if (c == std::char_traits<char>::eof()) break;
    signature[k] = static_cast<char>(c);
  }
  return signature;
}

std::string ReadFileChars(std::istream& file, int count) {
  std::string text;
  if (count > 0) SkipByteOrderMark(file);
  for (int k = 0; k < count; ++k) {
    int c = file.get();
    if (c == std::char_traits<char>::eof()) break;
    text += static_cast<char>(c);
  }
  return text;
}

std::string GetEnvironmentValue(const std::string&) { return {}; }

std::string NextSearchPathEntry() {
  // The index stops at the entry count, so further calls stay empty until a restart.
  if (searchPathIndex < 0 || searchPathIndex >= kSearchPathEntries) return {};
  return kSearchPath[searchPathIndex++];
}

void RestartSearchPath() { searchPathIndex = 0; }

bool ReadTextLine(std::istream& file, std::string& line, int& count) {
  line.clear();
  count = 0;
  bool lineStarted = false;
  SkipByteOrderMark(file);
  for (;;) {
    int c = file.get();
    if (c == std::char_traits<char>::eof()) return EndOfStream(file, count, lineStarted);
    if (c == '\n') return true;
    if (c == '\r') {
      // Only an LF directly after the CR is taken with it; any other character stays for the next
      // line.
      if (file.peek() == '\n') file.get();
      return true;
    }
    lineStarted = true;
    // Characters past the maximum are still read but not stored, so the next call starts on a new
    // line and count is the length kept.
    if (count < kMaxTextLine) {
      line += static_cast<char>(c);
      ++count;
    }
  }
}

int GetWindowsVersion() {
  // Linux has no Windows version number; the answer is that of every system
  // newer than the 95 family and version 4.
  return 2000;
}

void ResetUtilities() { searchPathIndex = 0; }

}  // namespace core
