#pragma once
// The system clock and the network clock (the device's time corrected by the offset that the
// online services estimate from server replies). The frame loop refreshes them; everything read
// in between sees the same cached time.
#include <mutex>

#include "util/date_time_offset.h"

namespace Common {

class Clock {
 public:
  // `offset` in seconds is subtracted from the device's time; `now` is unset until Update.
  explicit Clock(double offset = 0);

  // Takes the device's current local time, minus the offset.
  void Update();
  // The given time, minus the offset.
  DateTimeOffset Compensate(const DateTimeOffset& time) const;

  // The time of the last Update; safe to read from any thread.
  DateTimeOffset now() const;
  double offset() const;
  void set_offset(double seconds);
  // Back to an unset clock with the given offset.
  void Reset(double offset = 0);

 private:
  mutable std::mutex lock_;
  double offset_;
  DateTimeOffset now_{};
};

// The two process-wide clocks.
class Time {
 public:
  static constexpr int update_period = 20;

  static Clock& systemClock();
  static Clock& networkClock();
  // The network clock's offset in seconds.
  static double NetworkCompensation();
  static void SetNetworkCompensation(double seconds);

  // Called at the start of every frame step: refreshes both clocks on the first call and then
  // on every 20th call.
  static void Update();
  // Back to the state at start-up (offset 0, clocks unset, refresh on the next Update), for tests.
  static void Reset();
};

}  // namespace Common
