/*
 * Runs work on its own thread and records the outcome in a state shared by that thread and the
 * task object. One lock orders finishing against registering. A continuation is thus either queued
 * before the end and run by the finishing thread, or comes later and runs on its caller's thread.
 */
#include "util/task_support.h"

#include <chrono>
#include <mutex>

namespace Common {

struct Task::State {
  mutable std::mutex lock;
  Status status = Status::Running;
  std::shared_ptr<const AggregateException> failure;
  std::vector<FaultContinuation> continuations;

  static void run_one(const FaultContinuation& continuation, const AggregateException& failure) {
    try {
      continuation(failure);
    } catch (...) {
      // A failing continuation has nobody left to report to.
    }
  }

  void finish(Status end, std::vector<std::exception_ptr> errors) {
    std::vector<FaultContinuation> pending;
    {
      std::lock_guard guard(lock);
      status = end;
      if (end == Status::Faulted) failure = std::make_shared<AggregateException>(std::move(errors));
      // Taken out under the lock but run after its release, so a continuation can query this task
      // without deadlocking.
      pending.swap(continuations);
    }
    if (end != Status::Faulted) return;
    for (const auto& continuation : pending) run_one(continuation, *failure);
  }
};

Task Task::Run(std::function<void()> work) {
  Task task(std::make_shared<State>());
  // Captures the state, not the task, which can therefore be moved while the work runs.
  task.thread_ = std::jthread([state = task.state_, work = std::move(work)] {
    try {
      work();
      state->finish(Status::RanToCompletion, {});
    } catch (const TaskCanceled&) {
      state->finish(Status::Canceled, {});
    } catch (const AggregateException& failure) {
      // Passes on the inner exceptions, so a thrown aggregate of two errors gives a failure
      // holding two, not one nested aggregate.
      state->finish(Status::Faulted, failure.InnerExceptions());
    } catch (...) {
      state->finish(Status::Faulted, {std::current_exception()});
    }
  });
  return task;
}

Task::Status Task::status() const {
  std::lock_guard guard(state_->lock);
  return state_->status;
}

std::shared_ptr<const AggregateException> Task::Exception() const {
  std::lock_guard guard(state_->lock);
  return state_->failure;
}

void Task::ContinueWhenFaulted(FaultContinuation continuation) {
  std::shared_ptr<const AggregateException> failure;
  {
    std::lock_guard guard(state_->lock);
    if (state_->status == Status::Running) {
      state_->continuations.push_back(std::move(continuation));
      return;
    }
    failure = state_->failure;
  }
  if (failure) State::run_one(continuation, *failure);
}

void Task::Wait() {
  // After a first join the thread is no longer joinable, so a repeated call returns at once.
  if (thread_.joinable()) thread_.join();
}

void TaskSupport::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace Common
