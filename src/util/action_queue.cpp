/*
 * Hands actions from the filling threads to the draining one through a locked deque.
 */
#include "util/action_queue.h"

namespace Common {

void ActionQueue::Enqueue(std::function<void()> action) {
  std::lock_guard<std::mutex> guard(lock_);
  actions_.push_back(std::move(action));
}

void ActionQueue::Drain() {
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (actions_.empty()) return;
      action = std::move(actions_.front());
      actions_.pop_front();
    }
    // Runs after the guard's scope, as an action that enqueues would otherwise deadlock.
    action();
  }
}

void ActionQueue::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  actions_.clear();
}

}  // namespace Common
