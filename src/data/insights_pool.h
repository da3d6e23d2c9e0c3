#pragma once
// Exception reports queued from any thread for the crash reporter; the frame loop drains them.
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class InsightsPool_InsightsMessage {
 public:
  const std::map<std::string, std::string>& get_Parameters() const { return parameters_; }
  void set_Parameters(std::map<std::string, std::string> parameters) { parameters_ = std::move(parameters); }
  std::exception_ptr get_Exception() const { return exception_; }
  void set_Exception(std::exception_ptr exception) { exception_ = std::move(exception); }

 private:
  std::map<std::string, std::string> parameters_;
  std::exception_ptr exception_;
};

class InsightsPool {
 public:
  // Queues a report of the exception with no parameters.
  static void AddMessage(std::exception_ptr exception);
  // The oldest report, taken off the queue; none when the queue is empty.
  static std::optional<InsightsPool_InsightsMessage> GetMessage();
  // Drops every queued report (tests).
  static void Reset();

 private:
  static std::mutex lock_;
  static std::deque<InsightsPool_InsightsMessage> queue_;
};
