/*
 * Keeps one mutex-guarded state, holding an optional replacement clock and two format strings, and
 * turns a LocalTime into text by such formats. Both formatters hand Expand a rule that answers for
 * one run of letters at a time, so they share the scanning and differ only in the letters they
 * know. They work purely on their arguments; CurrentLongTimeText fetches the stored format and the
 * time first, each under its own lock. DayNumber is plain calendar arithmetic.
 */
#include "core/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace core {

namespace {

const char* const kStartDateFormat = "m/d/yyyy";
const char* const kStartTimeFormat = "h:mm:ss";

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

struct ClockState {
  std::mutex mutex;
  ClockFunction clock;
  std::string shortDateFormat = kStartDateFormat;
  std::string longTimeFormat = kStartTimeFormat;
};

ClockState& State() {
  // Built on the first call, so code that runs during static initialisation can use it too.
  static ClockState state;
  return state;
}

LocalTime SystemTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  auto sinceEpoch = now.time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         parts.tm_sec,     static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

// Pads with zeros but never cuts: 7 in two digits gives "07", 12 in one digit stays "12".
std::string Number(int value, size_t digits) {
  std::string text = std::to_string(value);
  while (text.size() < digits) text.insert(text.begin(), '0');
  return text;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Walks the format in runs of one letter (ASCII case ignored) and lets `token`
// turn each run into text; an empty answer copies the run unchanged.
template <typename Token>
std::string Expand(const std::string& format, Token token) {
  std::string out;
  for (size_t i = 0; i < format.size();) {
    char letter = Lower(format[i]);
    size_t run = 1;
    while (i + run < format.size() && Lower(format[i + run]) == letter) ++run;
    std::string piece = token(letter, run);
    // The copy comes from the original format, so literal text keeps its case although matching
    // ignores it.
    out += piece.empty() ? format.substr(i, run) : piece;
    i += run;
  }
  return out;
}

}  // namespace

LocalTime Now() {
  ClockFunction clock;
  {
    std::lock_guard lock(State().mutex);
    // Copied here and called after the lock is released: the mutex is not recursive, so a clock
    // that itself used this state would otherwise deadlock.
    clock = State().clock;
  }
  return clock ? clock() : SystemTime();
}

void SetClock(ClockFunction clock) {
  std::lock_guard lock(State().mutex);
  State().clock = std::move(clock);
}

std::string ShortDateFormat() {
  std::lock_guard lock(State().mutex);
  return State().shortDateFormat;
}

void SetShortDateFormat(const std::string& format) {
  std::lock_guard lock(State().mutex);
  State().shortDateFormat = format;
}

std::string LongTimeFormat() {
  std::lock_guard lock(State().mutex);
  return State().longTimeFormat;
}

void SetLongTimeFormat(const std::string& format) {
  std::lock_guard lock(State().mutex);
  State().longTimeFormat = format;
}

std::string FormatDate(const std::string& format, const LocalTime& time) {
  return Expand(format, [&](char letter, size_t run) -> std::string {
    // Three or more d's match no rule below and are copied as they stand.
    if (letter == 'd' && run <= 2) return Number(time.day, run);
    if (letter == 'y') return run <= 2 ? Number(time.year % 100, 2) : Number(time.year, 4);
    if (letter != 'm') return {};
    if (run <= 2) return Number(time.month, run);
    // A month outside 1..12 leaves the name empty, so Expand copies the m's themselves.
    std::string name = (time.month >= 1 && time.month <= 12) ? kMonthNames[time.month - 1] : "";
    return run == 3 ? name.substr(0, 3) : name;
  });
}

std::string FormatTime(const std::string& format, const LocalTime& time) {
  return Expand(format, [&](char letter, size_t run) -> std::string {
    if (run > 2) return {};
    if (letter == 'h') return Number(time.hour, run);
    if (letter == 'n' || letter == 'm') return Number(time.minute, run);
    if (letter == 's') return Number(time.second, run);
    return {};
  });
}

std::string CurrentLongTimeText() { return FormatTime(LongTimeFormat(), Now()); }

int DayNumber(int year, int month, int day) {
  // Days before the month's first day, counted from 1 March of year 0.
  int y = month <= 2 ? year - 1 : year;
  // Rounds down for negative years too: y = -1 gives -400 / 400 = -1, keeping yearOfEra within
  // 0..399.
  int era = (y >= 0 ? y : y - 399) / 400;
  int yearOfEra = y - era * 400;
  // Months count from March = 0, which puts the leap day last. For 1 January of year 1, y is 0 and
  // the month 10: 1532 / 5 = 306, so the result is 306 - 306 + 1 = 1.
  int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  int sinceMarchYear0 = era * 146097 + dayOfEra;
  // 1 January of year 1 lies 306 days after 1 March of year 0.
  return sinceMarchYear0 - 306 + 1;
}

void ResetClock() {
  std::lock_guard lock(State().mutex);
  // Assigned directly, since the setters would lock the mutex already held here.
  State().clock = nullptr;
  State().shortDateFormat = kStartDateFormat;
  State().longTimeFormat = kStartTimeFormat;
}

}  // namespace core
