/*
 * Exercises the static Globals hub: pushing, popping and clearing scenes, the frame step
 * Globals::Update with its queued actions, waits, freezes and play time, and the lookup of base
 * items. TestScene objects write their calls into a journal shared with the test, so the order of
 * events can be compared as a list of strings. Because the hub's state is static, the scene
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/test_scene.h"
#include "data/equip.h"
#include "data/file_tools.h"
#include "data/usable_item.h"
#include "harness/fresh_world.h"

namespace {

class SceneStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::Reset();
    RPG::FileTools::set_init_blocker(true);  // the frame step must not build storages here
  }
  void TearDown() override {
    Globals::Reset();
    RPG::FileTools::set_init_blocker(false);
  }

  // The stack takes ownership of the scene, so the returned pointer is for use only while the
  // scene is still on it.
  TestScene* Push(const std::string& name) {
    auto scene = std::make_unique<TestScene>(name, journal);
    TestScene* raw = scene.get();
    Globals::scene_stack_push(std::move(scene));
    return raw;
  }

  std::vector<std::string> journal;
};

TEST_F(SceneStackTest, OnlyTheSceneConstructedLastCanBePushedAndOnlyOnce) {
  auto first = std::make_unique<TestScene>("first", journal);
  auto second = std::make_unique<TestScene>("second", journal);
  // Constructing the second scene made it the one awaiting its push, so the first is refused and
  // the stack stays empty.
  EXPECT_THROW(Globals::scene_stack_push(std::move(first)), std::logic_error);
  EXPECT_TRUE(Globals::scene_stack.empty());
  TestScene* raw = second.get();
  Globals::scene_stack_push(std::move(second));
  EXPECT_EQ(Globals::get_scene(), raw);
  EXPECT_EQ(Globals::new_scene, nullptr);
  // new_scene is null again after the push, so a null argument would equal it; it has to be
  // refused all the same.
  EXPECT_THROW(Globals::scene_stack_push(nullptr), std::logic_error);
  EXPECT_EQ(Globals::scene_stack.size(), 1u);
}

TEST_F(SceneStackTest, PopTerminatesTheTopAndSlidesTheSceneBelowIn) {
  TestScene* below = Push("below");
  Push("top");
  below->transition_progress = 1;
  Globals::scene_stack_pop_last();
  EXPECT_EQ(Globals::get_scene(), below);
  // Only the top scene is terminated. The one below stays alive and starts a transition as it is
  // uncovered.
  EXPECT_EQ(journal, std::vector<std::string>{"top terminate"});
  EXPECT_TRUE(below->transitioning());
  Globals::scene_stack_pop_last();
  EXPECT_EQ(Globals::get_scene(), nullptr);
  EXPECT_THROW(Globals::scene_stack_pop_last(), std::logic_error);
}

TEST_F(SceneStackTest, ClearTerminatesEverySceneTopFirst) {
  Push("a");
  Push("b");
  Push("c");
  Globals::clear_stack();
  EXPECT_TRUE(Globals::scene_stack.empty());
  EXPECT_EQ(journal, (std::vector<std::string>{"c terminate", "b terminate", "a terminate"}));
}

TEST_F(SceneStackTest, SceneThatPopsItselfAndPushesTheNextOneInItsUpdateSurvivesTheStep) {
  TestScene* loader = Push("loader");
  // The action takes the loader off the stack while the loader's own Update is still running, so
  // the step must not destroy the object before that call has returned.
  loader->on_update = [this] {
    Globals::scene_stack_pop_last();
    Push("next");
  };
  Globals::Update();
  // The scene pushed during the step gets no update in it; its first one comes with the next
  // Globals::Update.
  EXPECT_EQ(journal, (std::vector<std::string>{"loader update", "loader terminate"}));
  Globals::Update();
  EXPECT_EQ(journal.back(), "next update");
}

TEST_F(SceneStackTest, QueuedActionsRunAtTheStartOfTheNextSceneStepInOrder) {
  Push("scene");
  Globals::RunOnNextUpdate([this] {
    journal.push_back("first");
    // An action queued by a running action joins the same pass: it goes behind "second", which was
    // already waiting, and still runs before the scene's update.
    Globals::RunOnNextUpdate([this] { journal.push_back("queued meanwhile"); });
  });
  Globals::RunOnNextUpdate([this] { journal.push_back("second"); });
  Globals::Update();
  EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "queued meanwhile", "scene update"}));
}

TEST_F(SceneStackTest, WaitSuspendsSceneStepsWhileFadesGoOn) {
  Push("scene");
  Globals::graphics = std::make_shared<GraphicsManagement>(nullptr);
  // Wait and fade count down side by side, one per Update: after two updates the wait stands at 1
  // and the fade at 4 - 2 = 2.
  Globals::graphics->wait(3);
  Globals::graphics->fadeout(4);
  Globals::RunOnNextUpdate([this] { journal.push_back("action"); });
  Globals::Update();
  Globals::Update();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Globals::graphics->fade_counter, 2);
  Globals::Update();  // the wait ends in this update
  EXPECT_EQ(journal, (std::vector<std::string>{"action", "scene update"}));
}

TEST_F(SceneStackTest, BlockedStepsAndHaltedScenesSkipTheirParts) {
  Push("scene");
  Globals::steps_blocked = true;
  Globals::Update();
  EXPECT_TRUE(journal.empty());
  Globals::steps_blocked = false;
  // A halted scene misses only its own update, while queued actions still run; a blocked step
  // above left the scene out as well.
  Globals::scene_halted = true;
  Globals::RunOnNextUpdate([this] { journal.push_back("action"); });
  Globals::Update();
  EXPECT_EQ(journal, std::vector<std::string>{"action"});
}

TEST_F(SceneStackTest, PlayTimeCountsEveryRealMillisecondOnce) {
  // 1/60 s per framework update in ticks of 100 ns; two frame steps per update.
  int64_t counted = 0;
  for (int update = 0; update < 60; ++update) {
    // 166,667 ticks are 16 ms and 6,667 ticks over. The rest has to be carried on: 60 updates make
    // 10,000,020 ticks, which is 1000 ms, while dropping it each time would count only 960.
    Globals::AddElapsedPlayTime(166'667);
    for (int step = 0; step < 2; ++step) {
      Globals::Update();
      // Adding up both steps of an update shows that the same time is not handed out twice, which
      // would give about double.
      counted += Globals::step_play_time_ms;
    }
  }
  EXPECT_EQ(counted, 1000);
  // A long frame counts whole: 2.5 s, not its millisecond part.
  Globals::AddElapsedPlayTime(25'000'000);
  Globals::Update();
  EXPECT_EQ(Globals::step_play_time_ms, 2500);
}

TEST_F(SceneStackTest, FreezeTakesEffectInTheNextSceneStepAndUnfreezeRestarts) {
  Push("scene");
  // The call only leaves a request; the next Update turns it into the frozen state and clears the
  // request. Unfreezing works the same way.
  Globals::scene_freeze();
  Globals::Update();
  EXPECT_TRUE(Globals::frozen);
  EXPECT_FALSE(Globals::freeze_requested);
  Globals::scene_unfreeze(false);
  Globals::Update();
  EXPECT_FALSE(Globals::frozen);
  EXPECT_FALSE(Globals::unfreeze_requested);
  EXPECT_TRUE(Globals::scene_stack.empty());  // the restart dropped every scene
}

TEST_F(SceneStackTest, TurnReductionGrowsByOneAtEachStep) {
  Globals::CreateTurnReductionVector();
  ASSERT_EQ(Globals::turn_reduction.size(), 255u);
  EXPECT_EQ(Globals::turn_reduction[0], -5);
  const int32_t first_step = Globals::turn_reduction_steps[0];
  // The first entry of turn_reduction_steps is the index at which the table leaves -5: the value
  // just before it is still -5, the value at it is -4.
  EXPECT_EQ(Globals::turn_reduction[size_t(first_step) - 1], -5);
  EXPECT_EQ(Globals::turn_reduction[size_t(first_step)], -4);
  for (size_t j = 1; j < 255; ++j) EXPECT_LE(Globals::turn_reduction[j] - Globals::turn_reduction[j - 1], 1);
}

}  // namespace

namespace {

using GlobalsData = harness::FreshWorld;

TEST_F(GlobalsData, BaseItemsComeFromTheArrayOfTheirKind) {
  Globals::data_items.push_back(std::make_unique<RPG::Item>("potion", 1));
  Globals::data_items.push_back(std::make_unique<RPG::Item>("ether", 2));
  Globals::data_weapons.push_back(std::make_unique<RPG::Weapon>("sword", 3));
  Globals::data_skills.push_back(std::make_unique<RPG::Skill>("fire", 4));
  // The first argument picks the array and the second is an id counted from 1, so id 2 of kind 1
  // is the item at index 1.
  EXPECT_EQ(Globals::data_baseitem(1, 2)->name, "ether");
  EXPECT_EQ(Globals::data_baseitem(2, 1)->name, "sword");
  EXPECT_EQ(Globals::data_baseitem(4, 1)->name, "fire");
  // Kind 7 gives the first item whatever the id, even 99 with two items present.
  EXPECT_EQ(Globals::data_baseitem(7, 99)->name, "potion");
  // Kind 3 has no entry with id 1 here, and id 0 lies below the first id; both throw instead of
  // returning null.
  EXPECT_THROW(Globals::data_baseitem(3, 1), std::out_of_range);
  EXPECT_THROW(Globals::data_baseitem(1, 0), std::out_of_range);
}

}  // namespace
