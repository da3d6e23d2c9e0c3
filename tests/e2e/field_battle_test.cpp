// A battle on the Greenway field played through input: the party walks until slimes or bats jump
// out, the map's transition hands over to the battle scene, whose halves part over 30 updates;
// the party (choosing as in auto-battle) wins, the results scene counts its experience and gold up,
// and the field comes back with the party where it stood. Screenshots are kept in <build>/field_battle/.
#include <gtest/gtest.h>

#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "data/account_preferences.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "battle/game_battler.h"
#include "state/game_actor.h"
#include "state/game_troop.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "ui/scene_map.h"

namespace {

using platform::Keys;

class FieldBattle : public PlayTest {
 protected:
  FieldBattle() : PlayTest("field_battle") {}

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_Battle* BattleScene() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }
};

TEST_F(FieldBattle, AnEncounterIsFoughtWonAndTheFieldGoesOn) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  runner->Step(30);
  Player().reserve_transfer(kField, 20, 15, 2);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  runner->Step(40);
  const int32_t gold = Globals::game_party->gold;
  const int32_t exp = Globals::game_party->get_actor_members().front()->exp;

  // Back and forth across the grass until something jumps out.
  bool met = false;
  for (int walk = 0; walk < 40 && !met; ++walk) {
    Walk(walk % 2 == 0 ? Keys::Right : Keys::Left, 4);
    met = !Globals::game_temp->get_next_scene().empty() || BattleScene() != nullptr;
  }
  ASSERT_TRUE(met) << "no encounter on the field";
  const int32_t x = Player().x, y = Player().y;
  ASSERT_TRUE(StepUntil([] { return BattleScene() != nullptr; }, 120));
  Scene_Battle& battle = *BattleScene();
  // Foes worn out already: whichever troop jumped out, the party wins.
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(1);
  Shot("1_opening");
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 60));
  runner->Step(90);
  Shot("2_fighting");

  ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 6000)) << "the battle never ended";
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  // The results: the gains count up; accept hurries them and leaves for the field.
  ASSERT_NE(dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()), nullptr);
  runner->Step(60);
  Shot("3_results");
  // Level-up points are spent on whichever stat the cursor reaches, then confirmed.
  for (int press = 0; press < 120 && !MapScene(); ++press) {
    Press(press % 4 == 3 ? Keys::Down : Keys::Enter);
    runner->Step(12);
  }
  ASSERT_NE(MapScene(), nullptr) << "the results never gave way to the field";
  Settle();
  Shot("4_field_again");
  EXPECT_EQ(Globals::game_map->get_map_id(), kField);
  EXPECT_EQ(Player().x, x);
  EXPECT_EQ(Player().y, y);
  EXPECT_GT(Globals::game_party->gold, gold);
  EXPECT_GT(Globals::game_party->get_actor_members().front()->exp, exp);
}

}  // namespace
