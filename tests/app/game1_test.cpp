/*
 * Boots the whole game headless through the fixture, advances it with runner->Step and then looks
 * at static state, a scene's journal or screen pixels. The tests follow the update loop: the first
 * update, the frame steps before each draw, the lock after a deactivation and the actions queued
 * from other threads. A test that pushes a scene of its own takes one step first, because the
 * first update unlocks the game and pushes the opening scene. A test that boots more than once
 * ends the earlier game before the next boot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/application_utilities.h"
#include "app/fill_scene.h"
#include "app/game1_fixture.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/test_scene.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "online/game_icon_log.h"
#include "render/tilemap.h"
#include "ui/scene_language.h"
#include "ui/scene_pre_loading.h"
#include "util/file_manager.h"

namespace {

// Compares whole entries, so "s draw" counts only the draws of the scene named s.
int64_t Count(const std::vector<std::string>& journal, const std::string& entry) {
  return std::count(journal.begin(), journal.end(), entry);
}

TEST_F(Game1Test, FirstUpdateUnlocksPushesTheFirstSceneAndRunsItsFrameSteps) {
  Game1& game = Boot("Desktop");
  // A booted game starts out locked; it is the first update that opens it.
  EXPECT_TRUE(ApplicationUtilities::locked);
  ASSERT_TRUE(runner->Step());
  EXPECT_FALSE(ApplicationUtilities::locked);
  EXPECT_FALSE(game.first_update);
  EXPECT_TRUE(Globals::initialized);
  EXPECT_NE(dynamic_cast<Scene_Pre_Loading*>(Globals::get_scene()), nullptr);
  EXPECT_EQ(Globals::graphics->frame_count, 1);
  EXPECT_EQ(Game1::instance, &game);
}

// The game log lives on the save storage: an options file that does not read is reset to the
// defaults and the log of the run says so.
TEST_F(Game1Test, TheGameLogOnTheSaveStorageRecordsOptionsResetToDefaults) {
  Boot("Desktop");
  ASSERT_TRUE(Globals::game_log);
  {
    // The block releases the stream before the restart below, so the second boot finds the three
    // bytes in the file.
    auto options = RPG::FileTools::Saves->OpenStreamWrite(RPG::Preferences::kOptionsFileName);
    const uint8_t damaged[] = {1, 0, 0};
    options->Write(damaged, sizeof damaged);
  }
  // Teardown and setup by hand act as a restart: the static state is cleared, but dir is a member
  // of the fixture and keeps its folder, with the damaged file in it.
  TearDown();
  SetUp();
  Boot("Desktop");
  runner.reset();  // the game ends: the log is written out
  EXPECT_FALSE(Globals::game_log);
  Common::Log log(*RPG::FileTools::Saves, Game_IconLog::kFileName, true);
  const std::vector<std::string> lines = log.readDataFromFile();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("options file unreadable") != std::string::npos;
  })) << lines.size() << " lines";
}

struct DeviceCase {
  const char* identifier;
  int frame_rate;
  int updates_per_frame;
  // GoogleTest finds this function by its name and prints the identifier for a failed case instead
  // of the raw bytes.
  friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.identifier; }
};

class Game1DeviceTest : public Game1Test, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(Game1DeviceTest, EachUpdateRunsItsFrameStepsThenOneDraw) {
  const DeviceCase& c = GetParam();
  Game1& game = Boot(c.identifier);
  EXPECT_EQ(game.TargetFrameRate(), c.frame_rate);
  EXPECT_EQ(game.updates_per_frame, c.updates_per_frame);
  ASSERT_TRUE(runner->Step());
  std::vector<std::string> journal;
  Globals::scene_stack_push(std::make_unique<TestScene>("s", journal));
  ASSERT_TRUE(runner->Step(10));
  EXPECT_EQ(Count(journal, "s update"), 10 * c.updates_per_frame);
  EXPECT_EQ(Count(journal, "s draw"), 10);
  // The step taken before the scene was pushed counts here but not in the journal. With two
  // updates per frame that makes 22 frame steps, against 20 updates and 10 draws in the journal.
  EXPECT_EQ(Globals::graphics->frame_count, 11 * c.updates_per_frame);
  // Steps and draws alternate: all steps of an update, then its draw.
  std::vector<std::string> one_frame(size_t(c.updates_per_frame), "s update");
  one_frame.push_back("s draw");
  EXPECT_TRUE(std::equal(one_frame.begin(), one_frame.end(), journal.begin()));
  // The first and the last group are compared with the pattern; the counts above cover the groups
  // between them.
  EXPECT_TRUE(std::equal(one_frame.begin(), one_frame.end(), journal.end() - long(one_frame.size())));
}

INSTANTIATE_TEST_SUITE_P(Devices, Game1DeviceTest,
                         ::testing::Values(DeviceCase{"Desktop", 60, 1}, DeviceCase{"Phone1,1", 30, 2},
                                           DeviceCase{"Phone6,1", 60, 1}),
                         [](const auto& device) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "Phone1,1" becomes "Phone11".
                           std::string name = device.param.identifier;
                           std::erase(name, ',');
                           return name;
                         });

TEST_F(Game1Test, DeactivationLocksForThirtyUpdatesAndUnlocksOnTheThirtyFirst) {
  Game1& game = Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  FillScene::Show();
  ASSERT_TRUE(runner->Step(2));
  // Noted before the lock: the locked updates must not add a single frame step to it.
  const int32_t steps = Globals::graphics->frame_count;
  game.Game1_Deactivated();
  ASSERT_TRUE(runner->Step(Game1::kLockUpdates));
  EXPECT_TRUE(ApplicationUtilities::locked);
  EXPECT_EQ(Globals::graphics->frame_count, steps);
  // The locked screen has no picture in the sample game: black.
  EXPECT_EQ(runner->PixelAt(544, 416), platform::Color::Black());
  ASSERT_TRUE(runner->Step());
  EXPECT_FALSE(ApplicationUtilities::locked);
  EXPECT_EQ(Globals::graphics->frame_count, steps + 1);
  // The same pixel, the middle of the 1088 x 832 screen, shows the scene again in the very update
  // that unlocks.
  EXPECT_EQ(runner->PixelAt(544, 416), FillScene::kBackground);
}

struct QueueCase {
  const char* name;
  // Wraps the call that queues an action, so that one test body can check both queues against the
  // same rules.
  std::function<void(std::function<void()>)> enqueue;
  friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

class Game1QueueTest : public Game1Test, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(Game1QueueTest, ActionsFromEightThreadsRunOnceOnTheGameThreadInOrderPerThread) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  constexpr int kThreads = 8, kActions = 200;
  struct Ran {
    int thread, sequence;
    bool on_game_thread;
  };
  std::vector<Ran> ran;  // only touched by the game thread
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      // isUiThread() gives true on a worker and false on the game thread, so the action below
      // negates it to record that it ran on the game thread.
      EXPECT_TRUE(Game1::isUiThread());
      for (int i = 0; i < kActions; ++i)
        GetParam().enqueue([&ran, t, i] { ran.push_back({t, i, !Game1::isUiThread()}); });
    });
  // With the workers joined, all 1600 actions are queued and no other thread can touch ran. It is
  // still empty because the queue is emptied by an update, not by the call that fills it.
  for (std::thread& w : workers) w.join();
  EXPECT_TRUE(ran.empty());
  ASSERT_TRUE(runner->Step());
  ASSERT_EQ(ran.size(), size_t(kThreads * kActions));
  // Holds for each thread the sequence number that must come next. Actions of different threads
  // may mix, but those of one thread have to arrive as 0, 1, 2 up to 199.
  std::vector<int> next(kThreads, 0);
  for (const Ran& r : ran) {
    EXPECT_TRUE(r.on_game_thread);
    EXPECT_EQ(r.sequence, next[size_t(r.thread)]++);
  }
  // A second update must find the queue empty; an action that ran again would push the size above
  // 1600.
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(ran.size(), size_t(kThreads * kActions));
}

INSTANTIATE_TEST_SUITE_P(
    Queues, Game1QueueTest,
    ::testing::Values(QueueCase{"GameThreadActions", [](std::function<void()> a) { Game1::RunOnUIThread(std::move(a)); }},
                      QueueCase{"NextUpdateActions",
                                [](std::function<void()> a) { Globals::RunOnNextUpdate(std::move(a)); }}),
    [](const auto& queue) { return std::string(queue.param.name); });

TEST_F(Game1Test, OnTheGameThreadAnActionRunsBeforeRunOnUIThreadReturns) {
  Boot("Desktop");
  EXPECT_FALSE(Game1::isUiThread());
  bool ran = false;
  // No step follows, so the action can only have run inside this call. The queue is for callers on
  // other threads.
  Game1::RunOnUIThread([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(Game1Test, SlowDevicesDrawStraightToTheBackBuffer) {
  Boot("Phone1,1");
  ASSERT_TRUE(runner->Step());
  FillScene::Show();
  ASSERT_TRUE(runner->Step());
  EXPECT_FALSE(Globals::render_to_target);
  EXPECT_FALSE(Globals::render_target);
  EXPECT_EQ(runner->PixelAt(4, 4), FillScene::kBackground);
}

TEST_F(Game1Test, SlowDevicesLeaveOutTheTileCacheAndTheLights) {
  struct Case {
    const char* device;
    bool slow;
  };
  for (const Case& c : {Case{"Phone1,1", true}, Case{"Desktop", false}, Case{"Phone6,1", false}}) {
    SCOPED_TRACE(c.device);
    Boot(c.device);
    EXPECT_EQ(TileMap2D::slow_device, c.slow);
    EXPECT_EQ(TileMap2D::render_target_cache, !c.slow);
    EXPECT_EQ(TileMap2D::light_textures_enabled, !c.slow);
    // Boot builds the new game before its assignment to runner destroys the old one. Without this
    // reset two games would exist at once, and the old one would be torn down after the new one
    // had set the static state.
    runner.reset();
  }
}

}  // namespace

namespace {

TEST_F(Game1Test, ALanguageGivenOnTheCommandLineIsTheStoredChoiceAndNoQuestionIsAsked) {
  // Boot reads this static text, so it has to be set beforehand. It is cleared right after, or
  // every later boot would start in Italian.
  Game1::start_language = "it";
  Boot("Desktop", 544, 416);
  Game1::start_language.clear();
  ASSERT_NE(RPG::Preferences::get_instance(), nullptr);
  EXPECT_EQ(RPG::Preferences::get_instance()->language, 2);
  EXPECT_EQ(Vocab::get_lang(), "it");
  // The pre-loading scene hands over to loading without the language question on top.
  const auto has_scene = [](auto* kind) {
    // The pointer passed in is null and serves only to name the scene type for the cast.
    for (const auto& scene : Globals::scene_stack)
      if (dynamic_cast<decltype(kind)>(scene.get())) return true;
    return false;
  };
  // The number of updates that pre-loading needs is not fixed, so the loop steps until its scene
  // has gone and gives up after 1500. An empty stack counts as not there yet, since the opening
  // scene is pushed by the first update.
  for (int i = 0; i < 1500 && (Globals::scene_stack.empty() || has_scene((Scene_Pre_Loading*)nullptr)); ++i)
    ASSERT_TRUE(runner->Step());
  ASSERT_FALSE(Globals::scene_stack.empty());
  EXPECT_FALSE(has_scene((Scene_Pre_Loading*)nullptr));
  EXPECT_FALSE(has_scene((Scene_Language*)nullptr));
  runner.reset();
  Vocab::Initialize();  // the Italian texts stay with this test
}

}  // namespace
