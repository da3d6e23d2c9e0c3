#pragma once
// Runs named tasks from the frame loop: it looks at its tasks once every interval + 1 updates and
// then runs the earliest one that is due, at most one per look.
#include <memory>
#include <string>
#include <vector>

namespace Common {

class ScheduledTask;

class Scheduler {
 public:
  // Paused until Start.
  explicit Scheduler(int interval);
  virtual ~Scheduler();

  void Pause() { paused_ = true; }
  void Start() { paused_ = false; }
  bool paused() const { return paused_; }
  void set_paused(bool paused) { paused_ = paused; }

  // Once per frame update.
  void Update();
  // Runs the earliest task when it is due. Subclasses add their own condition and call this.
  virtual void Refresh();
  // Starts the task and keeps it with the others, earliest first.
  void Schedule(std::shared_ptr<ScheduledTask> task);
  void Sort();
  // Runs the first task of that name at once, due or not.
  void Request(const std::string& name);

  const std::vector<std::shared_ptr<ScheduledTask>>& tasks() const { return tasks_; }

 private:
  std::vector<std::shared_ptr<ScheduledTask>> tasks_;
  int counter_ = 0;
  int interval_;
  bool paused_ = true;
};

}  // namespace Common
