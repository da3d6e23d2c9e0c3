// A battle on the Greenway field played through input: the party walks until slimes or bats jump
// out, the map's transition hands over to the battle scene, whose halves part over 30 updates;
// one member chooses with the keys, the next by touch, then holding Enter lets the party fight on
// by auto-battle and win; the results scene counts its experience and gold up,
// and the field comes back with the party where it stood. Screenshots are kept in <build>/field_battle/.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_target_enemy.h"
#include "data/account_preferences.h"
#include "earlier_frame.h"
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
  // The same encounter and the same battle every run.
  SeedRules(20261218);
  const int32_t gold = Globals::game_party->gold;
  const int32_t exp = Globals::game_party->get_actor_members().front()->exp;

  // Back and forth across the grass until something jumps out.
  ASSERT_TRUE(WalkUntilAnEncounter()) << "no encounter on the field";
  const int32_t x = Player().x, y = Player().y;
  ASSERT_TRUE(StepUntil([] { return BattleScene() != nullptr; }, 120));
  Scene_Battle& battle = *BattleScene();
  Shot("1_opening");
  ASSERT_TRUE(StepUntil([&] { return !battle.get_transitioning(); }, 60));

  // A member's turn with the keys: Down highlights its skill (the turn bar predicts the later turn,
  // the mp gauge the cost), Up goes back to the attack, Enter opens the enemies, Down and Enter aim.
  // That is the first member whose skill is paid with mp; one whose turn comes before (the ranger,
  // whose second command is to flee) attacks.
  const auto choosing = [&] { return battle.command_window->active && !battle.get_animation() && !battle.wait_count; };
  const auto paid_skill = [&] {
    const auto& skills = battle.command_window->skills;
    return skills.size() > 1 && skills[1] && skills[1]->mp_cost > 0;
  };
  ASSERT_TRUE(StepUntil(choosing, 900));
  // With no picture of the map behind the scenes (the default), every frame starts afresh: nothing
  // of the frame before stays round the stage or under the results.
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows round the battle";
  for (int turn = 0; turn < 3 && !paid_skill(); ++turn) {
    const Game_Battler* attacker = battle.active_battler;
    Press(Keys::Enter);
    ASSERT_TRUE(battle.target_enemy_window->visible);
    runner->Step(kRepeatFrames);
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([&] { return choosing() && battle.active_battler != attacker; }, 1500));
  }
  ASSERT_TRUE(paid_skill()) << "no member with a skill paid with mp";
  Game_Battler* first = battle.active_battler;
  Press(Keys::Down);
  EXPECT_EQ(battle.command_window->get_index(), 1);
  EXPECT_LT(first->planned_mp_change, 0);
  Shot("2_command_preview");
  // A direction repeats only after a pause: the next one waits for it.
  runner->Step(15);
  Press(Keys::Up);
  EXPECT_EQ(battle.command_window->get_index(), 0);
  Press(Keys::Enter);
  ASSERT_TRUE(battle.target_enemy_window->visible);
  EXPECT_EQ(battle.recording->entries.back().value, Window_ActorCommand::kAttackId);
  runner->Step(15);
  Press(Keys::Down);
  ASSERT_EQ(battle.marked_targets.size(), 1u);
  Game_Battler* aimed = battle.marked_targets.front();
  EXPECT_LT(aimed->planned_hp_change, 0) << "the gauge previews the blow";
  Shot("3_target_preview");
  Press(Keys::Enter);
  EXPECT_FALSE(battle.target_enemy_window->visible);
  ASSERT_GE(battle.recording->entries.size(), 2u);
  EXPECT_EQ(battle.recording->entries.back().value, aimed->battle_index);

  // The next member's turn by touch: a tap accepts the attack, a drag down moves to the next enemy,
  // a tap aims.
  ASSERT_TRUE(StepUntil([&] { return (choosing() && battle.active_battler != first) || !BattleScene(); }, 1500));
  if (BattleScene()) {
    runner->Tap(150, 200);
    runner->Step(2);
    ASSERT_TRUE(battle.target_enemy_window->visible) << "a tap accepts the highlighted command";
    const int32_t row = battle.target_enemy_window->get_index();
    runner->Press(150, 200);
    runner->Step();
    runner->Move(150, 280);
    runner->Step(2);
    runner->Release(150, 280);
    runner->Step(3);
    if (battle.target_enemy_window->item_max > 1) {
      EXPECT_NE(battle.target_enemy_window->get_index(), row) << "a drag down moves to the next enemy";
    }
    runner->Tap(150, 200);
    runner->Step(2);
    EXPECT_FALSE(battle.target_enemy_window->visible) << "a tap aims";
    EXPECT_EQ(battle.recording->entries.back().type, Game_BattleRecording::TargetSelection);
  }

  // The rest on auto-battle: holding Enter lets the party choose, against foes worn out already.
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::min(foe->get_hp(), 1));
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 6000)) << "the battle never ended";
  runner->Key(Keys::Enter, false);
  runner->Step(2);
  EXPECT_FALSE(Globals::game_temp->get_in_battle());
  // The results: the gains count up; accept hurries them and leaves for the field.
  ASSERT_NE(dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()), nullptr);
  runner->Step(60);
  Shot("4_results");
  EXPECT_EQ(EarlierFramePixels(*runner), 0) << "an earlier frame shows under the results";
  // Level-up points are spent on whichever stat the cursor reaches, then confirmed.
  for (int press = 0; press < 120 && !MapScene(); ++press) {
    Press(press % 4 == 3 ? Keys::Down : Keys::Enter);
    runner->Step(12);
  }
  ASSERT_NE(MapScene(), nullptr) << "the results never gave way to the field";
  Settle();
  Shot("5_field_again");
  EXPECT_EQ(Globals::game_map->get_map_id(), kField);
  EXPECT_EQ(Player().x, x);
  EXPECT_EQ(Player().y, y);
  EXPECT_GT(Globals::game_party->gold, gold);
  EXPECT_GT(Globals::game_party->get_actor_members().front()->exp, exp);
}


// The Enter that moves the finished results on is no choice on the level-up page it brings up: it
// went down while the count stood done and came up with the first hero's page there, which still
// has its point to spend; only a press made on the page spends it.
TEST_F(FieldBattle, ThePressThatEndsTheResultsSpendsNoLevelUpPoint) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheMap());
  const std::vector<Game_Actor*> heroes = Globals::game_party->get_actor_members();
  ASSERT_FALSE(heroes.empty());
  for (Game_Actor* hero : heroes) hero->change_exp(hero->exp_at(hero->get_level() + 1) - 1, false);
  ASSERT_NO_FATAL_FAILURE(MeetAFieldBattle());
  for (Game_Battler* foe : Globals::game_troop->members()) foe->set_hp(std::min(foe->get_hp(), 1));
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([] { return BattleScene() == nullptr; }, 6000)) << "the battle never ended";
  runner->Key(Keys::Enter, false);
  auto* results = dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene());
  ASSERT_NE(results, nullptr);
  using Passage = KR::Scene_NewVictory::Passage_Type;
  // The count done, the results wait a moment before the first page: Enter goes down a few updates
  // before it comes and up a couple after, a quick press.
  ASSERT_TRUE(StepUntil([&] { return results->actual_passage == Passage::ToLevelUp && results->resume_delay <= 6; },
                        3000))
      << "the count never ended";
  Game_Actor& first = *heroes.front();
  ASSERT_EQ(first.pending_levelups, 1);
  const auto bonuses = first.stat_bonus;

  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([&] { return results->actual_passage == Passage::Choosing; }, 20));
  runner->Step(2);
  runner->Key(Keys::Enter, false);
  runner->Step(3);
  Shot("6_level_up_page");
  ASSERT_EQ(results->actual_passage, Passage::Choosing);
  EXPECT_EQ(results->current_actor, &first);
  EXPECT_EQ(first.pending_levelups, 1) << "the press that ended the results spent the point";
  EXPECT_EQ(first.stat_bonus, bonuses);

  runner->Step(10);
  Press(Keys::Enter);
  EXPECT_EQ(first.pending_levelups, 0) << "a press on the page spends the point";
}

}  // namespace
