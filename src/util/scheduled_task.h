#pragma once
// A named piece of work that a Scheduler runs after a first delay and then once per period, waiting
// a retry delay after a failed run. Times are those of the system clock.
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "util/date_time_offset.h"

namespace Common {

class ScheduledTask {
 public:
  enum class State : int32_t { Idle = 0, Started = 1, Executed = 2, Failed = 3 };

  // The work returns true on success. A period of 0 or less runs it once; a retry delay of 0 or
  // less counts a failure as a completed run.
  ScheduledTask(std::string name, std::function<bool()> function, int delay_seconds, int period_seconds,
                int seconds_between_retry = 0);
  // Work without a result always succeeds.
  template <typename Action>
    requires std::is_void_v<std::invoke_result_t<Action&>>
  ScheduledTask(std::string name, Action action, int delay_seconds, int period_seconds)
      : ScheduledTask(
            std::move(name), [action = std::move(action)]() mutable { return action(), true; }, delay_seconds,
            period_seconds) {}

  // Scheduled: due `delay_seconds` from now.
  void Start();
  // Runs the work once, now. An exception of the work leaves the state and the time as they were.
  void Execute();
  std::string ToString() const;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  State state() const { return state_; }
  void set_state(State state) { state_ = state; }
  int delay_seconds() const { return delay_seconds_; }
  void set_delay_seconds(int seconds) { delay_seconds_ = seconds; }
  int period_seconds() const { return period_seconds_; }
  void set_period_seconds(int seconds) { period_seconds_ = seconds; }
  int seconds_between_retry() const { return seconds_between_retry_; }
  void set_seconds_between_retry(int seconds) { seconds_between_retry_ = seconds; }
  // Unset (the start of the clock's epoch) until the task is started.
  const DateTimeOffset& next_launch() const { return next_launch_; }
  void set_next_launch(const DateTimeOffset& time) { next_launch_ = time; }
  // Completed with no period: the scheduler drops it.
  bool terminated() const { return terminated_; }

  static const char* StateName(State state);

 private:
  static DateTimeOffset SecondsFromNow(int seconds);

  std::string name_;
  std::function<bool()> function_;
  State state_ = State::Idle;
  int delay_seconds_;
  int period_seconds_;
  int seconds_between_retry_;
  DateTimeOffset next_launch_{};
  bool terminated_ = false;
};

}  // namespace Common
