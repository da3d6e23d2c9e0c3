// Summons: creatures that add their summoner's stats or grow with their unit's level, copies of
// battlers without their states' effects, their record answers and their collapse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/game_enemy.h"
#include "battle/game_summon.h"
#include "battler_fixture.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/usable_item.h"

namespace summon_rules_test {

using battler_fixture::BattlerTest;
using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

// A unit whose highest member level a test sets.
class LeveledUnit : public TestUnit {
 public:
  int32_t get_max_level() const override { return max_level; }
  int32_t max_level = 1;
};

class SummonBattlerTest : public BattlerTest {
 protected:
  void TearDown() override {
    // These tables are global, so records left behind would reach the next test and upset ids that
    // rely on an empty table.
    Globals::data_enemies.clear();
    Globals::data_weapons.clear();
    BattlerTest::TearDown();
  }

  // A database enemy record with every stat at `stat`.
  static RPG::Enemy& Record(int32_t id, int32_t stat) {
    // Record id n lives at index n - 1. Gaps below it are filled with null, so a high id can be
    // added on its own.
    auto& table = Globals::data_enemies;
    while (table.size() < static_cast<size_t>(id)) table.push_back(nullptr);
    auto& slot = table[static_cast<size_t>(id) - 1];
    // A second call with the same id replaces the record and ends references to the old one.
    // Adding other ids is harmless to held references, since the table owns pointers and the
    // records do not move.
    slot = std::make_unique<RPG::Enemy>();
    slot->id = id;
    slot->name = "imp";
    // The record's stats start at index 1, while a battler's start at 0; index 0 of the record is
    // not one of the eight.
    for (size_t i = 1; i <= Game_Battler::kStatCount; ++i) slot->stats[i] = stat;
    return *slot;
  }

  // Reads through GetChar, so the effects of states on the battler are included.
  static std::vector<int32_t> Stats(const Game_Battler& b) {
    std::vector<int32_t> stats;
    for (int32_t stat = 0; stat < Game_Battler::kStatCount; ++stat) stats.push_back(b.GetChar(stat));
    return stats;
  }
};

TEST_F(SummonBattlerTest, ACreatureAddsItsSummonersStatsAndJoinsItsUnit) {
  RPG::Enemy& record = Record(1, 5);
  record.stats[1] = 10;
  record.stats[3] = 60;
  // The table has room for indices 0 and 1 only, so element 2 lies outside it.
  record.element_ranks = RPG::Table(2);
  record.element_ranks.set(1, 0, 0, 5);
  auto summoner = TestBattler::Living();
  summoner->base = {40, 1, 2, 3, 4, 5, 6, 7};
  summoner->level = 7;
  summoner->set_friends_unit(&party);

  Game_Summon summon(record, summoner.get(), nullptr);
  // Each stat is the record's plus the summoner's. The first is 10 + 40 = 50, the third 60 + 2 =
  // 62, and the rest add 5, as in 1 + 5 = 6.
  EXPECT_EQ(Stats(summon), (std::vector<int32_t>{50, 6, 62, 8, 9, 10, 11, 12}));
  // The sums must go into the summon's own data; written to the shared record, they would grow
  // with every summoning.
  EXPECT_EQ(record.stats[1], 10) << "the database record is left alone";
  EXPECT_EQ(summon.get_friends_unit(), &party);
  EXPECT_EQ(summon.side, 4);
  EXPECT_EQ(summon.get_summoner(), summoner.get());
  EXPECT_EQ(summon.get_level(), 7);
  EXPECT_EQ(summon.hp, summon.get_maxhp());
  EXPECT_GT(summon.mp, 0);
  EXPECT_EQ(summon.mp, summon.get_maxmp());
  EXPECT_EQ(summon.cached_maxmp, summon.get_maxmp());
  EXPECT_EQ(summon.element_ranks(1), 5);
  EXPECT_EQ(summon.element_ranks(2), 3) << "elements beyond the record's list are neutral";

  State(4).param_list = {Game_Battler::kMig};
  State(4).int_c = 5;
  summon.apply_state_add(4, 1, nullptr);
  EXPECT_EQ(summon.get_mig(), 55) << "its own states count";
  // The setter stores the difference from the current value, states included: 60 - 55 leaves 5 in
  // mig_plus, not 10.
  summon.set_mig(60);
  EXPECT_EQ(summon.get_mig(), 60);
  EXPECT_EQ(summon.mig_plus, 5);
}

TEST_F(SummonBattlerTest, AChainSummonGrowsByTwiceItsUnitsHighestLevel) {
  RPG::Enemy& record = Record(1, 5);
  record.level = 3.0f;
  LeveledUnit unit;
  unit.max_level = 12;
  Game_Summon grown(record, nullptr, &unit);
  // With no summoner, the unit's highest level of 12 counts twice: 5 + 2 * 12 = 29 for each stat.
  EXPECT_EQ(Stats(grown), std::vector<int32_t>(8, 29));
  EXPECT_EQ(grown.get_friends_unit(), &unit);
  EXPECT_EQ(grown.get_summoner(), nullptr);
  // The level comes from the record's 3.0, not from the unit's 12, which only feeds the stats.
  EXPECT_EQ(grown.get_level(), 3);
  Game_Summon alone(record, nullptr, nullptr);
  // Without a summoner or a unit there is nothing to grow by, and the record's stats stand.
  EXPECT_EQ(Stats(alone), std::vector<int32_t>(8, 5));
}

TEST_F(SummonBattlerTest, ACopyTakesTheStatsWithoutStatesAndStartsWithFullHpAndNoMp) {
  auto weapon = std::make_unique<RPG::Weapon>();
  weapon->id = 1;
  Globals::data_weapons.push_back(std::move(weapon));
  auto skill = std::make_unique<RPG::Skill>();
  skill->id = 1;
  Globals::data_skills.push_back(std::move(skill));
  RPG::Enemy& record = Record(1, 20);
  record.name = "wolf";
  record.display_name = "Grey Wolf";
  record.battler_name = "wolf_grey";
  // Index 0 carries the graphic parameter, which the copy must take over along with the stats.
  record.stats[0] = 4;
  record.level = 6;
  record.weapon_id = 1;
  record.tags = {"beast"};
  RPG::Enemy_Action bite;
  bite.kind = 1;
  record.actions = {bite};
  Game_Enemy source(0, 1, nullptr);
  State(4).param_list = {Game_Battler::kMig};
  State(4).int_c = 5;
  source.apply_state_add(4, 1, nullptr);
  // Shows that the state really raises the source from 20 to 25; otherwise the copy's 20 below
  // would prove nothing.
  ASSERT_EQ(source.get_mig(), 25);

  Game_Summon copy(source, &party);
  EXPECT_EQ(copy.get_enemy().id, Game_Summon::kCopyRecordId);
  EXPECT_EQ(Stats(copy), std::vector<int32_t>(8, 20)) << "state effects are not copied";
  EXPECT_EQ(copy.get_enemy().name, "wolf");
  EXPECT_EQ(copy.get_name(), "wolf_grey") << "another battler is named by its graphic";
  EXPECT_EQ(copy.get_loc_name(), "wolf_grey") << "without the shared record the copy keeps its own name";
  EXPECT_EQ(copy.graphic_param, 4);
  EXPECT_EQ(copy.get_level(), 6);
  EXPECT_EQ(copy.get_tags(), std::vector<std::string>{"beast"});
  EXPECT_NE(copy.get_weapon(), nullptr);
  ASSERT_EQ(copy.get_all_actions().size(), 1U);
  EXPECT_EQ(copy.get_all_actions()[0].kind, 1);
  EXPECT_EQ(copy.get_all_actions()[0].skill_id, 1);
  EXPECT_EQ(copy.get_friends_unit(), &party);
  EXPECT_EQ(copy.hp, copy.get_maxhp());
  // A maximum above zero shows that the copy's mp of 0 is a chosen start and not the result of
  // having no mp to hold.
  EXPECT_GT(copy.get_maxmp(), 0);
  EXPECT_EQ(copy.mp, 0);

  // The shared record supplies the shown name for copies, so it is added before the second copy is
  // made.
  Record(Game_Summon::kCopyNameRecordId, 1).display_name = "Mirror Image";
  source.graphic_name.clear();
  Game_Summon named(source, &party);
  // The fallback is the record's plain name, not its display name "Grey Wolf".
  EXPECT_EQ(named.get_name(), "wolf") << "without a graphic, by its name";
  EXPECT_EQ(named.get_loc_name(), "Mirror Image");
}

TEST_F(SummonBattlerTest, ASummonCollapsesOnlyWhenDeadInBattle) {
  // Neither a summoner nor a unit is needed to build a summon.
  Game_Summon summon(Record(1, 5), nullptr, nullptr);
  summon.hp = 0;
  summon.perform_collapse();
  EXPECT_FALSE(summon.collapse) << "outside a battle";
  InBattle();
  summon.hp = 1;
  summon.perform_collapse();
  EXPECT_FALSE(summon.collapse);
  summon.hp = 0;
  // Both conditions hold for the first time here. The flag was still false after the two earlier
  // calls, so this call is the one that sets it.
  summon.perform_collapse();
  EXPECT_TRUE(summon.collapse);
}

}  // namespace summon_rules_test
