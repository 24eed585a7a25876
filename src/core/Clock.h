#pragma once
// The one clock that every date and time text reads, and the program-wide
// short date and long time formats. Tests fix the clock with SetClock.
#include <functional>
#include <string>

namespace core {

struct LocalTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

using ClockFunction = std::function<LocalTime()>;

// The current local date and time from the installed clock.
LocalTime Now();
// Installs a clock; an empty function goes back to the system clock.
void SetClock(ClockFunction clock);

// The program-wide formats. Date: d, dd, m, mm, mmm, mmmm, yy, yyyy; time: h,
// hh, n, nn (or m, mm), s, ss; any other character is copied.
std::string ShortDateFormat();
void SetShortDateFormat(const std::string& format);
std::string LongTimeFormat();
void SetLongTimeFormat(const std::string& format);

std::string FormatDate(const std::string& format, const LocalTime& time);
std::string FormatTime(const std::string& format, const LocalTime& time);
// The current time of day in the long time format (the debug log's stamp).
std::string CurrentLongTimeText();

// Days since 1 January of year 1, that day counting as 1.
int DayNumber(int year, int month, int day);

// System clock, start-up formats ("m/d/yyyy", "h:mm:ss").
void ResetClock();

}  // namespace core
