#pragma once
// Background work on a thread of its own, with the outcome kept for whoever looks at it later, and
// the blocking pause that such work takes between attempts.
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace Common {

// The failure of a task: every exception it ended with, in order. An aggregate held inside another
// stays as it is.
class AggregateException : public std::exception {
 public:
  explicit AggregateException(std::vector<std::exception_ptr> inner) : inner_(std::move(inner)) {}
  const std::vector<std::exception_ptr>& InnerExceptions() const { return inner_; }
  const char* what() const noexcept override { return "one or more errors occurred"; }

 private:
  std::vector<std::exception_ptr> inner_;
};

// Thrown by a task's work to end the task as cancelled rather than failed.
class TaskCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "the task was cancelled"; }
};

// Runs its work on a new thread. The work fails with the exception it throws, or with the inner
// exceptions of an AggregateException it throws. The thread is joined when the task object goes.
class Task {
 public:
  enum class Status { Running, RanToCompletion, Canceled, Faulted };
  using FaultContinuation = std::function<void(const AggregateException&)>;

  static Task Run(std::function<void()> work);

  Status status() const;
  // The failure of a faulted task, otherwise null.
  std::shared_ptr<const AggregateException> Exception() const;
  // Runs the continuation only if the task fails: on the thread that completes it, or at once on
  // the caller's thread when it has already failed. An exception thrown by the continuation ends it
  // and goes no further.
  void ContinueWhenFaulted(FaultContinuation continuation);
  // Blocks until the work and the continuations it triggered have run. Called by the owner only.
  void Wait();

 private:
  struct State;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
  std::jthread thread_;
};

class TaskSupport {
 public:
  // Blocks the calling thread for that many milliseconds.
  static void Sleep(int milliseconds);
};

}  // namespace Common
