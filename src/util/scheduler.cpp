/*
 * Keeps tasks sorted by launch time, so that a look at the front one tells whether anything is
 * due. Update counts frames and calls Refresh, which runs at most one task and sorts again,
 * because the run has moved that task's launch time.
 */
#include "util/scheduler.h"

#include <algorithm>

#include "util/clock.h"
#include "util/scheduled_task.h"

namespace Common {

Scheduler::Scheduler(int interval) : interval_(interval) { Time::Update(); }

Scheduler::~Scheduler() = default;

void Scheduler::Update() {
  if (paused_) return;
  // With an interval of 2 the counter goes 1, 2, 3, so each third update refreshes.
  if (++counter_ > interval_) {
    counter_ = 0;
    Refresh();
  }
}

void Scheduler::Refresh() {
  while (!tasks_.empty() && tasks_.front()->terminated()) tasks_.erase(tasks_.begin());
  if (tasks_.empty()) return;

  // Keep the task alive and find it again afterwards: its work may schedule others.
  std::shared_ptr<ScheduledTask> task = tasks_.front();
  if (task->next_launch().UtcTicks() >= Time::systemClock().now().UtcTicks()) return;
  task->Execute();
  // Erased by value, since the work may have moved the task from the front.
  if (task->terminated()) std::erase(tasks_, task);
  if (tasks_.size() >= 2) Sort();
}

void Scheduler::Schedule(std::shared_ptr<ScheduledTask> task) {
  task->Start();
  tasks_.push_back(std::move(task));
  Sort();
}

void Scheduler::Sort() {
  std::stable_sort(tasks_.begin(), tasks_.end(), [](const auto& a, const auto& b) {
    return a->next_launch().UtcTicks() < b->next_launch().UtcTicks();
  });
}

void Scheduler::Request(const std::string& name) {
  auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t->name() == name; });
  if (it == tasks_.end()) return;
  // The copy stays valid if the work schedules a task and the vector reallocates.
  std::shared_ptr<ScheduledTask> task = *it;
  task->Execute();
}

}  // namespace Common
