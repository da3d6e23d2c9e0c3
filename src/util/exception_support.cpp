#include "util/exception_support.h"

#include <mutex>

#include "util/task_support.h"

namespace Common {

namespace {
std::mutex handler_lock;
ExceptionSupport::ReportHandler report_handler;
}  // namespace

void ExceptionSupport::set_report_handler(ReportHandler handler) {
  std::lock_guard guard(handler_lock);
  report_handler = std::move(handler);
}

void ExceptionSupport::HandleExceptions(Task& task) {
  task.ContinueWhenFaulted([](const AggregateException& failure) { ReportAndExit(failure); });
}

void ExceptionSupport::ReportAndExit(const AggregateException& failure) {
  ReportHandler handler;
  {
    std::lock_guard guard(handler_lock);
    handler = report_handler;
  }
  if (!handler) return;
  for (const auto& inner : failure.InnerExceptions()) handler(inner);
}

}  // namespace Common
