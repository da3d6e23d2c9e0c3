/*
 * Fills the global database tables with small numbered records, then creates the class, actor and
 * party state on top of them. Records are pushed in id order from 1, so id n lies at index n - 1.
 * TearDown empties the tables, puts default battle rules back and hands over to StateFixture last.
 * Derived fixtures call this SetUp before adding their own records.
 */
#pragma once
// A small database for the class, actor and party tests: classes with learnings, skills of each
// slot kind, weapons and armours with one characteristic bonus each, and 29 actors (heroes 1 to 4
// in their first class, the others in class 41); plus the state slots of StateFixture, a seeded
// shared generator, fresh class and actor tables, an empty party and the unit links.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/equip.h"
#include "data/perk.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/world_battle_provider.h"
#include "state_fixture.h"
#include "util/random.h"

class WorldFixture : public StateFixture {
 protected:
  // Skill ids by slot kind.
  static constexpr int32_t kActive1 = 1, kActive2 = 2, kPassive3 = 3, kActive5 = 4, kItemA = 5, kItemB = 6;

  void SetUp() override {
    StateFixture::SetUp();
    for (int32_t id = 1; id <= 66; ++id) {
      auto state = std::make_unique<RPG::State>();
      state->id = id;
      Globals::data_states.push_back(std::move(state));
    }
    // Indexed by id - 1, in step with the constants above: skills 1, 2 and 4 get kind 0, skill 3
    // kind 1, skills 5 and 6 kind 2.
    const int32_t kinds[] = {0, 0, 1, 0, 2, 2};
    for (int32_t id = 1; id <= 6; ++id) {
      auto skill = std::make_unique<RPG::Skill>("skill" + std::to_string(id), id);
      skill->id = id;
      skill->skill_kind = kinds[id - 1];
      Globals::data_skills.push_back(std::move(skill));
    }
    for (int32_t id = 1; id <= 45; ++id) {
      auto record = std::make_unique<RPG::Class>();
      record->id = id;
      record->name = "class" + std::to_string(id);
      // All 45 classes share one list. Level 3 has no entry, so tests can tell a level that
      // teaches nothing from one that does.
      record->learnings = {Learn(1, kActive1), Learn(2, kActive2), Learn(4, kPassive3), Learn(5, kActive5)};
      Globals::data_classes.push_back(std::move(record));
    }
    for (int32_t id = 1; id <= 2; ++id) {
      auto weapon = std::make_unique<RPG::Weapon>("weapon" + std::to_string(id), 100 + id);
      weapon->id = id;
      weapon->int_b = Game_Battler::kMig;
      // Weapons 1 and 2 carry 4 and 8, armours 10 and 20: the amounts differ, so a sum shows which
      // pieces went into it.
      weapon->int_c = 4 * id;
      Globals::data_weapons.push_back(std::move(weapon));
      auto armor = std::make_unique<RPG::Armor>("armor" + std::to_string(id), 200 + id);
      armor->id = id;
      armor->int_b = Game_Battler::kHea;
      armor->int_c = 10 * id;
      // Armour 1 names state 2 and armour 2 state 3, both among the 66 states made above.
      armor->state_set = {id + 1};
      Globals::data_armors.push_back(std::move(armor));
    }
    for (int32_t id = 1; id <= 29; ++id) {
      auto actor = std::make_unique<RPG::Actor>();
      actor->id = id;
      actor->name = "actor" + std::to_string(id);
      actor->character_name = "sheet" + std::to_string(id);
      // Actors 1 to 4 get classes 1, 11, 21 and 31, the rest 41; all of them exist among the 45
      // classes.
      actor->class_id = id <= 4 ? 10 * (id - 1) + 1 : 41;
      Globals::data_actors.push_back(std::move(actor));
    }
    // The seed is fixed so that random results repeat. The generator and the records are in place
    // before the state objects below are created.
    Globals::random = std::make_unique<Random>(7);
    Globals::game_classes = std::make_shared<Game_Classes>();
    Globals::game_actors = std::make_shared<Game_Actors>();
    Globals::game_party = std::make_shared<Game_Party>();
    register_world_battle_rules();
  }

  void TearDown() override {
    Globals::data_states.clear();
    Globals::data_skills.clear();
    Globals::data_classes.clear();
    Globals::data_weapons.clear();
    Globals::data_armors.clear();
    Globals::data_actors.clear();
    // SetUp adds no items itself; derived fixtures and tests do, and this clears them.
    Globals::data_items.clear();
    world_battle_provider().troops = nullptr;
    Globals::data_perks.clear();
    // Replaces the rules registered in SetUp, which would otherwise stay in force after the test.
    game_battle_rules() = BattleRules();
    StateFixture::TearDown();
  }

  static RPG::Learning Learn(int32_t level, int32_t skill) {
    RPG::Learning learning;
    learning.level = level;
    learning.skill_id = skill;
    return learning;
  }
};
