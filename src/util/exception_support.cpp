/*
 * Routes the exceptions of failed tasks to one replaceable handler. HandleExceptions attaches a
 * continuation that passes each inner exception on through ReportAndExit, which returns normally
 * afterwards. With no handler installed, reports are dropped.
 */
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

namespace {
ExceptionSupport::ReportHandler CurrentHandler() {
  // Returns a copy so that the handler runs without the lock and may itself call
  // set_report_handler.
  std::lock_guard guard(handler_lock);
  return report_handler;
}
}  // namespace

void ExceptionSupport::Report(std::exception_ptr error) {
  if (ReportHandler handler = CurrentHandler()) handler(std::move(error));
}

void ExceptionSupport::ReportAndExit(const AggregateException& failure) {
  ReportHandler handler = CurrentHandler();
  if (!handler) return;
  for (const auto& inner : failure.InnerExceptions()) handler(inner);
}

}  // namespace Common
