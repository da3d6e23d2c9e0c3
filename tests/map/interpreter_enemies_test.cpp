// Enemy and battle commands on the sample troops while a headless battle of the sample party runs
// against them: hp, mp and states, appearance and transformation, battle animations, a forced
// action the event waits for, and the abort.
#include <memory>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/game_battle_action.h"
#include "battle/game_enemy.h"
#include "battle/headless_battles.h"
#include "battle/scene_battle_headless.h"
#include "interpreter_battle_fixture.h"
#include "map/game_map.h"
#include "map/script_keywords.h"
#include "state/game_actor.h"
#include "state/game_variables.h"
#include "typed_command.h"

namespace interpreter_test {
namespace {

namespace K = ScriptKeywords;

// The sample troops: two slimes; the bandit chief with a hidden slime.
constexpr int32_t kTwoSlimes = 1;
constexpr int32_t kChiefTroop = 3;
constexpr int32_t kBat = 2;
constexpr int32_t kDeath = 1, kPoison = 2;

// A test calls Fight before it uses enemy(), since the troop gets its members in setup. The battle
// and the interpreter work on the same troop object, so a command's effect is read straight off
// its enemies.
class InterpreterEnemiesTest : public InterpreterBattleTest {
 protected:
  // The party against a sample troop in a headless battle; the world is in battle.
  void Fight(int32_t troop_id) {
    HeadlessBattles::EquipFirstSkills(*Globals::game_party);
    troop().setup(troop_id);
    // Every fight starts from a generator built with the same constant, so a battle that is played
    // out draws the same numbers on each run.
    rules_ = std::make_unique<Random>(5);
    battle_ = std::make_unique<Scene_BattleHeadless>(Globals::database(), *Globals::game_party, troop(), *rules_,
                                                     quiet_, 100000);
    temp().set_in_battle(true);
  }
  void TearDown() override {
    temp().set_in_battle(false);
    // The battle was built on the party, the troop and rules_, so it is dropped while they still
    // exist and before the base class clears the rest.
    battle_.reset();
    InterpreterBattleTest::TearDown();
  }

  Game_Enemy& enemy(size_t i) { return *troop().enemies.at(i); }
  Game_Actor& leader() { return *Globals::game_party->actor(0); }

  BattleListener quiet_;
  std::unique_ptr<Random> rules_;
  std::unique_ptr<Scene_BattleHeadless> battle_;
};

TEST_F(InterpreterEnemiesTest, HpChangesSpareTheFallenAndKnockOutOnlyWhenAllowed) {
  Fight(kTwoSlimes);
  struct Case {
    const char* what;
    std::vector<RPG::ParameterValue> params;
    int32_t first_hp, second_hp;
    int32_t first, second;
    bool first_falls;
  };
  // The parameters are the enemy (-1 for the whole troop), 0 to gain or 1 to lose, 0 for a
  // constant or 1 for a variable, the amount, and whether the loss may kill. In the last case
  // variable 3 holds 7, so the second enemy goes from 9 to 2.
  const Case cases[] = {
      {"a lethal loss leaves the standing at 1", {-1, 1, 0, 500, false}, 5, 0, 1, 0, false},
      {"a knock-out is allowed", {0, 1, 0, 500, true}, 5, 3, 0, 3, true},
      {"the fallen are not revived", {1, 0, 0, 4, false}, 5, 0, 5, 0, false},
      {"by variable 3 (7), on the second", {1, 1, 1, 3, false}, 5, 9, 5, 2, false},
  };
  Globals::game_variables->set_Item(3, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both hp values are written anew for each case, so the knock-out of the second case does not
    // carry over: the third expects the first enemy alive again at 5.
    enemy(0).hp = c.first_hp;
    enemy(1).hp = c.second_hp;
    Run({Typed(331, c.params)});
    EXPECT_EQ(enemy(0).get_hp(), c.first);
    EXPECT_EQ(enemy(1).get_hp(), c.second);
    EXPECT_EQ(enemy(0).get_dead(), c.first_falls);
  }
  EXPECT_EQ(TakeReports(), 0);
  // Mp, and a full recovery.
  enemy(1).mp = 0;
  Run({Cmd(332, 0, {1, 0, 0, 1})});
  EXPECT_EQ(enemy(1).get_mp(), 1);
  // The second enemy comes here with 2 hp from the last case and 1 mp from the command above, so
  // one recovery has to raise both.
  Run({Cmd(334, 0, {-1})});
  EXPECT_EQ(enemy(1).get_hp(), enemy(1).get_maxhp());
  EXPECT_EQ(enemy(1).get_mp(), enemy(1).get_maxmp());
}

TEST_F(InterpreterEnemiesTest, StatesComeAndGoAndDeathOverridesImmortality) {
  Fight(kTwoSlimes);
  Run({Cmd(333, 0, {0, 0, kPoison})});
  EXPECT_TRUE(enemy(0).state(kPoison));
  EXPECT_FALSE(enemy(1).state(kPoison));
  Run({Cmd(333, 0, {0, 1, kPoison})});
  EXPECT_FALSE(enemy(0).state(kPoison));
  // The flag is set first so that the death state has something to override: the command must
  // clear it, and the enemy must then count as dead.
  enemy(1).immortal = true;
  Run({Cmd(333, 0, {1, 0, kDeath})});
  EXPECT_FALSE(enemy(1).immortal);
  EXPECT_TRUE(enemy(1).get_dead());
  Run({Cmd(333, 0, {0, 0, 99})});
  EXPECT_EQ(TakeReports(), 1) << "a state the database lacks";
}

TEST_F(InterpreterEnemiesTest, AHiddenEnemyAppearsAndAnEnemyTransforms) {
  Fight(kChiefTroop);
  Game_Enemy& slime = enemy(1);
  ASSERT_TRUE(slime.hidden);
  ASSERT_TRUE(slime.name_suffix.empty());
  Run({Cmd(335, 0, {1})});
  // The streamed text is evaluated only when the expectation fails, so ReportTexts does not empty
  // the queue on a passing run.
  EXPECT_FALSE(slime.hidden) << ReportTexts();
  EXPECT_FALSE(slime.name_suffix.empty()) << "named along with the others";
  const std::string chief_suffix = enemy(0).name_suffix;
  Run({Cmd(335, 0, {0})});
  EXPECT_EQ(enemy(0).name_suffix, chief_suffix) << "a member in sight changes nothing";
  Run({Cmd(336, 0, {1, kBat})});
  // The reference was taken before the transformation, so this relies on the enemy being changed
  // in place and not replaced by a new object.
  EXPECT_EQ(slime.get_enemy_id(), kBat);
  EXPECT_EQ(TakeReports(), 0);
  // The troop has members 0 and 1, so 2 is the first position past its end. The queue was emptied
  // just above, which makes the two reports those of these two runs.
  Run({Cmd(335, 0, {2})});
  Run({Cmd(336, 0, {0, 99})});
  EXPECT_EQ(TakeReports(), 2) << "no member at 2; no enemy 99";
  EXPECT_EQ(enemy(0).get_enemy_id(), 3);
}

TEST_F(InterpreterEnemiesTest, AnimationsShowTheirOwnIdOnStandingBattlers) {
  Fight(kTwoSlimes);
  enemy(1).hp = 0;
  // The first parameter picks the side, 0 for the enemies and 1 for the party; the second is the
  // position, with -1 for all; the third is the animation.
  Run({Cmd(337, 0, {0, -1, 7}), Cmd(337, 0, {1, 0, 3})});
  EXPECT_EQ(enemy(0).animation_id, 7) << "the animation, not the position, is shown";
  EXPECT_EQ(enemy(1).animation_id, 0) << "the fallen show none";
  EXPECT_EQ(leader().animation_id, 3);
  EXPECT_EQ(&Game_Interpreter::get_screen(), troop().screen.get()) << "screen commands act on the battle";
  // The battle object still exists here; the flag alone decides whether the screen is the troop's
  // or the map's.
  temp().set_in_battle(false);
  EXPECT_EQ(&Game_Interpreter::get_screen(), Globals::game_map->screen.get());
  Run({Cmd(337, 0, {0, 0, 9})});
  EXPECT_EQ(enemy(0).animation_id, 7) << "outside battle no battler is named";
}

TEST_F(InterpreterEnemiesTest, AForcedActionHoldsTheEventUntilTheBattleTakesIt) {
  Fight(kTwoSlimes);
  Counters counters;
  // With the first enemy out of sight, -1 has to pass over it and settle on the second.
  enemy(0).hidden = true;
  enemy(1).action->target_index = 1;
  Run({Cmd(339, 0, {0, -1, 1, 4, -3}), Count(0)});
  Game_BattleAction& action = *enemy(1).action;
  EXPECT_EQ(troop().forcing_battler, &enemy(1)) << "the first standing enemy";
  EXPECT_TRUE(action.get_isSkill());
  EXPECT_EQ(action.skill_id, 4);
  EXPECT_TRUE(action.forcing);
  EXPECT_EQ(action.target_index, 1) << "target -3 leaves the target alone";
  for (int frame = 0; frame < 3; ++frame) interpreter.update();
  EXPECT_EQ(counters[0], 0) << "the event waits while the forced action is pending";
  // Updates of the interpreter alone never release the event; playing the battle takes the forced
  // action, and the next update reaches the counter.
  battle_->Play();
  interpreter.update();
  EXPECT_EQ(counters[0], 1);
  EXPECT_EQ(troop().forcing_battler, nullptr);
  // Nobody to force: the event goes straight on.
  for (const auto& member : troop().enemies) member->hidden = true;
  Run({Cmd(339, 0, {0, -1, 0, 0, 0}), Count(0)});
  EXPECT_EQ(counters[0], 2);
  EXPECT_EQ(troop().forcing_battler, nullptr);
}

TEST_F(InterpreterEnemiesTest, TheOnlineBattleConditionHoldsInAnOnlineBattleOnly) {
  const std::string condition(K::kOnlineBattle);
  // The flag and being in battle are each tried without the other, and only both together make the
  // condition true. The base TearDown resets this static flag for later tests.
  Game_Troop::online_challenge = true;
  EXPECT_FALSE(interpreter.c_eval(condition)) << "not in battle";
  Fight(kTwoSlimes);
  EXPECT_TRUE(interpreter.c_eval(condition));
  Game_Troop::online_challenge = false;
  EXPECT_FALSE(interpreter.c_eval(condition));
  EXPECT_EQ(TakeReports(), 0);
}

}  // namespace
}  // namespace interpreter_test
