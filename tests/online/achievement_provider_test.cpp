// The achievement tracker: steps clamped to the target, only upward unless forced, increments that
// publish only when they grow, ids it ignores, and the item command that counts toward one.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <tuple>
#include <vector>

#include "app/globals.h"
#include "map/interpreter_data_fixture.h"
#include "state/save_fixture.h"
#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"
#include "state/game_party.h"
#include "state/game_variables.h"

namespace {

using Published = std::tuple<int32_t, int32_t, int32_t>;

// Keeps every value handed to the achievement service.
class RecordingProvider : public AchievementProviderBase {
 public:
  // Only a reference is kept, so the vector must live longer than the provider.
  explicit RecordingProvider(std::vector<Published>& out) : out_(out) {}

 protected:
  void publish_steps(int32_t id, int32_t steps, int32_t target) override { out_.emplace_back(id, steps, target); }

 private:
  std::vector<Published>& out_;
};

// Installs a small achievement table and a tracker that records what it publishes.
class TrackerScope {
 public:
  // The old list is copied before the body replaces it. The order in the body matters too:
  // Game_Achievements takes its slots from fixed_list when it is built, so the list has to be in
  // place first. The default table has targets 1, 20, 100 and 1000 for ids 5, 17, 20 and 36.
  explicit TrackerScope(std::vector<AchievementData> list = {Entry(5, 1), Entry(17, 20), Entry(20, 100), Entry(36, 1000)})
      : saved_list_(Game_Achievements::fixed_list) {
    Game_Achievements::fixed_list = std::move(list);
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    AchievementProviderBase::set_instance(std::make_unique<RecordingProvider>(published));
  }
  // The provider goes first because it refers to published, which is destroyed right after this
  // body. The list is put back last, so that the next test finds what was there before.
  ~TrackerScope() {
    AchievementProviderBase::set_instance(nullptr);
    Globals::game_achievements.reset();
    Game_Achievements::fixed_list = saved_list_;
  }
  // A copy would restore the globals a second time, and the provider would still write into the
  // first object's vector.
  TrackerScope(const TrackerScope&) = delete;
  TrackerScope& operator=(const TrackerScope&) = delete;

  static int32_t steps(int32_t id) { return Globals::game_achievements->get_Item(id)->steps; }
  // Writes to the table directly and not through the provider, so a starting value leaves no trace
  // in published.
  static void store(int32_t id, int32_t steps) { Globals::game_achievements->SetSteps(id, steps); }

  std::vector<Published> published;

 private:
  static AchievementData Entry(int32_t id, int32_t target) { return {id, 5, target, "achievement", 0}; }
  std::vector<AchievementData> saved_list_;
};

// Forcing lifts the rule that steps only rise, and even an equal value is then published again. It
// does not lift the clamp: 99 on a target of 20 is stored and published as 20.
TEST(AchievementProviderTest, SetStepsClampsAndOnlyRisesUnlessForced) {
  const struct {
    const char* name;
    int32_t id, stored, steps;
    bool force;
    int32_t expected;
    bool publishes;
  } cases[] = {
      {"above the target", 20, 0, 150, false, 100, true},
      {"a rise", 17, 3, 7, false, 7, true},
      {"lower", 17, 7, 5, false, 7, false},
      {"equal", 17, 7, 7, false, 7, false},
      {"lower, forced", 17, 7, 5, true, 5, true},
      {"equal, forced", 17, 7, 7, true, 7, true},
      {"forced above the target", 17, 7, 99, true, 20, true},
  };
  for (const auto& c : cases) {
    // A new scope for each case keeps the steps and records of one case out of the next.
    TrackerScope scope;
    scope.store(c.id, c.stored);
    AchievementProviderBase::set_steps(c.id, c.steps, c.force);
    EXPECT_EQ(scope.steps(c.id), c.expected) << c.name;
    // The target is picked by id, which works because the cases use only 20 and 17. A case with
    // another id needs its target added here.
    const std::vector<Published> expected =
        c.publishes ? std::vector<Published>{{c.id, c.expected, c.id == 20 ? 100 : 20}} : std::vector<Published>{};
    EXPECT_EQ(scope.published, expected) << c.name;
  }
}

// The increment is added, clamped, and then compared with the old value. 998 + 5 is cut to 1000
// and still counts as growth, while 1000 + 5 is cut to 1000 and publishes nothing. With INT_MAX a
// plain 32-bit sum would overflow before the clamp could act.
TEST(AchievementProviderTest, SetStepsKRAddsAndPublishesOnlyGrowth) {
  const struct {
    const char* name;
    int32_t stored, increment, expected;
    bool publishes;
  } cases[] = {
      {"adds", 3, 4, 7, true},
      {"clamped to the target", 998, 5, 1000, true},
      {"at the target", 1000, 5, 1000, false},
      {"negative", 10, -5, 10, false},
      {"zero", 10, 0, 10, false},
      {"the largest increment does not wrap", 10, INT_MAX, 1000, true},
  };
  for (const auto& c : cases) {
    TrackerScope scope;
    scope.store(36, c.stored);
    AchievementProviderBase::set_steps_KR(36, c.increment);
    EXPECT_EQ(scope.steps(36), c.expected) << c.name;
    const std::vector<Published> expected =
        c.publishes ? std::vector<Published>{{36, c.expected, 1000}} : std::vector<Published>{};
    EXPECT_EQ(scope.published, expected) << c.name;
  }
}

TEST(AchievementProviderTest, IgnoredIdsAndNoTableChangeNothing) {
  TrackerScope scope;
  // None of these ids is in the small table: 0 and 4 lie below its first entry, 99 above its last.
  // Even a forced call must not create a slot.
  for (int32_t id : {0, 4, 99}) {
    AchievementProviderBase::set_steps(id, 1, true);
    AchievementProviderBase::set_steps_KR(id, 1);
  }
  AchievementProviderBase::unlock(5);
  // The first call already brought the slot to its target of 1, so this one finds no rise and
  // publishes nothing.
  AchievementProviderBase::unlock(5);
  EXPECT_EQ(scope.published, (std::vector<Published>{{5, 1, 1}}));
  // The provider stays installed while the table is gone, so both calls must check for the table
  // themselves. The count of 1 is the earlier unlock.
  Globals::game_achievements.reset();
  AchievementProviderBase::set_steps(17, 3, false);
  AchievementProviderBase::set_steps_KR(17, 3);
  EXPECT_EQ(scope.published.size(), 1u);
}

TEST(AchievementProviderTest, TheBuiltInListHasSixtyFiveListedSlots) {
  Game_Achievements::fixed_list = AchievementProviderBase::builtin_list();
  Game_Achievements table;
  // The table keeps its entries after the list is emptied, so it holds its own copy.
  Game_Achievements::fixed_list.clear();
  EXPECT_EQ(table.get_Values().size(), 70u);
  // The count covers listed slots only and is not the highest listed id: slot 65 is reserved, yet
  // 66 is listed. A loop that stops at the count would miss it.
  EXPECT_EQ(table.get_Count(), 65);
  for (int32_t reserved : {65, 67, 70}) EXPECT_FALSE(table.get_Item(reserved)->listed()) << reserved;
  EXPECT_EQ(table.get_Item(36)->target, 1000);
  EXPECT_EQ(table.get_Item(45)->target, 99999);
}

using interpreter_test::Cmd;

class AchievementItemCommandTest : public interpreter_test::InterpreterWorldTest {};

TEST_F(AchievementItemCommandTest, ItemOneByOperand111CountsTowardAchievement36) {
  TrackerScope scope;
  variables().set_Item(111, 25);
  // Only growth is checked at the end, not the exact number, since the loss and the later gain
  // also change item 1.
  const int32_t before = party().items[1];
  // Gain item 1 by variable 111, then by the constant 111; a loss and other operands do not count.
  Run({Cmd(126, 0, {1, 0, 1, 111}), Cmd(126, 0, {1, 0, 0, 111}), Cmd(126, 0, {1, 1, 1, 111}),
       Cmd(126, 0, {1, 0, 1, 110}), Cmd(126, 0, {2, 0, 1, 111})});
  // The variable gives 25 and the constant adds 111, which makes 136. Had the loss, variable 110
  // or item 2 counted, a third record would appear or the sum would differ.
  EXPECT_EQ(scope.steps(36), 136);
  EXPECT_EQ(scope.published, (std::vector<Published>{{36, 25, 1000}, {36, 136, 1000}}));
  EXPECT_GT(party().items[1], before);
}

class AchievementSyncTest : public SaveGameTest {};

TEST_F(AchievementSyncTest, ProgressStoredInTheSlotsCarriesOverUpToTheLastListedSlot) {
  TrackerScope scope(AchievementProviderBase::builtin_list());
  scope.store(17, 5);
  scope.store(20, 30);
  scope.store(66, 3);
  LoadSaveUtilities::save_temp();
  // An empty table takes the place of the saved one, so what the slots held can only come back
  // through the sync. The provider and the built-in list stay as they were.
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  scope.store(20, 40);
  AchievementProviderBase::syncWithOtherSlots();
  EXPECT_EQ(scope.steps(17), 5);
  EXPECT_EQ(scope.steps(20), 40);
  // The last listed slot lies past the count of listed slots (65) and is merged all the same.
  EXPECT_EQ(scope.steps(66), 3);
  // Stored steps are taken only where they are higher. 17 and 66 rise from 0 and are published,
  // while the stored 30 for id 20 loses to the current 40 and leaves no record.
  EXPECT_EQ(scope.published, (std::vector<Published>{{17, 5, 20}, {66, 3, 99}}));
}

}  // namespace
