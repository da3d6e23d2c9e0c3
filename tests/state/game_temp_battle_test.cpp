// While a battle runs the characters live on the battle map; a new game has a troop, a battle map
// and a battle log to fight with.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "harness/world_globals.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "state/game_temp.h"

namespace {

TEST(GameTempBattle, InBattleTheCharactersLiveOnTheBattleMap) {
  harness::ResetWorldGlobals();
  Globals::game_map = std::make_shared<Game_Map>();
  Globals::game_battle = std::make_shared<Game_Battle>();
  Globals::game_set = Globals::game_map;
  Game_Temp temp;
  temp.set_in_battle(true);
  EXPECT_TRUE(temp.get_in_battle());
  EXPECT_EQ(&Game_Set::current(), Globals::game_battle.get());
  temp.set_in_battle(false);
  EXPECT_EQ(&Game_Set::current(), Globals::game_map.get());
  harness::ResetWorldGlobals();
}

}  // namespace
