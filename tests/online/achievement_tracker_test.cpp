// The achievement tracker beyond single raises: the save block of the built-in table, the battle
// tally committed once, the battle and arena contexts, the merge of three save slots, the
// recomputation from the save state, and the republish on its own task.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "data/preferences.h"
#include "harness/world_globals.h"
#include "online/achievement_provider_base.h"
#include "online/game_achievements.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "state/save_fixture.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace achievement_tracker_test {

using Raise = std::tuple<int32_t, int32_t, int32_t>;

// Keeps every value handed to the service, and the threads that handed them; may fail on demand.
class ListeningProvider : public AchievementProviderBase {
 public:
  // Returns a copy made under the lock, because the republish calls publish_steps from its own
  // thread while a test may be reading; the caller can then compare at leisure without holding the
  // lock.
  std::vector<Raise> raises() {
    std::lock_guard<std::mutex> guard(lock_);
    return raises_;
  }
  std::vector<std::thread::id> threads() {
    std::lock_guard<std::mutex> guard(lock_);
    return threads_;
  }
  // The publication of this id throws once.
  int32_t failing_id = 0;

 protected:
  // Records the value and its thread under one lock, so both vectors stay the same length and in
  // the same order. The failing id is cleared before the throw and nothing is recorded for that
  // call, so a retry of the same id goes through.
  void publish_steps(int32_t id, int32_t steps, int32_t target) override {
    std::lock_guard<std::mutex> guard(lock_);
    if (id == failing_id) {
      failing_id = 0;
      throw std::runtime_error("the service is gone");
    }
    raises_.emplace_back(id, steps, target);
    threads_.push_back(std::this_thread::get_id());
  }

 private:
  std::mutex lock_;
  std::vector<Raise> raises_;
  std::vector<std::thread::id> threads_;
};

// The built-in table, fresh, and a listening tracker; everything is put back afterwards.
class BuiltInTable {
 public:
  // The table, the tracker and the provider are all global, so the old list is copied first and
  // the built-in one is in place before a tracker is made.
  BuiltInTable() : saved_list_(Game_Achievements::fixed_list) {
    Game_Achievements::fixed_list = AchievementProviderBase::builtin_list();
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    auto provider = std::make_unique<ListeningProvider>();
    // The raw pointer has to be taken before the move, which empties the unique_ptr. It is valid
    // only while this provider stays the installed instance.
    listener = provider.get();
    AchievementProviderBase::set_instance(std::move(provider));
    AchievementProviderBase::set_sync_pauses(0, 0);
  }
  ~BuiltInTable() {
    AchievementProviderBase::set_instance(nullptr);
    Globals::game_achievements.reset();
    Game_Achievements::fixed_list = saved_list_;
  }
  // A copy would run the destructor twice and take the provider and tracker away from the scope
  // still in use.
  BuiltInTable(const BuiltInTable&) = delete;
  BuiltInTable& operator=(const BuiltInTable&) = delete;

  // The tracker is looked up through the global on each call, so the helpers keep working after a
  // test swaps in a fresh Game_Achievements.
  static int32_t steps(int32_t id) { return Globals::game_achievements->get_Item(id)->steps; }
  // Storing steps this way does not reach the listener. The republish and merge tests depend on
  // that when they compare the full list of raises.
  static void store(int32_t id, int32_t steps) { Globals::game_achievements->SetSteps(id, steps); }

  ListeningProvider* listener = nullptr;

 private:
  std::vector<AchievementData> saved_list_;
};

std::vector<uint8_t> BlockOf(const Game_Achievements& table) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  table.binary_write(writer);
  return stream.ToArray();
}

void ReadBlock(Game_Achievements& table, std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(bytes);
  Common::BinaryReader reader(stream);
  table.binary_read(reader);
}

TEST(AchievementTableTest, TheBuiltInTableRoundTripsAndAStoredTargetReplacesTheBuiltInOne) {
  BuiltInTable scope;
  scope.store(17, 7);
  scope.store(66, 99);
  Globals::game_achievements->get_Item(20)->target = 50;
  const std::vector<uint8_t> block = BlockOf(*Globals::game_achievements);

  // This table starts without the changes made above, so the 7 steps and the target of 50 can only
  // have come from the block.
  Game_Achievements read;
  ReadBlock(read, block);
  // Writing the table again must give the same bytes, which covers every value in the block and
  // not just the ones checked by name below.
  EXPECT_EQ(BlockOf(read), block);
  EXPECT_EQ(read.get_Item(17)->steps, 7);
  EXPECT_EQ(read.get_Item(20)->target, 50);
  // The last listed slot lies past the count of listed slots, and still counts as completed.
  EXPECT_EQ(read.get_Count(), 65);
  // Only id 66 is complete, with 99 of 99 steps; id 17 stands at 7 of 20.
  EXPECT_EQ(read.get_CompletedCount(), 1);
}

TEST(AchievementTallyTest, TheBattleTallyReachesTheServiceOnceInTallyOrder) {
  BuiltInTable scope;
  // This tally is dropped by the clear on the next line, so its 400 must appear neither among the
  // raises nor in the steps of id 48.
  AchievementProviderBase::updateDict_AchievFineBattle(48, 400);
  AchievementProviderBase::clearDict_AchievFineBattle();
  AchievementProviderBase::updateDict_AchievFineBattle(45, 10);
  AchievementProviderBase::updateDict_AchievFineBattle(62, 1);
  AchievementProviderBase::updateDict_AchievFineBattle(45, 5);
  EXPECT_TRUE(scope.listener->raises().empty());
  AchievementProviderBase::fixDict_AchievFineBattle();
  // The first commit empties the tally, so the second finds nothing to add. Id 45 is raised once
  // with 10 + 5 = 15, not once per update.
  AchievementProviderBase::fixDict_AchievFineBattle();
  EXPECT_EQ(scope.listener->raises(), (std::vector<Raise>{{45, 15, 99999}, {62, 1, 123}}));
  EXPECT_TRUE(AchievementProviderBase::fine_battle().empty());
  EXPECT_EQ(scope.steps(48), 0);
}

TEST(AchievementContextTest, EscapesArenaWinsAndTheWinStreak) {
  BuiltInTable scope;
  // Of the two contexts only the first raises anything: id 39 goes to 1 of 10, and 7 leaves the
  // list as it is.
  AchievementProviderBase::check_achi(1);
  AchievementProviderBase::check_achi(7);
  EXPECT_EQ(scope.listener->raises(), (std::vector<Raise>{{39, 1, 10}}));
  // Five wins, a loss, then six wins: only the second run unlocks the streak.
  for (int32_t i = 0; i < 5; ++i) AchievementProviderBase::checkArenaAchi(0, false);
  // A first argument of 1 is the loss and 0 a win. The loss puts the streak back to 0 but leaves
  // the total of wins alone.
  AchievementProviderBase::checkArenaAchi(1, false);
  EXPECT_EQ(AchievementProviderBase::arena_streak(), 0);
  EXPECT_EQ(scope.steps(24), 0);
  for (int32_t i = 0; i < 5; ++i) AchievementProviderBase::checkArenaAchi(0, false);
  EXPECT_EQ(scope.steps(24), 0);
  // The sixth win in a row unlocks id 24, which was still 0 after five. Id 17 counts wins across
  // the loss, 5 + 6 = 11. This is also the only call that passes true.
  AchievementProviderBase::checkArenaAchi(0, true);
  EXPECT_EQ(scope.steps(24), 1);
  EXPECT_EQ(scope.steps(16), 1);
  EXPECT_EQ(scope.steps(17), 11);
  EXPECT_EQ(scope.steps(22), 1);
  AchievementProviderBase::checkLadder(2);
  EXPECT_EQ(scope.steps(28), 1);
  EXPECT_EQ(scope.steps(27), 0);
}

// The battle diary: another player challenged the party and did not win, on the background the
// party defends on (the published configuration's, else the chosen one in variable 234).
TEST(AchievementDefenceTest, ADefenceWonOnTheMarkedBackgroundIsEarnedFromTheDiary) {
  // A case is earned when the challenger is not the player, the result is not 1 and the background
  // in force is 459. The chosen background matters only if none is published: 459 published with
  // 292 chosen is earned, 292 published with 459 chosen is not.
  struct Case {
    const char* challenger;
    int32_t result;
    std::optional<int32_t> published_background;  // none: no published configuration
    int32_t chosen_background;
    bool earned;
  };
  const std::string own_name = RPG::Preferences::get_displayname();
  RPG::Preferences::set_displayname("keeper");
  for (const Case c : {Case{"rival", 2, 459, 0, true}, Case{"rival", 3, 459, 292, true},
                       Case{"rival", 1, 459, 459, false}, Case{"keeper", 2, 459, 459, false},
                       Case{"rival", 2, 292, 459, false}, Case{"rival", 2, std::nullopt, 459, true},
                       Case{"rival", 2, std::nullopt, 292, false}}) {
    BuiltInTable scope;
    // The reset follows the scope's setup, so the tracker is made again after it, together with
    // the variables and configurations the defence check reads.
    harness::ResetWorldGlobals();
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_variables->set_Item(234, c.chosen_background);
    Globals::game_battle_configurations = std::make_shared<Game_BattleConfigurations>();
    // A configuration that is not published counts for nothing.
    auto other = std::make_unique<SingleBattleConfiguration>();
    // The unpublished entry carries the marked background on purpose: if it were counted, the last
    // case, with 292 chosen and nothing published, would wrongly be earned.
    other->battleback_id = 459;
    Globals::game_battle_configurations->configurations[0] = std::move(other);
    if (c.published_background) {
      auto published = std::make_unique<SingleBattleConfiguration>();
      published->is_public = true;
      published->battleback_id = *c.published_background;
      Globals::game_battle_configurations->configurations[1] = std::move(published);
    }
    AchievementProviderBase::OnlineBattleDefenceWin(c.challenger, c.result);
    EXPECT_EQ(scope.steps(18), c.earned ? 1 : 0) << c.challenger << " " << c.result;
  }
  // The display name is a process-wide preference. The checks above are EXPECTs, which do not
  // leave the test on failure, so the name is still put back.
  RPG::Preferences::set_displayname(own_name);
  harness::ResetWorldGlobals();
}

TEST(AchievementSyncTaskTest, TheRepublishWalksEveryIdWithProgressOnATaskOfItsOwn) {
  BuiltInTable scope;
  scope.store(17, 5);
  scope.store(66, 2);
  AchievementProviderBase::syncronize();
  // The task may finish before this line runs, so either outcome is accepted: still running, or
  // something already published.
  EXPECT_TRUE(AchievementProviderBase::get_syncronizing() || !scope.listener->raises().empty());
  // The join must precede the checks below; before it the list could hold only part of the raises.
  AchievementProviderBase::join_sync();
  EXPECT_FALSE(AchievementProviderBase::get_syncronizing());
  // Only the two ids with steps are published, in ascending order and with their targets; ids at
  // zero are skipped.
  EXPECT_EQ(scope.listener->raises(), (std::vector<Raise>{{17, 5, 20}, {66, 2, 99}}));
  for (std::thread::id thread : scope.listener->threads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST(AchievementSyncTaskTest, AFailedRepublishMayStartAgain) {
  BuiltInTable scope;
  scope.store(17, 5);
  scope.store(36, 9);
  // Set while no task is running, since this field is written here without the lock.
  scope.listener->failing_id = 17;
  AchievementProviderBase::syncronize();
  AchievementProviderBase::join_sync();
  EXPECT_EQ(AchievementProviderBase::get_current_sync_id(), 0);
  // The throw at id 17 comes before anything is recorded and ends the run, so id 36 is not reached
  // either.
  EXPECT_TRUE(scope.listener->raises().empty());
  // The sync id is back at 0 and the provider's failure is used up, so this run starts from the
  // beginning and publishes 17 as well as 36.
  AchievementProviderBase::syncronize();
  AchievementProviderBase::join_sync();
  EXPECT_EQ(scope.listener->raises(), (std::vector<Raise>{{17, 5, 20}, {36, 9, 1000}}));
}

class AchievementSlotsTest : public SaveGameTest {};

TEST_F(AchievementSlotsTest, TheMergeTakesTheBestOfThreeSlotsUpToTheLastListedAchievement) {
  BuiltInTable scope;
  using LSU = LoadSaveUtilities;
  const struct {
    int32_t slot;
    std::vector<std::pair<int32_t, int32_t>> steps;
  } slots[] = {{0, {{17, 5}}}, {1, {{20, 30}, {66, 3}}}, {2, {{17, 2}, {20, 35}, {67, 4}}}};
  for (const auto& s : slots) {
    // Each slot gets a fresh tracker; otherwise the steps stored for one slot would be saved into
    // the next.
    Globals::game_achievements = std::make_shared<Game_Achievements>();
    for (const auto& [id, steps] : s.steps) scope.store(id, steps);
    LSU::save_new(LSU::account_folder(), LSU::kTemporaryKind, s.slot);
  }
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  scope.store(20, 40);
  // The highest value wins for each id: 17 takes 5 from slot 0 over 2 from slot 2, and 20 keeps
  // the current 40 over 30 and 35.
  AchievementProviderBase::syncWithOtherSlots();
  EXPECT_EQ(scope.steps(17), 5);
  EXPECT_EQ(scope.steps(20), 40);
  EXPECT_EQ(scope.steps(66), 3);
  // A reserved slot is never merged.
  EXPECT_EQ(scope.steps(67), 0);
  // Only ids that a slot improved are published, so 20 is absent, and 17 appears once with its
  // final value.
  EXPECT_EQ(scope.listener->raises(), (std::vector<Raise>{{17, 5, 20}, {66, 3, 99}}));
}

TEST_F(AchievementSlotsTest, ALoadedSaveKeepsTheTargetsItWasSavedWith) {
  BuiltInTable scope;
  using LSU = LoadSaveUtilities;
  Globals::game_achievements->get_Item(20)->target = 50;
  scope.store(20, 12);
  LSU::save_new(LSU::account_folder(), LSU::kTemporaryKind, 0);
  // A fresh tracker replaces the changed one before loading, so the target of 50 and the 12 steps
  // must come from the file.
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  LSU::load_complete(TempFile(0));
  EXPECT_EQ(Globals::game_achievements->get_Item(20)->target, 50);
  EXPECT_EQ(scope.steps(20), 12);
}

TEST_F(AchievementSlotsTest, TheRecomputationSetsWhatTheSaveShowsAndASecondRunAddsNothing) {
  BuiltInTable scope;
  Game_Party& party = *Globals::game_party;
  Globals::game_variables->set_Item(10, 3);
  Globals::game_variables->set_Item(7, 25);
  party.items[351] = 1;
  // Forty flags are needed so that index 38, past the 36 that count, exists at all.
  party.sidequest_completion.assign(40, 0.0f);
  for (size_t done : {0u, 1u, 13u, 30u, 38u}) party.sidequest_completion[done] = 1.0f;
  // The first class of the first member, owned and raised to level 4.
  party.items[Game_Party::first_class_item_id] = 1;
  // The class item is set first because the unlocked list depends on it. The ASSERT stops the test
  // before front() is called on an empty list.
  ASSERT_FALSE(party.get_unlocked_classes(0).empty());
  party.get_unlocked_classes(0).front()->level = 4;

  AchievementProviderBase::localSync();
  EXPECT_EQ(scope.steps(14), 1);
  EXPECT_EQ(scope.steps(15), 0);
  EXPECT_EQ(scope.steps(1) + scope.steps(2) + scope.steps(3), 2);
  // The value 25 is held at 20 for the first id and counted in full for the other two.
  EXPECT_EQ(std::make_tuple(scope.steps(29), scope.steps(30), scope.steps(31)), std::make_tuple(20, 25, 25));
  // Quests past the first 36 do not count.
  EXPECT_EQ(std::make_tuple(scope.steps(40), scope.steps(41), scope.steps(42)), std::make_tuple(2, 1, 1));
  const int32_t paid = scope.steps(32) + scope.steps(33) + scope.steps(34);
  EXPECT_GT(paid, 0);

  // The recomputation sets totals from the save instead of adding to them, so the same state must
  // give the same sum again.
  AchievementProviderBase::localSync();
  EXPECT_EQ(scope.steps(32) + scope.steps(33) + scope.steps(34), paid);
}

TEST_F(AchievementSlotsTest, ClassConditionsCountOnlyForTheirClassAndTalliesWaitForTheBattleEnd) {
  BuiltInTable scope;
  Game_Actor& actor = *Globals::game_party->get_actor_members().front();
  RPG::Skill skill;
  skill.id = 1224;
  skill.mp_cost = 30;
  const struct {
    const char* name;
    int32_t class_id, state_id, tallied, published;
  } cases[] = {
      // Class 1 tallies its skills' first value and its sleep spells; the tally waits for the end.
      {"class 1", 1, 25, 2, 0},
      {"class 1, the death state", 1, 1, 1, 0},
      // Class 12's interrupt counts at once; another class's state is not its own.
      {"class 12", 12, 25, 0, 1},
      {"class 2", 2, 25, 0, 0},
  };
  for (const auto& c : cases) {
    AchievementProviderBase::clearDict_AchievFineBattle();
    // Raises pile up over the cases, so each case compares against the count before it; the tally
    // is cleared instead and can be compared directly.
    const size_t before = scope.listener->raises().size();
    actor.preview_class_change(c.class_id);
    AchievementProviderBase::specificClassSkill(actor, skill);
    AchievementProviderBase::specificClassSkillCheckStates(actor, c.state_id);
    AchievementProviderBase::specificClassInterruptReactions(actor, skill);
    // This is the number of tallied ids, not the sum of their values. For class 1 the skill gives
    // one entry and state 25 a second, while state 1 adds none.
    EXPECT_EQ(int32_t(AchievementProviderBase::fine_battle().size()), c.tallied) << c.name;
    EXPECT_EQ(scope.listener->raises().size() - before, size_t(c.published)) << c.name;
  }
  AchievementProviderBase::clearDict_AchievFineBattle();
  actor.preview_class_change(1);
  AchievementProviderBase::specificClassSkill(actor, skill);
  AchievementProviderBase::specificClassSkill(actor, skill);
  AchievementProviderBase::fixDict_AchievFineBattle();
  // Two uses of a skill costing 30 add up to 60. The class 1 tallies from the loop were cleared
  // and do not count.
  EXPECT_EQ(scope.steps(45), 60);
  // This step was published at once by the class 12 case in the loop; the two skill uses above
  // tally only id 45.
  EXPECT_EQ(scope.steps(50), 1);
}

}  // namespace achievement_tracker_test
