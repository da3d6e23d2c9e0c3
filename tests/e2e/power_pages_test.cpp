// The main menu's powers and battle-powers pages played through input on the sample game: Mira's
// Heal cast from the powers page heals the wounded leader and costs her mana; a rule changed in
// Aren's auto-battle rules makes him cast Fire when the party fights on by auto-battle.
// Screenshots are kept in <build>/power_pages/.
#include <gtest/gtest.h>

#include "battle_ui/scene_battle.h"
#include "data/account_preferences.h"
#include "data/enemy_action.h"
#include "data/usable_item.h"
#include "menus/node_auto_action.h"
#include "menus/node_menu_powers.h"
#include "menus/scene_new_menu.h"
#include "play_fixture.h"
#include "state/actor_stats.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "ui/messages_manager.h"
#include "ui/scene_map.h"

namespace power_pages_e2e {

using platform::Keys;

constexpr int32_t kFire = 1, kHeal = 2;
constexpr int32_t kBossX = 20, kBossY = 15, kFacingUp = 8;

class PowerPages : public PlayTest {
 protected:
  PowerPages() : PlayTest("power_pages") {}

  static Scene_Battle* BattleScene() { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); }
  static Game_Actor& Actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
};

TEST_F(PowerPages, AHealCastFromThePowersPageHealsTheLeader) {
  StartOnTheMap();
  Game_Actor& aren = Actor(1);
  Game_Actor& mira = Actor(2);
  aren.set_hp(1);
  const int32_t mana = mira.mp;

  // The status page on the way: the leader's row and, beside it, the description.
  OpenPage(1);
  Press(Keys::Right);
  runner->Step(5);
  Shot("0_status");
  Press(Keys::Left);
  Press(Keys::Down);
  ASSERT_EQ(&Current(), &Menu()->root->get_child(2));
  Press(Keys::Right);
  const auto* heal = dynamic_cast<const Node_Menu_Powers::Node_CastableSkill*>(&Current());
  ASSERT_NE(heal, nullptr);
  ASSERT_EQ(heal->skill->id, kHeal);
  Press(Keys::Right);
  ASSERT_EQ(Current().parent, heal) << "in the heal's targets, on the leader";
  Shot("1_targets");
  Press(Keys::Enter);
  runner->Step(5);
  Shot("2_healed");
  EXPECT_GT(aren.hp, 1);
  EXPECT_EQ(mira.mp, mana - mira.calc_mp_cost(*heal->skill));
}

TEST_F(PowerPages, ARuleChangedInTheEditorMakesTheMemberCastInAnAutoBattle) {
  StartOnTheMap();
  Game_Actor& aren = Actor(1);
  Game_Class& fencer = *aren.get_game_class();
  ASSERT_EQ(fencer.auto_actions.size(), 1u);
  ASSERT_EQ(fencer.auto_actions[0].kind, 0) << "the class starts out attacking";

  // Battle powers, Aren, up to his rules, into the first rule and its action row.
  OpenPage(3);
  Press(Keys::Right);
  Press(Keys::Right);
  Press(Keys::Up);  // past the bar, onto the rules
  ASSERT_NE(dynamic_cast<const Node_AutoActionList*>(&Current()), nullptr) << Current().text;
  Press(Keys::Right);
  ASSERT_NE(dynamic_cast<const Node_AutoAction*>(&Current()), nullptr);
  Press(Keys::Right);
  Press(Keys::Right);
  Press(Keys::Down);
  Shot("3_action_choices");
  Press(Keys::Enter);
  runner->Step(2);
  EXPECT_EQ(fencer.auto_actions[0].kind, 1);
  EXPECT_EQ(fencer.auto_actions[0].skill_id, kFire);
  Shot("4_rule_changed");
  CloseMenu();

  // The bridge boss on the Greenway, fought by auto-battle with Accept held.
  Player().reserve_transfer(kField, kBossX, kBossY + 1, kFacingUp);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  Settle();
  SeedRules(20261218);
  aren.set_mp(aren.get_maxmp());
  ASSERT_GE(aren.mp, aren.calc_mp_cost(*Globals::data_skills[kFire - 1]));
  const int32_t spent = aren.stats->get_mp_spent();
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 60));
  StepUntil([] { return TypedText() == "Halt!"; }, 120);
  runner->Step(10);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return BattleScene() != nullptr; }, 240)) << "no battle";
  runner->Key(Keys::Enter, true);
  ASSERT_TRUE(StepUntil([&] { return aren.stats->get_mp_spent() > spent || !BattleScene(); }, 12000));
  runner->Key(Keys::Enter, false);
  EXPECT_GT(aren.stats->get_mp_spent(), spent) << "Aren cast Fire by his rule";
}

}  // namespace power_pages_e2e
