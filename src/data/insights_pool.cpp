/*
 * A first-in, first-out queue of exception reports, with one mutex guarding every access.
 */
#include "data/insights_pool.h"

std::mutex InsightsPool::lock_;
std::deque<InsightsPool_InsightsMessage> InsightsPool::queue_;

void InsightsPool::AddMessage(std::exception_ptr exception) {
  // The message is built before locking, which keeps the lock short.
  InsightsPool_InsightsMessage message;
  message.set_Exception(std::move(exception));
  std::lock_guard guard(lock_);
  queue_.push_back(std::move(message));
}

std::optional<InsightsPool_InsightsMessage> InsightsPool::GetMessage() {
  std::lock_guard guard(lock_);
  // Test and removal share one lock, so another thread cannot empty the queue between them.
  if (queue_.empty()) return std::nullopt;
  InsightsPool_InsightsMessage message = std::move(queue_.front());
  queue_.pop_front();
  return message;
}

void InsightsPool::Reset() {
  std::lock_guard guard(lock_);
  queue_.clear();
}
