/*
 * Converts between moments in time and the texts shown for them, with CivilTime as the common
 * form. FromTicks and Parse fill its fields, and the formatting functions read them without
 * checking their ranges. The only outside setting is Vocab::date_pattern, read on each ShortDate
 * call.
 */
#include "ui/scene_file_dates.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "app/vocab.h"
#include "data/date_time.h"

namespace file_dates {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;
// Seconds from 1 January 0001 to 1 January 1970.
constexpr int64_t kUnixEpochSeconds = 62'135'596'800;
constexpr const char* kDefaultDatePattern = "MM/dd/yyyy";

// Output longer than 63 characters is cut to fit the buffer. The format attribute lets the
// compiler check the arguments against the pattern.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* pattern, ...) {
  char text[64];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

}  // namespace

CivilTime FromTicks(int64_t ticks) {
  const int64_t seconds = ticks > 0 ? ticks / RPG::DateTime::kTicksPerSecond : 0;
  const std::chrono::year_month_day first{std::chrono::year{1}, std::chrono::January, std::chrono::day{1}};
  // Whole days are added to 1 January 0001 and the calendar does the rest: 62,135,596,800 seconds
  // are 719,162 days, which gives 1 January 1970. Fractions of a second were dropped by the
  // division above.
  const std::chrono::sys_days day = std::chrono::sys_days(first) + std::chrono::days(seconds / kSecondsPerDay);
  const std::chrono::year_month_day date(day);
  const int64_t rest = seconds % kSecondsPerDay;
  CivilTime time;
  time.year = static_cast<int32_t>(date.year());
  time.month = static_cast<int32_t>(static_cast<unsigned>(date.month()));
  time.day = static_cast<int32_t>(static_cast<unsigned>(date.day()));
  time.hour = static_cast<int32_t>(rest / 3600);
  // For a rest of 3661 seconds, 3661 / 60 is 61 and 61 % 60 is 1, so the time reads 01:01:01.
  time.minute = static_cast<int32_t>(rest / 60 % 60);
  time.second = static_cast<int32_t>(rest % 60);
  return time;
}

std::optional<CivilTime> Parse(const std::string& text) {
  CivilTime time;
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%n", &time.year, &time.month, &time.day, &time.hour,
                  &time.minute, &consumed) != 5) {
    return std::nullopt;
  }
  // %n stores how much was read, so text after the minutes is refused.
  if (static_cast<size_t>(consumed) != text.size()) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{time.year}, std::chrono::month{unsigned(time.month)},
                                         std::chrono::day{unsigned(time.day)}};
  // The scan checks only the shape: "2024-02-30 10:00" gets this far and fails on date.ok().
  if (!date.ok() || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59) return std::nullopt;
  return time;
}

std::string ShortDate(const CivilTime& time) {
  std::string pattern = Vocab::date_pattern.empty() ? kDefaultDatePattern : Vocab::date_pattern;
  const std::pair<const char*, std::string> fields[] = {{"yyyy", Format("%04d", time.year)},
                                                        {"MM", Format("%02d", time.month)},
                                                        {"dd", Format("%02d", time.day)}};
  std::string text;
  // Each pass replaces a token or copies one character, so separators survive: "dd.MM.yyyy" gives
  // "05.03.2024" for 5 March 2024. Tokens are case-sensitive, and a lone "d" or "M" is copied as
  // it is.
  for (size_t at = 0; at < pattern.size();) {
    bool matched = false;
    for (const auto& [token, value] : fields) {
      if (pattern.compare(at, std::char_traits<char>::length(token), token) == 0) {
        text += value;
        at += std::char_traits<char>::length(token);
        matched = true;
        break;
      }
    }
    if (!matched) text += pattern[at++];
  }
  return text;
}

std::string ShortDateOfUnix(int64_t seconds) {
  // Moves the start of the count from 1970 to year 1, so 0 gives 01/01/1970 in the default
  // pattern.
  return ShortDate(FromTicks((seconds + kUnixEpochSeconds) * RPG::DateTime::kTicksPerSecond));
}

std::string ShortTime(const CivilTime& time) { return Format("%02d:%02d", time.hour, time.minute); }

std::string LongTime(const CivilTime& time) { return Format("%02d:%02d:%02d", time.hour, time.minute, time.second); }

}  // namespace file_dates
