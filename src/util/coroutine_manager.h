#pragma once
// Work spread over several frame updates, written as C++ coroutines:
//
//   Coroutine intro() {
//     fade_in();
//     co_yield nullptr;        // wait for the next update
//     co_yield wait(30);       // run another coroutine, one step per update, until it ends
//     show_title();            // resumes in the update in which wait(30) ended
//   }
//   CoroutineManager::Add(intro());
//
// CoroutineManager advances every running coroutine once per update, from the frame loop.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

class Coroutine {
 public:
  struct promise_type {
    std::unique_ptr<Coroutine> current;  // the nested coroutine yielded last, if any
    std::exception_ptr failure;

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) {
      current.reset();
      return {};
    }
    std::suspend_always yield_value(Coroutine nested) {
      current = std::make_unique<Coroutine>(std::move(nested));
      return {};
    }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };

  Coroutine(Coroutine&& other) noexcept;
  Coroutine& operator=(Coroutine&& other) noexcept;
  ~Coroutine();

  // Runs the body to its next yield; false once it has ended. An exception of the body propagates.
  bool MoveNext();
  // The coroutine yielded last, when the last yield was one; otherwise null.
  Coroutine* Current() const;

 private:
  explicit Coroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

class CoroutineManager {
 public:
  static void Add(Coroutine coroutine);
  // Advances each running coroutine once: one waiting on a nested coroutine advances that one and
  // continues itself in the same update when it has ended. Finished coroutines are dropped.
  static void Update();
  // Drops the finished coroutines from the running list.
  static void CleanUp();
  static size_t Count();
  // Drops every coroutine, for a fresh start.
  static void Clear();
};
