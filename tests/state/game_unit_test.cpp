// The unit base: the resource-change log, living and dead members, weighted targets, averages and
// the online base resources. The passive-skill refresh is tested with the party's actors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/battler_fixture.h"
#include "state/game_unit.h"
#include "util/random.h"

namespace {

using battler_fixture::TestBattler;

// A unit of test battlers that the test owns, followed by the summons the base class keeps. Every
// query under test sees the group through members(), so the order built there decides the indexes
// the tests use.
class TestUnit : public Game_Unit {
 public:
  Side get_side() const override { return kPartySide; }
  std::vector<Game_Battler*> members() const override {
    std::vector<Game_Battler*> list;
    for (const auto& battler : own) list.push_back(battler.get());
    // Summons go after the own members, so the first summon's index equals the number of own
    // members: with three added, it is 3.
    for (Game_Battler* summon : Game_Unit::members()) list.push_back(summon);
    return list;
  }
  // The list is rebuilt on each call and read with at(), so an index out of range throws. A
  // negative one becomes a huge size_t and throws too.
  Game_Battler* member(int32_t index) const override { return members().at(static_cast<size_t>(index)); }
  int32_t get_max_level() const override { return 0; }

  // The returned reference stays valid when more members are added, because the vector moves only
  // the owning pointers and not the battlers.
  TestBattler& add(int32_t hp = 10) {
    own.push_back(TestBattler::Living());
    own.back()->hp = hp;
    return *own.back();
  }
  std::vector<std::unique_ptr<TestBattler>> own;
};

class OddsBattler : public TestBattler {
 public:
  int32_t get_odds() const override { return odds; }
  int32_t odds = 1;
};

class UnitTest : public battler_fixture::BattlerTest {
 protected:
  void TearDown() override {
    // The random target test installs its own generator, which must not outlive it and fix the
    // draws of a later test.
    Globals::random.reset();
    BattlerTest::TearDown();
  }
  TestUnit unit;
};

// Only neighbouring entries merge: -10 and -5 become -15, and the change passed with false leaves
// no entry. Once resource 5 comes between, the next change of resource 1 opens a new entry instead
// of reaching back to the first.
TEST(UnitResourceLog, ConsecutiveChangesOfOneResourceMerge) {
  TestUnit unit;
  unit.change_resource(1, -10, true);
  unit.change_resource(1, -5, true);
  unit.change_resource(1, 99, false);
  EXPECT_EQ(unit.resource_changes, (std::vector<Game_Unit::ResourceChange>{{1, -15}}));
  unit.change_resource(5, 20, true);
  unit.change_resource(1, -1, true);
  EXPECT_EQ(unit.resource_changes, (std::vector<Game_Unit::ResourceChange>{{1, -15}, {5, 20}, {1, -1}}));
}

// All four members have 0 hp: immortal at 0, hidden at 1, fallen at 2, summon at 3. Only the
// immortal counts as existing and only the fallen one as dead, yet asking for the dead target at 3
// still gives the summon itself.
TEST_F(UnitTest, ImmortalExistsHiddenIsNeitherSummonIsNeverDead) {
  TestBattler& immortal = unit.add(0);
  immortal.immortal = true;
  TestBattler& hidden = unit.add(0);
  hidden.hidden = true;
  TestBattler& fallen = unit.add(0);
  auto summon = std::shared_ptr<TestBattler>(TestBattler::Living());
  summon->hp = 0;
  unit.add_summon(summon);
  EXPECT_EQ(summon->get_index(), 3);
  EXPECT_EQ(unit.get_existing_members(), (std::vector<Game_Battler*>{&immortal}));
  EXPECT_EQ(unit.get_dead_members(), (std::vector<Game_Battler*>{&fallen}));
  EXPECT_EQ(unit.smooth_dead_target(3), summon.get());
  EXPECT_EQ(unit.smooth_dead_target(0), &fallen);
  // The member at 2 is dead, so the choice moves to the one member that still exists.
  EXPECT_EQ(unit.smooth_target(2), &immortal);
  EXPECT_FALSE(unit.get_all_dead());
  unit.remove_summon(summon.get());
  EXPECT_EQ(unit.members().size(), 3u);
}

// Odds 1 and 3 make four equal tickets: a draw of 0 picks the light battler, 1 to 3 the heavy one.
// A second generator with the same seed predicts that draw, so the target must cost a single
// Next(4) over the members in order.
TEST_F(UnitTest, RandomTargetWeighsMembersByTheirOdds) {
  auto light = std::make_unique<OddsBattler>();
  auto heavy = std::make_unique<OddsBattler>();
  heavy->odds = 3;
  for (OddsBattler* b : {light.get(), heavy.get()}) b->recover_all();
  // The plain pointers are taken before the moves below, which leave both unique_ptrs null.
  Game_Battler* a = light.get();
  Game_Battler* b = heavy.get();
  unit.own.push_back(std::move(light));
  unit.own.push_back(std::move(heavy));
  const std::vector<Game_Battler*> weighted = {a, b, b, b};
  for (int32_t seed : {1, 2, 3, 4, 5, 6}) {
    Globals::random = std::make_unique<Random>(seed);
    Random expected(seed);
    EXPECT_EQ(unit.get_random_target(), weighted[static_cast<size_t>(expected.Next(4))]) << seed;
  }
  a->hp = 0;
  Globals::random = std::make_unique<Random>(9);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(unit.get_random_target(), b);
  b->hp = 0;
  EXPECT_EQ(unit.get_random_target(), nullptr);
  EXPECT_TRUE(unit.get_all_dead());
}

TEST_F(UnitTest, AveragesOfAgilityAndLevel) {
  EXPECT_EQ(unit.get_average_agi(), 1);
  unit.add();
  unit.add();
  EXPECT_EQ(unit.get_average_agi(), 1);
  // The agility average drops the fraction: (7 + 4) / 2 is 5.5 and gives 5. An empty unit gives 1.
  unit.own[0]->base[Game_Battler::kAgi] = 7;
  unit.own[1]->base[Game_Battler::kAgi] = 4;
  EXPECT_EQ(unit.get_average_agi(), 5);
  unit.own[1]->level = 7;
  // One own member of level 7 remains beside a level 40 summon. The average must be 7, since
  // counting the summon would give 23.5.
  unit.own.erase(unit.own.begin());
  auto summon = std::shared_ptr<TestBattler>(TestBattler::Living());
  summon->level = 40;
  unit.add_summon(summon);
  EXPECT_FLOAT_EQ(unit.get_avg_level(), 7.0f);
}

TEST(UnitOnlineResources, TextsFillSlotsFromOneAndBadTextsGiveZero) {
  // The table is static and shared by all units, so it is saved here and put back at the end.
  const auto saved = Game_Unit::base_resources_online;
  Game_Unit::base_resources_online = {9, 9, 9, 9, 9, 9, 9};
  // Slot 0 is never written: the texts go to slots 1, 2 and 3, the unreadable one as 0, and slots
  // past the last text keep their 9. With eight texts, the last two find no slot.
  Game_Unit::set_base_resources_online_battle({"5", "x", "7"});
  EXPECT_EQ(Game_Unit::base_resources_online, (std::array<int32_t, 7>{9, 5, 0, 7, 9, 9, 9}));
  Game_Unit::set_base_resources_online_battle({"1", "2", "3", "4", "5", "6", "7", "8"});
  EXPECT_EQ(Game_Unit::base_resources_online, (std::array<int32_t, 7>{9, 1, 2, 3, 4, 5, 6}));
  Game_Unit::base_resources_online = saved;
}

}  // namespace
