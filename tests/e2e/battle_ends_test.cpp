// How battles end, played through input on the Greenway: the warlord, who may be neither fled from
// nor lost to, beats a new party, the screen fades out into the game-over scene and the battle is
// over; the bandit chief, who may be lost to, beats a worn-out party and his event goes on with
// its lose branch: his parting words, and the party healed; and a random battle the ranger flees
// from, choosing Flee in the command list with the keys. Screenshots are kept in <build>/battle_ends/.
#include <gtest/gtest.h>

#include "app/graphics_management.h"
#include "battle/game_battler.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_target_enemy.h"
#include "state/game_actor.h"
#include "state/party_stats.h"
#include "data/account_preferences.h"
#include "earlier_frame.h"
#include "data/usable_item.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "harness/sample_party.h"
#include "play_fixture.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "ui/scene_gameover.h"
#include "ui/scene_map.h"

namespace {

using platform::Keys;

// The bridge boss and the warlord on the Greenway; each is spoken to from the tile below.
constexpr int32_t kBoss = 1, kBossX = 20, kBossY = 15;
constexpr int32_t kWarlordX = 36, kWarlordY = 8;
constexpr int32_t kFacingUp = 8;

class BattleEnds : public PlayTest {
 protected:
  BattleEnds() : PlayTest("battle_ends") {}

  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static Scene_Battle* BattleScene() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }

  // A new game on the Greenway, standing below (x, y) and facing it, with no random battles and
  // the battles' seed fixed.
  void StandBelow(int32_t x, int32_t y) {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
    runner->Step(30);
    NoEncounters();
    Player().reserve_transfer(kField, x, y + 1, kFacingUp);
    ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
    Settle();
    SeedRules(20261218);
  }

  // Speaks to what the player faces and reads its first words; the battle they lead to opens.
  Scene_Battle* Challenge(const std::string& words) {
    Press(Keys::Enter);
    EXPECT_TRUE(StepUntil(MessageUp, 30));
    StepUntil([&] { return TypedText() == words; }, 120);
    EXPECT_EQ(TypedText(), words);
    runner->Step(10);
    Press(Keys::Enter);
    EXPECT_TRUE(StepUntil([] { return !MessageUp(); }, 30));
    StepUntil([] { return BattleScene() != nullptr; }, 180);
    return BattleScene();
  }
};

TEST_F(BattleEnds, ALostBattleThatMayNotBeLostFadesOutIntoTheGameOver) {
  StandBelow(kWarlordX, kWarlordY);
  Scene_Battle* battle = Challenge("Nobody leaves my camp standing.");
  ASSERT_NE(battle, nullptr);
  Shot("1_warlord");
  // Accept held all the way: the stage plays at turbo speed.
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([&] { return battle->gameover_pending; }, 12000)) << "the party never fell";
  for (Game_Battler* member : Globals::game_party->members()) EXPECT_EQ(member->get_hp(), 0);
  // The screen fades out while the stage goes on; the game-over scene comes once it is dark.
  ASSERT_TRUE(Globals::graphics->fading_out);
  runner->Step(Scene_Battle::kGameOverFade / 2);
  EXPECT_EQ(BattleScene(), battle);
  Shot("2_fading");
  runner->Key(Keys::Enter, false);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Gameover*>(Globals::get_scene()) != nullptr; },
                        Scene_Battle::kGameOverFade));
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  Settle();
  Shot("3_game_over");
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the game over";
}

TEST_F(BattleEnds, ABossWhoMayBeLostToSendsTheBeatenPartyOnHealedByHisLoseBranch) {
  StandBelow(kBossX, kBossY);
  Scene_Battle* battle = Challenge("Halt!");
  ASSERT_NE(battle, nullptr);
  // A worn-out party: one blow each fells them. Accept held: the party fights on by auto-battle.
  for (Game_Battler* member : Globals::game_party->members()) member->set_hp(1);
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 12000)) << "the battle never ended";
  runner->Key(Keys::Enter, false);
  runner->Step(2);
  // Back on the field, not at the game over: the chief's parting words, then the party is healed.
  ASSERT_NE(MapScene(), nullptr);
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  ASSERT_TRUE(StepUntil(MessageUp, 120));
  StepUntil([] { return TypedText() == "Come back stronger."; }, 120);
  EXPECT_EQ(TypedText(), "Come back stronger.");
  Shot("4_boss_won");
  // The battle's recovery left the fallen at 1 hp.
  for (Game_Battler* member : Globals::game_party->members()) EXPECT_EQ(member->get_hp(), 1);
  runner->Step(10);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !MessageUp(); }, 60));
  runner->Step(5);
  for (Game_Battler* member : Globals::game_party->members()) EXPECT_EQ(member->get_hp(), member->get_maxhp());
  // He still holds the bridge.
  EXPECT_FALSE(Globals::game_map->events.at(kBoss)->erased);
  EXPECT_EQ(Player().x, kBossX);
  EXPECT_EQ(Player().y, kBossY + 1);
  Settle();
  Shot("5_healed");
}

TEST_F(BattleEnds, TheRangerFleesARandomBattleAndTheFieldGoesOn) {
  StandBelow(20, 14);
  // The ranger's class has reached level 2: Flee is learned and sits in its second slot.
  constexpr int32_t kFlee = harness::kFleeSkill;
  Game_Actor* ranger = harness::RangerWhoFlees();
  ASSERT_NE(ranger, nullptr);
  const int32_t fled = Globals::game_party->party_stats->get_battles_fled();

  // Back and forth across the grass until something jumps out.
  Globals::game_system->encounter_disabled = false;
  for (int walk = 0; walk < 40 && !BattleScene(); ++walk) {
    Walk(walk % 2 == 0 ? Keys::Right : Keys::Left, 3);
    StepUntil([] { return BattleScene() != nullptr; }, 60);
  }
  Scene_Battle* battle = BattleScene();
  ASSERT_NE(battle, nullptr) << "no encounter on the field";
  const int32_t x = Player().x, y = Player().y;
  ASSERT_TRUE(StepUntil([&] { return !battle->get_transitioning(); }, 60));

  // The others attack; on the ranger's turn Down reaches Flee, Enter chooses it and Enter again
  // confirms the ranger itself as its target.
  const auto choosing = [&] { return battle->command_window->active && !battle->get_animation() && !battle->wait_count; };
  bool chosen = false;
  for (int turn = 0; turn < 12 && !chosen && BattleScene(); ++turn) {
    ASSERT_TRUE(StepUntil([&] { return !BattleScene() || choosing(); }, 1500));
    if (!BattleScene()) break;
    if (battle->active_battler != ranger) {
      Press(Keys::Enter);
      Press(Keys::Enter);
      continue;
    }
    for (int row = 0; row < 4 && battle->command_window->skill()->id != kFlee; ++row) {
      Press(Keys::Down);
      runner->Step(15);
    }
    ASSERT_EQ(battle->command_window->skill()->id, kFlee);
    Shot("6_flee");
    Press(Keys::Enter);
    ASSERT_TRUE(battle->status_window->target_mode) << "Flee aims at the ranger itself";
    Press(Keys::Enter);
    chosen = true;
  }
  ASSERT_TRUE(chosen) << "the ranger never had a turn";
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 1200)) << "the party never got away";
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  EXPECT_EQ(Globals::game_party->party_stats->get_battles_fled(), fled + 1);
  EXPECT_EQ(Globals::game_map->get_map_id(), kField);
  EXPECT_EQ(Player().x, x);
  EXPECT_EQ(Player().y, y);
  Settle();
  Shot("7_fled");
}

}  // namespace
