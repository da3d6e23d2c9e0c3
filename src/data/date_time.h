#pragma once
// A calendar date-time as the options file keeps it: a tick count (100-nanosecond intervals since
// midnight of 1 January of year 1) and a kind telling whether the ticks are local time, UTC or
// unspecified. Its binary form is one 64-bit value: the kind in the top two bits, the ticks in the
// low 62. A local date-time is stored as the ticks of the same moment in UTC and turned back into
// the device's local time when it is read.
#include <cstdint>

namespace RPG {

struct DateTime {
  enum class Kind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

  static constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
  static constexpr int64_t kTicksCeiling = 0x4000000000000000LL;
  // The last tick of 31 December 9999.
  static constexpr int64_t kMaxTicks = 3155378975999999999LL;
  static constexpr int64_t kTicksPerSecond = 10000000LL;

  int64_t ticks = 0;
  Kind kind = Kind::Unspecified;

  int64_t ToBinary() const;
  static DateTime FromBinary(int64_t data);

  // The offset of the device's local time from UTC at a moment given in UTC ticks, in ticks.
  static int64_t LocalOffsetAtUtc(int64_t utc_ticks);

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace RPG
