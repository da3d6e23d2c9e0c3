// The network and offline schedulers on a clock moved by hand: which task runs when, the gates of
// the refreshes, the clock-error rule, the translation check's retry and the tuned periods.
#include "online/network_scheduler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/preferences.h"
#include "harness/fresh_world.h"
#include "map/game_map.h"
#include "online/offline_scheduler.h"
#include "state/game_strings.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"
#include "ui/scene_base.h"
#include "util/clock.h"
#include "util/local_dictionary.h"
#include "util/scheduled_task.h"
#include "util/statistical.h"

namespace {

// Counts what the refresh tasks ask for.
struct CountingRefreshes : NetworkScheduler::Refreshes {
  void rank() override { ++calls["rank"]; }
  void public_data() override { ++calls["data"]; }
  bool feedback_empty() override { return feedback_list_empty; }
  void feedback() override { ++calls["feedback"]; }
  void mail() override { ++calls["mail"]; }
  void cloud_save_time() override { ++calls["cloud"]; }
  // An entry appears with its first call, so comparing the whole map also proves that no other
  // refresh was asked for.
  std::map<std::string, int> calls;
  bool feedback_list_empty = true;
};

// The translation check needs only the answer of can_save; the other methods are there because the
// interface demands them, and do nothing.
struct SaveRule : SaveScenes {
  std::unique_ptr<Scene_Base> make_map_scene() override { return nullptr; }
  void enter_map() override {}
  bool can_save() override { return allowed; }
  void ask(const std::string&, const std::vector<std::string>&, std::function<void(int32_t)>) override {}
  void show_error(const std::string&) override {}
  void show_busy() override {}
  bool allowed = true;
};

class NetworkSchedulerTest : public harness::FreshWorld {
 protected:
  void SetUp() override {
    harness::FreshWorld::SetUp();
    Common::Time::Reset();
    // Sets the offset to zero and updates the clock, so that the schedulers made by the tests
    // start from a current time.
    advance(0);
    refreshes = std::make_shared<CountingRefreshes>();
    NetworkScheduler::set_refreshes(refreshes);
    RPG::Preferences::SetToDefault();
    RPG::Preferences::set_username("hero");
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_map = std::make_shared<Game_Map>();
  }
  void TearDown() override {
    NetworkScheduler::set_refreshes(nullptr);
    LoadSaveUtilities::set_scenes(nullptr);
    RPG::Preferences::Reset();
    Common::Time::Reset();
    harness::FreshWorld::TearDown();
  }

  // The offset is the negative of the whole distance so far, not of the latest step, so repeated
  // calls add up through ahead_.
  void advance(double seconds) {
    ahead_ += seconds;
    Common::Time::systemClock().set_offset(-ahead_);
    Common::Time::systemClock().Update();
  }
  // Moves the clock one second at a time, giving the scheduler a look each second, to `until`.
  void RunTo(Common::Scheduler& scheduler, double until) {
    // The limit counts from SetUp and is not a duration: a call with 335 after one with 31 moves
    // the clock by 304 seconds.
    while (ahead_ < until) {
      advance(1);
      scheduler.Refresh();
    }
  }
  // The pointers belong to the scheduler's tasks, so the map may be used only while that scheduler
  // exists.
  static std::map<std::string, const Common::ScheduledTask*> Tasks(const Common::Scheduler& scheduler) {
    std::map<std::string, const Common::ScheduledTask*> by_name;
    for (const auto& task : scheduler.tasks()) by_name[task->name()] = task.get();
    return by_name;
  }

  double ahead_ = 0;
  std::shared_ptr<CountingRefreshes> refreshes;
};

}  // namespace

TEST_F(NetworkSchedulerTest, TasksRunAfterTheirFirstDelayThenEveryPeriod) {
  NetworkScheduler scheduler;
  EXPECT_FALSE(scheduler.paused());
  struct Times {
    const char* name;
    int delay, period, retry;
  };
  const Times expected[] = {
      {NetworkScheduler::kPingTask, 5, 60, 0},           {NetworkScheduler::kRankTask, 10, 300, 0},
      {NetworkScheduler::kDataTask, 20, 300, 0},         {NetworkScheduler::kFeedbackTask, 25, 300, 0},
      {NetworkScheduler::kMailTask, 30, 300, 0},         {NetworkScheduler::kCloudSaveTask, 120, 120, 0},
      {NetworkScheduler::kLocalizationTask, 300, 300, 5}, {NetworkScheduler::kUpdatesTask, 3600, 3600, 60}};
  const auto tasks = Tasks(scheduler);
  // The sizes must agree, so a task added to the scheduler needs a row in the table as well.
  ASSERT_EQ(tasks.size(), std::size(expected));
  for (const Times& t : expected) {
    SCOPED_TRACE(t.name);
    ASSERT_TRUE(tasks.count(t.name));
    EXPECT_EQ(tasks.at(t.name)->delay_seconds(), t.delay);
    EXPECT_EQ(tasks.at(t.name)->period_seconds(), t.period);
    EXPECT_EQ(tasks.at(t.name)->seconds_between_retry(), t.retry);
  }
  // One look a second runs at most one due task: by 31 s each refresh ran once, by 331 s twice
  // (the cloud-save time at 120 and 240).
  RunTo(scheduler, 31);
  EXPECT_EQ(refreshes->calls, (std::map<std::string, int>{{"rank", 1}, {"data", 1}, {"feedback", 1}, {"mail", 1}}));
  // The last refresh is due for the second time at 330. The few seconds beyond that leave room for
  // tasks that fall due together, since each look runs only one of them.
  RunTo(scheduler, 335);
  EXPECT_EQ(refreshes->calls,
            (std::map<std::string, int>{{"rank", 2}, {"data", 2}, {"feedback", 2}, {"mail", 2}, {"cloud", 2}}));
}

TEST_F(NetworkSchedulerTest, NothingRunsBeforeAGameIsLoaded) {
  // SetUp made a map, so it has to be removed here; 400 seconds would otherwise be enough for
  // every refresh.
  Globals::game_map.reset();
  NetworkScheduler scheduler;
  RunTo(scheduler, 400);
  EXPECT_TRUE(refreshes->calls.empty());
}

TEST_F(NetworkSchedulerTest, RefreshesAskOnlyWhenTheirConditionsHold) {
  NetworkScheduler scheduler;
  // A known rank and a full feedback list leave the rank and the feedback alone.
  Globals::game_variables->set_Item(97, 3);
  // The run methods are called directly, so no clock is involved and only their own conditions
  // decide.
  refreshes->feedback_list_empty = false;
  scheduler.runRankRefresh();
  scheduler.runFeedbackRefresh();
  scheduler.runCloudSaveRefresh();
  EXPECT_EQ(refreshes->calls, (std::map<std::string, int>{{"cloud", 1}}));
  // Without an account only the cloud-save time is asked for.
  RPG::Preferences::set_username("  ");
  // The rank is unknown and the feedback list empty again, so the blank user name is the only
  // thing left to hold the refreshes back.
  Globals::game_variables->set_Item(97, 0);
  refreshes->feedback_list_empty = true;
  scheduler.runRankRefresh();
  scheduler.runDataRefresh();
  scheduler.runFeedbackRefresh();
  scheduler.runMessagesRefresh();
  scheduler.runCloudSaveRefresh();
  // The counts run on from the first half, so 2 means one more request for the cloud-save time.
  EXPECT_EQ(refreshes->calls, (std::map<std::string, int>{{"cloud", 2}}));
}

TEST_F(NetworkSchedulerTest, TheClockFlagWantsAFarSteadyMeanOverMoreThanTwoSamples) {
  struct Case {
    std::vector<double> offsets;
    bool flag;
  };
  // The first row has a mean of about -402 and little spread. The last has a mean of -400, just as
  // far off, but its samples lie up to 100 from it, which is too unsteady to raise the flag.
  const Case cases[] = {
      {{-400, -410, -395}, true},  // far, steady, three samples
      {{-400, -410}, false},       // two samples only
      {{400, 402, 404, 398}, true},
      {{-250, -260, -255}, false},  // not far enough
      {{-400, -300, -500}, false},  // too spread
  };
  for (const Case& c : cases) {
    Common::Statistical offsets;
    for (double o : c.offsets) offsets.addMeasure(o);
    // The flag starts as the opposite of the expected result, so each case passes only if
    // CheckClock really sets it, be it to true or to false.
    NetworkScheduler::clock_error = !c.flag;
    NetworkScheduler::CheckClock(offsets);
    EXPECT_EQ(NetworkScheduler::clock_error, c.flag) << c.offsets.size() << " samples from " << c.offsets[0];
  }
  // No measurement leaves the flag as it is.
  Common::Statistical none;
  NetworkScheduler::clock_error = true;
  NetworkScheduler::CheckClock(none);
  EXPECT_TRUE(NetworkScheduler::clock_error);
}

TEST_F(NetworkSchedulerTest, TheTranslationCheckWaitsForAMomentTheGameCanBeSaved) {
  NetworkScheduler scheduler;
  // No test language: done at once.
  Globals::game_strings = std::make_shared<Game_Strings>();
  EXPECT_TRUE(scheduler.runLocalizationRefresh());
  // One chosen while saving is not allowed: tried again 5 s later.
  auto rule = std::make_shared<SaveRule>();
  // Saving is refused before the language is chosen, so the check meets both conditions at once
  // when it runs.
  rule->allowed = false;
  LoadSaveUtilities::set_scenes(rule);
  Globals::game_strings->set_beta_lang("fr");
  std::shared_ptr<Common::ScheduledTask> task;
  for (const auto& t : scheduler.tasks())
    if (t->name() == NetworkScheduler::kLocalizationTask) task = t;
  ASSERT_TRUE(task);
  // One second past the task's first delay of 300.
  advance(301);
  // Runs this one task directly, because a look by the scheduler could pick another that is due as
  // well.
  task->Execute();
  EXPECT_EQ(task->state(), Common::ScheduledTask::State::Failed);
  // The next launch follows the retry time of 5 seconds and not the period of 300. Comparing exact
  // ticks relies on the clock not being updated since the task ran.
  EXPECT_EQ(task->next_launch().UtcTicks(), Common::Time::systemClock().now().AddSeconds(5).UtcTicks());
}

TEST_F(NetworkSchedulerTest, TunedPeriodsReachTheTasksOfSchedulersMadeAfterThem) {
  Common::LocalDictionary tuning;
  tuning[NetworkScheduler::kPingPeriodKey] = {"30"};
  tuning[NetworkScheduler::kSocialPeriodKey] = {"90"};
  tuning[NetworkScheduler::kDataPeriodKey] = {"soon"};  // not a number: kept
  tuning[OfflineScheduler::kAutosavePeriodKey] = {"45"};
  tuning[OfflineScheduler::kAutosaveRetryKey] = {"7"};
  // Both readings come before the schedulers are made, because a task takes its times when its
  // scheduler is constructed.
  NetworkScheduler::ReadTuning(tuning);
  OfflineScheduler::ReadTuning(tuning);
  NetworkScheduler network;
  OfflineScheduler offline;
  const auto tasks = Tasks(network);
  EXPECT_EQ(tasks.at(NetworkScheduler::kPingTask)->period_seconds(), 30);
  // One social key sets the period of the feedback and the mail task alike.
  EXPECT_EQ(tasks.at(NetworkScheduler::kFeedbackTask)->period_seconds(), 90);
  EXPECT_EQ(tasks.at(NetworkScheduler::kMailTask)->period_seconds(), 90);
  // "soon" cannot be read as a number, so the data task keeps its 300 seconds.
  EXPECT_EQ(tasks.at(NetworkScheduler::kDataTask)->period_seconds(), 300);
  // The map is a temporary, but the pointer copied out of it stays valid because offline still
  // holds the task.
  const auto autosave = Tasks(offline).at(OfflineScheduler::kAutosaveTask);
  // Tuning the period to 45 leaves the first delay at 120.
  EXPECT_EQ(autosave->delay_seconds(), 120);
  EXPECT_EQ(autosave->period_seconds(), 45);
  EXPECT_EQ(autosave->seconds_between_retry(), 7);
}
