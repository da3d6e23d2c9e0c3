#pragma once
// A point in time with the offset of the local time from UTC, as the game stores and shows times.
#include <chrono>
#include <compare>
#include <cstdint>

namespace Common {

struct DateTimeOffset {
  std::chrono::system_clock::time_point utc{};  // the instant
  std::chrono::seconds offset{0};                // local time minus UTC

  // The device's current time with the local offset.
  static DateTimeOffset Now();
  // The instant with the device's local offset at that instant.
  static DateTimeOffset FromUtc(std::chrono::system_clock::time_point instant);

  DateTimeOffset AddSeconds(double seconds) const;
  // 100-nanosecond ticks since 0001-01-01 00:00 of the local date-time, and of the UTC date-time.
  int64_t Ticks() const;
  int64_t UtcTicks() const;
  int64_t ToUnixTimeSeconds() const;

  // Times compare by their instant, whatever their offsets.
  friend bool operator==(const DateTimeOffset& a, const DateTimeOffset& b) { return a.utc == b.utc; }
  friend auto operator<=>(const DateTimeOffset& a, const DateTimeOffset& b) { return a.utc <=> b.utc; }
};

}  // namespace Common
