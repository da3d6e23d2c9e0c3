#pragma once
// Dates as the save screens and the log scene show them: the date-time ticks of a save header
// split into calendar fields, and the short date, short time and long time texts of the game's
// fixed culture. No time-zone conversion is made anywhere.
#include <cstdint>
#include <optional>
#include <string>

namespace file_dates {

struct CivilTime {
  int32_t year = 1;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// 100-ns ticks since 1 January 0001 (negative ticks count as 0).
CivilTime FromTicks(int64_t ticks);
// "YYYY-MM-DD HH:MM"; none when the text is not such a date or names no real moment.
std::optional<CivilTime> Parse(const std::string& text);

// The date in the language's pattern (MM/dd/yyyy without one).
std::string ShortDate(const CivilTime& time);
// The same for a moment given in Unix seconds, in UTC.
std::string ShortDateOfUnix(int64_t seconds);
// HH:mm.
std::string ShortTime(const CivilTime& time);
// HH:mm:ss.
std::string LongTime(const CivilTime& time);

}  // namespace file_dates
