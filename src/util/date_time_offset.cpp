/*
 * Builds times from the system clock plus the local UTC offset and converts them to tick and Unix
 * counts. The instant is always kept in UTC; the offset only matters in Ticks.
 */
#include "util/date_time_offset.h"

#include <cmath>
#include <ctime>

namespace Common {
namespace {

using Ticks100ns = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01

std::chrono::seconds LocalOffsetAt(std::chrono::system_clock::time_point instant) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff includes daylight saving, so the result depends on the instant asked about.
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

DateTimeOffset DateTimeOffset::Now() { return FromUtc(std::chrono::system_clock::now()); }

DateTimeOffset DateTimeOffset::FromUtc(std::chrono::system_clock::time_point instant) {
  return {instant, LocalOffsetAt(instant)};
}

DateTimeOffset DateTimeOffset::AddSeconds(double seconds) const {
  auto delta = std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  // The offset is carried over, not looked up again, even if the new instant lies across a
  // daylight saving change.
  return {utc + delta, offset};
}

int64_t DateTimeOffset::UtcTicks() const {
  // floor keeps instants before 1970 in order: half a tick before the epoch becomes -1, where
  // truncation would give 0.
  return kUnixEpochTicks + std::chrono::floor<Ticks100ns>(utc.time_since_epoch()).count();
}

int64_t DateTimeOffset::Ticks() const { return UtcTicks() + std::chrono::duration_cast<Ticks100ns>(offset).count(); }

int64_t DateTimeOffset::ToUnixTimeSeconds() const {
  return std::chrono::floor<std::chrono::seconds>(utc.time_since_epoch()).count();
}

}  // namespace Common
