// Enemies and summons against the sample party: the party is targeted by hate, the hate an actor
// draws is counted in its statistics, and a copy of a party member is named after its class.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "arena/game_super_enemy.h"
#include "battle/game_battle_action.h"
#include "battle/game_enemy.h"
#include "battle/game_summon.h"
#include "data/state.h"
#include "harness/sample_database.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_unit.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace enemy_sample_test {

// The enemy side the sample enemies stand on in these tests.
class SampleFoes : public Game_Unit {
 public:
  Side get_side() const override { return kTroopSide; }
  std::vector<Game_Battler*> members() const override { return list; }
  // A place outside the list, negative ones included, gives null instead of failing.
  Game_Battler* member(int32_t index) const override {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
  }
  int32_t get_max_level() const override { return 1; }
  // The pointers are borrowed. The tests here leave the list empty: an enemy needs this unit for
  // its side and its opponent, not as a listed member.
  std::vector<Game_Battler*> list;
};

class EnemySampleTest : public ::testing::Test {
 protected:
  // The sample database is built once and shared by the tests of this suite. A test that changes a
  // record must put it back, or the later ones see the change.
  static void SetUpTestSuite() { sample_ = std::make_unique<harness::SampleDatabase>(); }
  static void TearDownTestSuite() { sample_.reset(); }

  // The order matters: the game objects must exist before the party gets its members, and the
  // opponent must be known before a test makes an enemy, because the size of the hate table comes
  // from the opposing unit.
  void SetUp() override {
    Globals::random = std::make_unique<Random>(3);
    Globals::presentation_random = std::make_unique<Random>(4);
    Scene_Loading::create_game_objects();
    Globals::game_party->setup_starting_members();
    foes.opponent = Globals::game_party.get();
  }

  Game_Party& Party() { return *Globals::game_party; }

  SampleFoes foes;
  Random draws{5};
  static inline std::unique_ptr<harness::SampleDatabase> sample_;
};

TEST_F(EnemySampleTest, AnEnemyTargetsThePartyMemberItHatesMost) {
  const std::vector<Game_Battler*> members = Party().members();
  ASSERT_GE(members.size(), 2U);
  Game_Enemy enemy(0, 1, &foes);
  ASSERT_TRUE(enemy.hate);
  ASSERT_EQ(enemy.hate->size(), members.size());
  // Each place starts at 100, so 900 puts member 1 far ahead. Ten calls in a row show that no
  // random choice is involved while one member is hated most.
  enemy.set_hate(1, 900);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Party().smart_target(&enemy, draws), members[1]);

  // A member at 0 hp is passed over even with the highest hate, and the choice falls to another.
  members[1]->hp = 0;
  EXPECT_NE(Party().smart_target(&enemy, draws), members[1]);
  enemy.hate.reset();
  EXPECT_NE(Party().smart_target(&enemy, draws), nullptr) << "without a table a random member is taken";
}

// A hero of another player's record aims as the player's own heroes aim, at a random foe, so an
// emulation of its battle, whose heroes keep no hate, aims the same.
TEST_F(EnemySampleTest, APlayerRecordEnemyAimsAtRandomNotByHate) {
  const std::vector<Game_Battler*> members = Party().members();
  ASSERT_GE(members.size(), 2U);
  Game_Enemy plain(0, 1, &foes);
  Game_SuperEnemy mirrored(1, 1, &foes);
  // Sets keep each target once, so their size tells how many different members were aimed at over
  // the 24 rounds.
  std::set<Game_Battler*> plain_aims, mirrored_aims;
  // The cast gives both entries of the braced list the same type; without it the element type of
  // the loop could not be deduced.
  for (Game_Enemy* enemy : {&plain, static_cast<Game_Enemy*>(&mirrored)}) {
    ASSERT_TRUE(enemy->hate);
    enemy->set_hate(1, 900);
    enemy->action = std::make_unique<Game_BattleAction>(enemy);
  }
  for (int i = 0; i < 24; ++i) {
    for (Game_Enemy* enemy : {&plain, static_cast<Game_Enemy*>(&mirrored)}) {
      enemy->action->set_attack();
      enemy->action->decide_random_target(nullptr, draws);
      (enemy == &plain ? plain_aims : mirrored_aims).insert(enemy->action->target);
    }
  }
  EXPECT_EQ(plain_aims, std::set<Game_Battler*>{members[1]}) << "an enemy of the game aims by hate";
  EXPECT_GT(mirrored_aims.size(), 1U) << "a player's hero aims at random";
}

TEST_F(EnemySampleTest, HateTowardAnActorCountsInItsStatistics) {
  Game_Actor* leader = Party().actor(0);
  ASSERT_TRUE(leader && leader->stats);
  // The count is read first and compared as a difference, so the test does not depend on where the
  // statistics start.
  const int32_t before = leader->stats->get_hate_generated();
  Game_Enemy enemy(0, 1, &foes);
  enemy.add_hate(0, 25);
  enemy.add_hate(0, 0);
  // Lowering hate changes the table but not the statistics. The table ends at 100 + 25 + 0 - 40 =
  // 85, while the actor is credited with the 25 alone.
  enemy.add_hate(0, -40);
  EXPECT_EQ(leader->stats->get_hate_generated(), before + 25);
  EXPECT_FLOAT_EQ(enemy.hate_toward(0), 85.0f);
}

TEST_F(EnemySampleTest, ACopyOfAMemberIsNamedAfterItsClassAndLeavesItsStatesBehind) {
  Game_Actor& leader = *Party().actor(0);
  RPG::State& might_up = *Globals::data_states.at(3);
  // The old values are kept because the record belongs to the shared database; they are written
  // back at the end.
  const std::vector<int32_t> list_before = might_up.param_list;
  const int32_t change_before = might_up.int_c;
  might_up.param_list = {Game_Battler::kMig};
  might_up.int_c = 5;
  const int32_t might = leader.get_mig();
  leader.add_state(might_up.id, 1, nullptr);
  // This makes sure that the state really raises the leader's might. Otherwise a copy with the
  // plain value would prove nothing about states being left behind.
  ASSERT_EQ(leader.get_mig(), might + 5);

  Game_Summon copy(leader, &Party());
  char expected[32];
  // The class id is padded to three digits, so class 7 gives the prefix followed by 007.
  std::snprintf(expected, sizeof expected, "%s%03d", Game_Summon::kCopyNamePrefix, leader.get_class_id());
  EXPECT_EQ(copy.get_mig(), might);
  EXPECT_EQ(copy.get_name(), expected);
  EXPECT_EQ(copy.get_loc_name(), expected) << "the sample has no shared copy record";
  EXPECT_EQ(copy.get_level(), leader.get_level());
  // A copy starts with full hp but with no mp, whatever the leader has at that moment.
  EXPECT_EQ(copy.hp, copy.get_maxhp());
  EXPECT_EQ(copy.mp, 0);

  leader.remove_state(might_up.id, 1, nullptr);
  might_up.param_list = list_before;
  might_up.int_c = change_before;
}

}  // namespace enemy_sample_test
