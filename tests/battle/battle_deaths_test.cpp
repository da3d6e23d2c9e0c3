// Battlers leaving and joining a running battle: booked deaths after their death skills, summons
// falling with their summoner, dead summons cleaned out with the indexes behind them renumbered,
// summons joining with a turn and refreshing their unit once, and revivals.
#include <memory>
#include <vector>

#include "battle/battle_perk_hooks.h"
#include "battle/game_summon.h"
#include "battle/token.h"
#include "data/enemy.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;
using Type = BattleEvent_Type;

// Perks that grant every member two skills cast before it dies.
class DeathSkills : public BattlePerkHooks {
 public:
  std::vector<int32_t> getDeathSkills(Game_Unit&, Game_Battler&) override { return {7, 8}; }
};

class BattleDeathsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    record.id = 1;
    record.name = "imp";
  }

  Scene_BattleHeadless& Running() {
    Scene_BattleHeadless& battle = Engine();
    battle.setup();
    return battle;
  }

  // A summon of `summoner` joining the battle with a turn.
  Game_Summon& Summon(Scene_BattleHeadless& battle, TestBattler& summoner) {
    auto summon = std::make_shared<Game_Summon>(record, &summoner, summoner.get_friends_unit());
    Game_Summon& joined = *summon;
    battle.AddSummon(*summoner.get_friends_unit(), std::move(summon), true);
    return joined;
  }

  RPG::Enemy record;
};

TEST_F(BattleDeathsTest, DeathSkillsAreCastRightBeforeTheBookedDeath) {
  TestBattler& hero = Add(0);
  Add(1);
  Scene_BattleHeadless& battle = Running();
  DeathSkills perks;
  battle.perks = &perks;
  battle.timeline.clear();
  battle.now = 5.0f;
  battle.bookBattlerDeath(hero);
  const auto filed = Timeline();
  ASSERT_EQ(filed.size(), 3u);
  const Type order[] = {Type::ForcedSkill, Type::ForcedSkill, Type::Death};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(filed[i].type, order[i]);
    EXPECT_NEAR(filed[i].key, 5.0f + 0.0001f * static_cast<float>(i + 1), 1e-5f);
  }
}

TEST_F(BattleDeathsTest, ASummonFallsWithItsSummonerAndLeavesAtTheNextCleanUp) {
  TestBattler& hero = Add(0);
  Add(0);
  TestBattler& foe = Add(1);
  Scene_BattleHeadless& battle = Running();
  Game_Summon& first = Summon(battle, hero);
  Game_Summon& second = Summon(battle, hero);
  EXPECT_EQ(first.battle_index, 3);
  EXPECT_EQ(second.battle_index, 4);
  EXPECT_EQ(first.get_index(), 2) << "after the two members";

  first.set_hp(0);
  hero.set_hp(0);
  EXPECT_TRUE(second.get_dead()) << "offline, a summon dies with its summoner";
  // A turn of the foe filed after the summons keeps pointing at the foe once they are gone.
  foe.next_turn_time = 50.0f;
  battle.AddBattlerTurn(foe);
  battle.cleanDeadSummon();
  EXPECT_EQ(battle.battlers.size(), 3u);
  EXPECT_EQ(party.summons.size(), 0u);
  EXPECT_EQ(foe.battle_index, 2);
  for (const auto& entry : Timeline()) EXPECT_LT(entry.battler, 3);
}

TEST_F(BattleDeathsTest, ASummonJoiningWithATurnActsBetweenOneAndTwoUnitsLater) {
  TestBattler& hero = Add(0);
  Add(1);
  for (int32_t seed = 1; seed <= 10; ++seed) {
    engine_.reset();
    Engine(seed);
    Scene_BattleHeadless& battle = Running();
    battle.now = 3.0f;
    Game_Summon& summon = Summon(battle, hero);
    EXPECT_GE(summon.next_turn_time, 4.0f);
    EXPECT_LT(summon.next_turn_time, 5.0f);
    party.summons.clear();
  }
}

TEST_F(BattleDeathsTest, ASummonJoiningRefreshesItsUnitsPassiveStatesOnce) {
  // The hero's permanent passive puts one token on it at every refresh of its unit; tokens take
  // ids in turn, so the ids used while the summon joins count the refreshes.
  RPG::Skill& passive = Skill(1, 11);
  passive.skill_kind = 1;
  passive.state_set = {30};
  passive.int_list_b = {1};
  TestBattler& hero = Add(0);
  hero.skills_id = {1};
  Add(1);
  Scene_BattleHeadless& battle = Running();
  ASSERT_TRUE(hero.state(30));
  const int32_t before = Token(30, 1, nullptr).id;
  Summon(battle, hero);
  EXPECT_EQ(Token(30, 1, nullptr).id - before, 2) << "one passive token made, for one refresh";
  EXPECT_EQ(hero.state_tokens.at(30).size(), 1u);
  party.summons.clear();
}

TEST_F(BattleDeathsTest, ARevivedBattlerWaitsSixUnitsScaledByItsConstitution) {
  TestBattler& hero = Add(0);
  Add(1);
  hero.base[TestBattler::kCons] = 100;
  Scene_BattleHeadless& battle = Running();
  battle.last_turn_time = 7.0f;
  battle.on_battler_resurrection(hero);
  EXPECT_FLOAT_EQ(hero.next_turn_time, 10.0f);
}

}  // namespace
