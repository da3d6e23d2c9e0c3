// The public record of a hero of the sample party: its class, equipment and costume as the party
// has them, and its auto-battle rules fitted to the skills its slots hold.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "arena/public_data.h"
#include "data/class.h"
#include "harness/sample_game_test.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"

namespace {

class PublicActorFromParty : public harness::SampleGameTest {};

TEST_F(PublicActorFromParty, RulesFollowTheSlottedSkills) {
  NewGame(true);
  Game_Actor& hero = *Globals::game_actors->get_Item(1);
  Game_Class& path = *hero.get_game_class();
  std::vector<int32_t> slotted;
  for (const Game_Class_Slot* slot : path.get_all_slots()) {
    if (slot->skill_id > 0) slotted.push_back(slot->skill_id);
  }
  ASSERT_FALSE(slotted.empty()) << "the sample hero starts with a skill in a slot";
  const int32_t unslotted = *std::max_element(slotted.begin(), slotted.end()) + 1;
  RPG::Enemy_Action attack;  // kind 0: always kept
  attack.skill_id = slotted.back();  // an attack's skill field uses no skill: its plain rule stays
  RPG::Enemy_Action kept;
  kept.kind = 1;
  kept.skill_id = slotted.front();
  kept.int_e = 8;
  RPG::Enemy_Action dropped = kept;
  dropped.skill_id = unslotted;
  path.auto_actions = {attack, dropped, kept};
  path.weapon_id = 21;
  path.costume_id = 103;
  hero.stat_bonus[0] = 4;

  const PublicData::PublicActorData actor(hero);
  EXPECT_EQ(actor.actor_id, 1);
  EXPECT_EQ(actor.class_name, Globals::data_classes.at(static_cast<size_t>(hero.get_class_id()) - 1)->name);
  EXPECT_EQ(actor.level, hero.get_level());
  EXPECT_EQ(actor.weapon_id, 21);
  EXPECT_EQ(actor.costume_id, 103);
  EXPECT_EQ(actor.class_id, -1) << "derived only when a record is read";
  EXPECT_EQ(actor.stat_bonus.front(), 4);
  ASSERT_EQ(actor.auto_actions.size(), 2 + slotted.size() - 1);
  EXPECT_EQ(actor.auto_actions[0].kind, 0);
  EXPECT_EQ(actor.auto_actions[1].skill_id, slotted.front());
  EXPECT_EQ(actor.auto_actions[1].int_e, 8) << "the player's own rule is kept as it is";
  for (size_t i = 2; i < actor.auto_actions.size(); ++i) {
    EXPECT_EQ(actor.auto_actions[i].kind, 1);
    EXPECT_EQ(actor.auto_actions[i].skill_id, slotted[i - 1]) << "a plain rule for each other slotted skill";
    EXPECT_EQ(actor.auto_actions[i].int_e, -1);
  }
}

}  // namespace
