#pragma once
// A queue of actions that any thread may fill and one thread drains; every enqueue and dequeue
// holds the queue's lock, and no action runs under it.
#include <deque>
#include <functional>
#include <mutex>

namespace Common {

class ActionQueue {
 public:
  void Enqueue(std::function<void()> action);
  // Runs the actions oldest first, those queued meanwhile included. An action's exception
  // propagates and leaves the rest queued.
  void Drain();
  void Clear();

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> actions_;
};

}  // namespace Common
