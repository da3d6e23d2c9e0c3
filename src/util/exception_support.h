#pragma once
// Makes sure a failed background task is seen: its exceptions go to the one process-wide report
// handler, when the application has installed one, and count as handled.
#include <exception>
#include <functional>

namespace Common {

class AggregateException;
class Task;

class ExceptionSupport {
 public:
  using ReportHandler = std::function<void(std::exception_ptr)>;

  // Installs the handler (an empty one removes it). It may be called from any thread.
  static void set_report_handler(ReportHandler handler);
  // To be called right after the task starts.
  static void HandleExceptions(Task& task);
  // Hands one exception that ended a thread's work to the handler.
  static void Report(std::exception_ptr error);
  // Hands each exception directly inside the failure to the handler, in order.
  static void ReportAndExit(const AggregateException& failure);
};

}  // namespace Common
