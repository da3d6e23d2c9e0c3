#include "data/date_time.h"

#include <ctime>

namespace RPG {

namespace {

// Ticks from 1 January of year 1 to the Unix epoch.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

// The ticks of the moment in UTC, for a local date-time: the offset is the one in force at that
// moment, found by looking it up once at the local ticks read as UTC and once more at the result.
int64_t LocalToUtcTicks(int64_t local_ticks) {
  int64_t utc = local_ticks - DateTime::LocalOffsetAtUtc(local_ticks);
  return local_ticks - DateTime::LocalOffsetAtUtc(utc);
}

}  // namespace

int64_t DateTime::LocalOffsetAtUtc(int64_t utc_ticks) {
  std::time_t seconds = static_cast<std::time_t>((utc_ticks - kUnixEpochTicks) / kTicksPerSecond);
  std::tm local{};
  if (::localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

int64_t DateTime::ToBinary() const {
  if (kind != Kind::Local) return static_cast<int64_t>(static_cast<uint64_t>(kind) << 62 | static_cast<uint64_t>(ticks & kTicksMask));
  int64_t utc = LocalToUtcTicks(ticks);
  if (utc < 0) utc += kTicksCeiling;
  return static_cast<int64_t>(static_cast<uint64_t>(Kind::Local) << 62 | static_cast<uint64_t>(utc & kTicksMask));
}

DateTime DateTime::FromBinary(int64_t data) {
  const auto bits = static_cast<uint64_t>(data);
  const uint64_t kind_bits = bits >> 62;
  int64_t ticks = data & kTicksMask;
  if (kind_bits < 2) return {ticks, static_cast<Kind>(kind_bits)};
  // Both upper kind values are local time (the fourth marks an ambiguous daylight-saving hour).
  // The stored ticks are UTC; a moment just after year 1 in UTC may wrap below zero locally.
  if (ticks > kMaxTicks) ticks -= kTicksCeiling;
  int64_t local = ticks + LocalOffsetAtUtc(ticks);
  if (local < 0) local = 0;
  if (local > kMaxTicks) local = kMaxTicks;
  return {local, Kind::Local};
}

}  // namespace RPG
