/*
 * Keeps the state and the next launch time of one repeatable piece of work. Start sets the first
 * due time, and each Execute runs the work and then chooses between the period, the retry delay
 * and termination. Nothing here waits or checks whether the time has come; the caller compares
 * next_launch with the clock.
 */
#include "util/scheduled_task.h"

#include <cstdio>

#include "util/clock.h"

namespace Common {

ScheduledTask::ScheduledTask(std::string name, std::function<bool()> function, int delay_seconds,
                             int period_seconds, int seconds_between_retry)
    : name_(std::move(name)),
      function_(std::move(function)),
      delay_seconds_(delay_seconds),
      period_seconds_(period_seconds),
      seconds_between_retry_(seconds_between_retry) {}

DateTimeOffset ScheduledTask::SecondsFromNow(int seconds) {
  return Time::systemClock().now().AddSeconds(seconds);
}

void ScheduledTask::Start() {
  state_ = State::Started;
  next_launch_ = SecondsFromNow(delay_seconds_);
}

void ScheduledTask::Execute() {
  const bool success = function_();
  if (success || seconds_between_retry_ <= 0) {
    state_ = State::Executed;
    // The period counts from the end of the run: with a period of 60 s, work that takes 5 s starts
    // every 65 s at the earliest.
    if (period_seconds_ >= 1)
      next_launch_ = SecondsFromNow(period_seconds_);
    else
      terminated_ = true;
  } else {
    state_ = State::Failed;
    next_launch_ = SecondsFromNow(seconds_between_retry_);
  }
}

const char* ScheduledTask::StateName(State state) {
  switch (state) {
    case State::Idle: return "Idle";
    case State::Started: return "Started";
    case State::Executed: return "Executed";
    case State::Failed: return "Failed";
  }
  return "?";
}

std::string ScheduledTask::ToString() const {
  // Ticks are 100 ns, so 1e7 make a second; an overdue task shows a negative number.
  const double seconds = double(next_launch_.UtcTicks() - Time::systemClock().now().UtcTicks()) / 1e7;
  char due[32];
  std::snprintf(due, sizeof due, "%.3f", seconds);
  return "task " + name_ + ": " + StateName(state_) + ", next run in " + due + " s";
}

}  // namespace Common
