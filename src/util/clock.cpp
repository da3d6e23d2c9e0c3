/*
 * Caches the device time in two clocks and refreshes both together from a call counter. Each Clock
 * guards its offset and cached time with its own mutex, but the counter has none, so Time::Update
 * and Time::Reset must not run concurrently. A changed offset reaches now() only at the next
 * refresh, while Compensate uses it at once.
 */
#include "util/clock.h"

namespace Common {

Clock::Clock(double offset) : offset_(offset) {}

void Clock::Update() {
  DateTimeOffset device = DateTimeOffset::Now();
  std::lock_guard guard(lock_);
  now_ = offset_ == 0 ? device : device.AddSeconds(-offset_);
}

DateTimeOffset Clock::Compensate(const DateTimeOffset& time) const {
  // offset() takes the lock itself; holding it here as well would deadlock, as std::mutex is not
  // recursive.
  double seconds = offset();
  return seconds == 0 ? time : time.AddSeconds(-seconds);
}

DateTimeOffset Clock::now() const {
  std::lock_guard guard(lock_);
  return now_;
}

double Clock::offset() const {
  std::lock_guard guard(lock_);
  return offset_;
}

void Clock::set_offset(double seconds) {
  std::lock_guard guard(lock_);
  offset_ = seconds;
}

void Clock::Reset(double offset) {
  std::lock_guard guard(lock_);
  offset_ = offset;
  now_ = {};
}

namespace {

struct Clocks {
  Clock system;
  Clock network;
  int update_counter = Time::update_period;  // the first Update refreshes at once
};

Clocks& TheClocks() {
  static Clocks clocks;
  return clocks;
}

}  // namespace

Clock& Time::systemClock() { return TheClocks().system; }
Clock& Time::networkClock() { return TheClocks().network; }
double Time::NetworkCompensation() { return networkClock().offset(); }
void Time::SetNetworkCompensation(double seconds) { networkClock().set_offset(seconds); }

void Time::Update() {
  Clocks& clocks = TheClocks();
  // Starting at 20, the first call counts to 21 and refreshes. After the reset to 0, the next 19
  // calls return here and the 20th refreshes.
  if (++clocks.update_counter < update_period) return;
  clocks.system.Update();
  clocks.network.Update();
  clocks.update_counter = 0;
}

void Time::Reset() {
  Clocks& clocks = TheClocks();
  clocks.system.Reset();
  clocks.network.Reset();
  clocks.update_counter = update_period;
}

}  // namespace Common
