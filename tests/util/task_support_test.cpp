/*
 * Runs tasks that succeed, cancel or fail, and checks which status they end in and what
 * ExceptionSupport passes to the report handler. The fixture's handler turns each exception it
 * gets into a line of text in reports_, under a lock, and the tests read those lines back through
 * reports() once the task has been waited for. The handler is set by a static call and outlives
 * the object that set it, so it has to be cleared before whatever it captured is gone.
 */
#include "util/task_support.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/exception_support.h"

using Common::AggregateException;
using Common::ExceptionSupport;
using Common::Task;

namespace {

// Collects what the report handler receives, from whichever thread calls it.
class ExceptionSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ExceptionSupport::set_report_handler([this](std::exception_ptr e) {
      std::lock_guard guard(lock_);
      try {
        // An exception_ptr can be told apart by type only by throwing it again. The aggregate
        // clause stands first, so that a nested aggregate leaves its count and not its what()
        // text.
        std::rethrow_exception(e);
      } catch (const AggregateException& nested) {
        reports_.push_back("aggregate of " + std::to_string(nested.InnerExceptions().size()));
      } catch (const std::exception& error) {
        reports_.push_back(error.what());
      }
    });
  }
  void TearDown() override { ExceptionSupport::set_report_handler({}); }

  std::vector<std::string> reports() {
    std::lock_guard guard(lock_);
    return reports_;
  }

  std::mutex lock_;
  std::vector<std::string> reports_;
};

}  // namespace

TEST_F(ExceptionSupportTest, SuccessfulAndCancelledTasksReportNothing) {
  Task ok = Task::Run([] {});
  ExceptionSupport::HandleExceptions(ok);
  // TaskCanceled must end the task as Canceled rather than Faulted, and so give the handler
  // nothing to report.
  Task cancelled = Task::Run([] { throw Common::TaskCanceled(); });
  ExceptionSupport::HandleExceptions(cancelled);
  ok.Wait();
  cancelled.Wait();
  EXPECT_EQ(ok.status(), Task::Status::RanToCompletion);
  EXPECT_EQ(cancelled.status(), Task::Status::Canceled);
  EXPECT_TRUE(reports().empty());
}

TEST_F(ExceptionSupportTest, EachInnerExceptionIsReportedInOrderWithoutFlattening) {
  Task task = Task::Run([] {
    throw AggregateException({std::make_exception_ptr(std::runtime_error("first")),
                              std::make_exception_ptr(AggregateException(
                                  {std::make_exception_ptr(std::logic_error("a")),
                                   std::make_exception_ptr(std::logic_error("b"))})),
                              std::make_exception_ptr(std::runtime_error("last"))});
  });
  ExceptionSupport::HandleExceptions(task);
  task.Wait();
  EXPECT_EQ(task.status(), Task::Status::Faulted);
  EXPECT_EQ(reports(), (std::vector<std::string>{"first", "aggregate of 2", "last"}));
}

TEST_F(ExceptionSupportTest, AHandlerAttachedAfterTheFailureStillReports) {
  Task task = Task::Run([] { throw std::runtime_error("late"); });
  // The task has already failed when HandleExceptions is called. No second Wait follows, so the
  // report must be there when that call returns.
  task.Wait();
  ExceptionSupport::HandleExceptions(task);
  EXPECT_EQ(reports(), (std::vector<std::string>{"late"}));
}

TEST(ExceptionSupport, FailuresWithoutAHandlerOrWithAFailingOneEndQuietly) {
  Task unreported = Task::Run([] { throw std::runtime_error("nobody listens"); });
  ExceptionSupport::HandleExceptions(unreported);
  unreported.Wait();
  EXPECT_EQ(unreported.status(), Task::Status::Faulted);

  int calls = 0;
  ExceptionSupport::set_report_handler([&](std::exception_ptr) {
    ++calls;
    throw std::runtime_error("the handler fails");
  });
  Task task = Task::Run([] {
    throw AggregateException({std::make_exception_ptr(std::runtime_error("1")),
                              std::make_exception_ptr(std::runtime_error("2"))});
  });
  ExceptionSupport::HandleExceptions(task);
  task.Wait();
  EXPECT_EQ(calls, 1);  // the handler's own failure ends the report
  // The handler refers to the local variable calls, so it must go before the test returns.
  ExceptionSupport::set_report_handler({});
}
