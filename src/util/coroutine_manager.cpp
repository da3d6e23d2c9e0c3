/*
 * Owns coroutine frames and steps them from one process-wide list. Update steps each entry, notes
 * those that ended, and leaves their removal to CleanUp, so the list does not shrink during the
 * loop. The list has no lock, so calls to the manager must not overlap between threads.
 */
#include "util/coroutine_manager.h"

#include <algorithm>
#include <utility>

Coroutine::Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // The source is left with a null handle, so exactly one object destroys the frame.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Coroutine::~Coroutine() {
  if (handle_) handle_.destroy();
}

bool Coroutine::MoveNext() {
  if (!handle_ || handle_.done()) return false;
  handle_.resume();
  // The promise stored what the body threw. Taking it out before rethrowing means it is raised
  // once; a later call finds the coroutine done and returns false.
  if (auto failure = std::exchange(handle_.promise().failure, nullptr)) std::rethrow_exception(failure);
  return !handle_.done();
}

Coroutine* Coroutine::Current() const { return handle_ ? handle_.promise().current.get() : nullptr; }

namespace {

struct Coroutines {
  std::vector<std::unique_ptr<Coroutine>> running;
  std::vector<Coroutine*> finished;
};

Coroutines& coroutines() {
  static Coroutines all;
  return all;
}

// One step of a coroutine; false once it has ended.
bool Step(Coroutine& coroutine) {
  // While the nested coroutine is still going, its step is the whole step. Once it ends, control
  // falls through and the outer body resumes in the same update.
  if (Coroutine* nested = coroutine.Current(); nested && nested->MoveNext()) return true;
  return coroutine.MoveNext();
}

}  // namespace

void CoroutineManager::Add(Coroutine coroutine) {
  coroutines().running.push_back(std::make_unique<Coroutine>(std::move(coroutine)));
}

void CoroutineManager::Update() {
  Coroutines& all = coroutines();
  // Only those running when the update began take a step.
  for (size_t i = 0, count = all.running.size(); i < count; ++i) {
    // A body may call Add and make the vector reallocate; this reference stays valid because the
    // coroutine lives behind a unique_ptr.
    Coroutine& coroutine = *all.running[i];
    if (!Step(coroutine)) all.finished.push_back(&coroutine);
  }
  CleanUp();
}

void CoroutineManager::CleanUp() {
  Coroutines& all = coroutines();
  std::erase_if(all.running, [&](const std::unique_ptr<Coroutine>& c) {
    return std::find(all.finished.begin(), all.finished.end(), c.get()) != all.finished.end();
  });
  all.finished.clear();
}

size_t CoroutineManager::Count() { return coroutines().running.size(); }

void CoroutineManager::Clear() {
  coroutines().running.clear();
  coroutines().finished.clear();
}
