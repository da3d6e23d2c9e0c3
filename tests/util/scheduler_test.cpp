#include "util/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "util/clock.h"
#include "util/scheduled_task.h"

using Common::ScheduledTask;
using Common::Scheduler;
using State = ScheduledTask::State;

namespace {

// Moves the system clock forward by whole seconds, as if that much time had passed.
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { Common::Time::Reset(); }
  void TearDown() override { Common::Time::Reset(); }

  void advance(double seconds) {
    ahead_ += seconds;
    Common::Time::systemClock().set_offset(-ahead_);
    Common::Time::systemClock().Update();
  }

  // A task whose work succeeds or fails as `results` says, one entry per run.
  std::shared_ptr<ScheduledTask> task(const char* name, int delay, int period, int retry,
                                      std::vector<bool> results = {}) {
    auto runs = std::make_shared<int>(0);
    runs_.push_back(runs);
    return std::make_shared<ScheduledTask>(
        name,
        [runs, results] {
          const size_t run = size_t((*runs)++);
          return run < results.size() ? bool(results[run]) : true;
        },
        delay, period, retry);
  }
  int runs(size_t task_index) const { return *runs_[task_index]; }

  double ahead_ = 0;
  std::vector<std::shared_ptr<int>> runs_;
};

struct CountingScheduler : Scheduler {
  using Scheduler::Scheduler;
  void Refresh() override {
    refreshed_at.push_back(updates);
    Scheduler::Refresh();
  }
  int updates = 0;
  std::vector<int> refreshed_at;
};

}  // namespace

TEST_F(SchedulerTest, RefreshesOnEveryIntervalPlusOneUpdatesOnlyWhileStarted) {
  CountingScheduler scheduler(60);
  for (int i = 0; i < 100; ++i) scheduler.Update();  // paused: nothing counts
  scheduler.Start();
  for (scheduler.updates = 1; scheduler.updates <= 130; ++scheduler.updates) scheduler.Update();
  EXPECT_EQ(scheduler.refreshed_at, (std::vector<int>{61, 122}));
}

TEST_F(SchedulerTest, AFailedRunIsRetriedAfterItsDelayThenRunsEveryPeriod) {
  Scheduler scheduler(60);
  auto t = task("sync", 120, 120, 3, {false, true});
  scheduler.Schedule(t);
  EXPECT_EQ(t->state(), State::Started);

  const std::pair<double, int> steps[] = {
      {119, 0},  // not due yet
      {2, 1},    // first run fails
      {2, 1},    // retry delay not over
      {2, 2},    // retried, succeeds
      {119, 2},  // period not over
      {2, 3},
  };
  for (auto [seconds, expected_runs] : steps) {
    advance(seconds);
    scheduler.Refresh();
    EXPECT_EQ(runs(0), expected_runs) << "after " << ahead_ << " s";
  }
  EXPECT_EQ(t->state(), State::Executed);
}

TEST_F(SchedulerTest, AFailureWithoutRetryCountsAsARun) {
  Scheduler scheduler(60);
  auto periodic = task("periodic", 1, 10, 0, {false, false});
  auto once = task("once", 1, 0, 0, {false});
  scheduler.Schedule(periodic);
  scheduler.Schedule(once);
  advance(2);
  scheduler.Refresh();
  scheduler.Refresh();  // one task per refresh: the second runs now
  EXPECT_EQ(periodic->state(), State::Executed);
  EXPECT_EQ(once->state(), State::Executed);
  EXPECT_TRUE(once->terminated());
  EXPECT_FALSE(periodic->terminated());
  ASSERT_EQ(scheduler.tasks().size(), 1u);  // the finished one went with its run
  advance(11);
  scheduler.Refresh();
  EXPECT_EQ(runs(0), 2);
}

TEST_F(SchedulerTest, RequestRunsATaskAtOnceAndItsTimeStartsAgainFromNow) {
  Scheduler scheduler(60);
  auto later = task("later", 100, 50, 0);
  auto once = task("once", 200, 0, 0);
  scheduler.Schedule(later);
  scheduler.Schedule(once);
  scheduler.Request("unknown");
  scheduler.Request("later");
  EXPECT_EQ(runs(0), 1);
  advance(49);
  scheduler.Refresh();
  EXPECT_EQ(runs(0), 1);
  advance(2);
  scheduler.Refresh();
  EXPECT_EQ(runs(0), 2);

  // A task that finishes through a request stays until it reaches the front, and runs no more.
  scheduler.Request("once");
  EXPECT_TRUE(once->terminated());
  advance(150);  // both due, "later" first
  scheduler.Refresh();
  EXPECT_EQ(runs(0), 3);
  EXPECT_EQ(scheduler.tasks().size(), 2u);
  scheduler.Refresh();
  EXPECT_EQ(scheduler.tasks().size(), 1u);
  EXPECT_EQ(runs(1), 1);
}

TEST_F(SchedulerTest, AFailingWorkPropagatesAndLeavesTheTaskAsItWas) {
  Scheduler scheduler(60);
  auto t = std::make_shared<ScheduledTask>("boom", [] () -> bool { throw std::runtime_error("boom"); }, 0, 5);
  scheduler.Schedule(t);
  const auto due = t->next_launch();
  advance(1);
  EXPECT_THROW(scheduler.Refresh(), std::runtime_error);
  EXPECT_EQ(t->state(), State::Started);
  EXPECT_EQ(t->next_launch(), due);

  int calls = 0;
  ScheduledTask action("action", [&] { ++calls; }, 0, 0);
  action.Execute();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(action.terminated());
}
