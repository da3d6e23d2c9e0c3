// Battle actions: kinds, validity, targets and the enemy's choice of target; and the battle log.
#include <string>

#include "battle/game_battle_action.h"
#include "battle/game_battle_log.h"
#include "data/enemy_action.h"
#include "engine_fixture.h"

namespace {

using engine_fixture::EngineTest;
using engine_fixture::TestBattler;

// One user faces three foes, enough to tell a chosen target, the first living one and the whole
// side apart.
class ActionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    user = &Add(0);
    for (int i = 0; i < 3; ++i) foes.push_back(&Add(1));
    Sides();
  }

  // Rewrites skill 1 with the given scope and asks the user's action for its targets, so one test
  // can go through many scopes with the same action.
  std::vector<Game_Battler*> Targets(int32_t scope, int32_t target_index) {
    Skill(1, scope);
    user->action->clear();
    user->action->set_skill(1);
    // The index is set after clear(), which puts it back to -1, meaning that no target was chosen.
    user->action->target_index = target_index;
    return user->action->make_targets(rng);
  }

  TestBattler* user = nullptr;
  std::vector<TestBattler*> foes;
  Random rng{3};
};

TEST_F(ActionTest, ADualSkillAtADeadEnemyStrikesTheFirstLivingOneTwice) {
  foes[2]->hp = 0;
  // Index 2 points at a fallen foe, so both strikes move to the first living one; with foe 0 down
  // as well they move on to foe 1. An index that points at a living foe is kept.
  EXPECT_EQ(Targets(3, 2), (std::vector<Game_Battler*>{foes[0], foes[0]}));
  foes[0]->hp = 0;
  EXPECT_EQ(Targets(3, 2), (std::vector<Game_Battler*>{foes[1], foes[1]}));
  EXPECT_EQ(Targets(3, 1), (std::vector<Game_Battler*>{foes[1], foes[1]}));
}

TEST_F(ActionTest, TargetsByScope) {
  const std::vector<Game_Battler*> all(foes.begin(), foes.end());
  EXPECT_EQ(Targets(1, 1), std::vector<Game_Battler*>{foes[1]});
  EXPECT_EQ(Targets(2, -1), all);
  EXPECT_EQ(Targets(11, -1), std::vector<Game_Battler*>{user});
  EXPECT_EQ(Targets(7, -1), std::vector<Game_Battler*>{user});
  EXPECT_TRUE(Targets(9, -1).empty());  // nobody has fallen
  EXPECT_EQ(Targets(5, -1).size(), 2u);
  // Three random draws among one survivor hit it three times.
  foes[0]->hp = foes[1]->hp = 0;
  EXPECT_EQ(Targets(6, -1), (std::vector<Game_Battler*>{foes[2], foes[2], foes[2]}));
  // A forced action keeps its targets, less the dead.
  user->action->forcing = true;
  // The targets are given directly and the scope no longer matters: of foes 0 and 2 the first has
  // fallen, so only foe 2 remains.
  user->action->targets = {foes[0], foes[2]};
  EXPECT_EQ(user->action->make_targets(rng), std::vector<Game_Battler*>{foes[2]});
}

TEST_F(ActionTest, AttackTargetsFollowTheRestriction) {
  user->action->set_attack();
  user->action->target_index = 2;
  EXPECT_EQ(user->action->make_targets(rng), std::vector<Game_Battler*>{foes[2]});
  State(5).restriction = 3;  // attacks its own side
  // The user is alone on its side, so an attack on its own side can only hit the user, and the
  // chosen index 2 no longer counts.
  user->state_ids.push_back(5);
  EXPECT_EQ(user->action->make_targets(rng), std::vector<Game_Battler*>{user});
}

TEST_F(ActionTest, ValidityAndKinds) {
  Game_BattleAction& action = *user->action;
  EXPECT_TRUE(action.get_nothing());
  EXPECT_FALSE(action.get_valid());
  action.set_guard(10);
  EXPECT_TRUE(action.get_guard());
  EXPECT_EQ(action.guard_length, 10);
  EXPECT_TRUE(action.get_valid());
  RPG::Skill& costly = Skill(1, 1);
  // The cost is set beyond what the battler can pay. A forced action skips that check, which is
  // why the same skill turns valid once forcing is set.
  costly.mp_cost = 1000;
  action.set_skill(1);
  EXPECT_FALSE(action.get_valid());  // cannot pay
  action.forcing = true;
  EXPECT_TRUE(action.get_valid());
  action.clear();
  EXPECT_FALSE(action.forcing);
  EXPECT_EQ(action.target_index, -1);
}

TEST_F(ActionTest, AnEnemyPicksALivingTargetOrDropsItsAction) {
  Game_BattleAction& action = *foes[0]->action;
  action.set_attack();
  // The user is the only opponent, so the random pick has one possible outcome and the test does
  // not depend on the seed.
  action.decide_random_target(nullptr, rng);
  EXPECT_EQ(action.target, user);
  EXPECT_EQ(action.target_index, 0);
  action.decide_last_target();
  EXPECT_EQ(action.target, user);
  user->hp = 0;
  // A target that has fallen since it was chosen turns the action into nothing. The attack is
  // therefore set again below before the random pick is tried with nobody left alive.
  action.decide_last_target();
  EXPECT_TRUE(action.get_nothing());
  action.set_attack();
  action.decide_random_target(nullptr, rng);
  EXPECT_TRUE(action.get_nothing());
}

TEST(BattleLog, KeepsTwentyDistinctLines) {
  Game_BattleLog log;
  for (int i = 1; i <= 20; ++i) log.AddLine("line " + std::to_string(i));
  EXPECT_EQ(log.get_lines(), 20);
  // The flag is lowered by hand so that the next lines show which additions raise it: a repeated
  // line does not, a new one does.
  log.changed = false;
  // The repeated line sits in the middle of the log, so the check for duplicates covers all the
  // kept lines and not just the latest.
  log.AddLine("line 7");
  EXPECT_EQ(log.get_lines(), 20);
  EXPECT_FALSE(log.changed);
  log.AddLine("line 21");
  EXPECT_EQ(log.get_lines(), 20);
  EXPECT_EQ(log.GetFirstLine(), "line 2");
  EXPECT_EQ(log.lines.back(), "line 21");
  EXPECT_TRUE(log.changed);
  log.removeFirst();
  EXPECT_EQ(log.GetFirstLine(), "line 3");
  log.Clear();
  EXPECT_EQ(log.GetFirstLine(), "");
}

}  // namespace
