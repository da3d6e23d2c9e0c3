// The sample troops set up as the game's troop: the two slimes carry letters, the chief's hidden
// slime none, and the chief's taunt runs on turn 1 only, once.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "battle/game_enemy.h"
#include "harness/sample_game_test.h"
#include "map/game_interpreter.h"
#include "state/game_troop.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace {

class SampleTroop : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(false);
  }

};

TEST_F(SampleTroop, TwoSlimesShowLettersAndTheChiefsHiddenSlimeHasNone) {
  Game_Troop& troop = *Globals::game_troop;
  troop.setup(1);
  ASSERT_EQ(troop.enemies.size(), 2u);
  const std::string slime = troop.enemies[0]->base_name;
  EXPECT_EQ(troop.enemies[0]->get_name(), slime + " A");
  EXPECT_EQ(troop.enemies[1]->get_name(), slime + " B");
  troop.setup(3);
  ASSERT_EQ(troop.enemies.size(), 2u);
  EXPECT_EQ(troop.enemies[0]->get_name(), troop.enemies[0]->base_name);
  EXPECT_TRUE(troop.enemies[1]->name_suffix.empty());
}

TEST_F(SampleTroop, TheChiefTauntsOnTheFirstTurnOnce) {
  Game_Troop& troop = *Globals::game_troop;
  troop.setup(3);
  int32_t taunts = 0;
  for (int32_t turn = 0; turn < 4; ++turn) {
    troop.setup_battle_event();
    if (troop.interpreter->running()) ++taunts;
    EXPECT_EQ(troop.interpreter->running(), turn == 1) << turn;
    troop.interpreter->clear();
    troop.increase_turn();
  }
  EXPECT_EQ(taunts, 1);
}

}  // namespace
