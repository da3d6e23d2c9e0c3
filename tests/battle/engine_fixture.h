#pragma once
// A battle engine over two small units of test battlers (the party on side 0, the enemies on side
// 1), on the hub's database of the battler fixture, with a seeded generator of its own.
#include <memory>
#include <vector>

#include "app/globals.h"
#include "battle/game_battle_event.h"
#include "battle/scene_battle_headless.h"
#include "battler_fixture.h"
#include "data/usable_item.h"
#include "util/random.h"

namespace engine_fixture {

using battler_fixture::TestBattler;
using battler_fixture::TestUnit;

class EngineTest : public battler_fixture::BattlerTest {
 protected:
  // A living battler of a side (0 the party, 1 the enemies) with an agility.
  TestBattler& Add(int32_t side, int32_t agility = 0) {
    auto battler = TestBattler::Living();
    battler->side = side;
    battler->base[Game_Battler::kAgi] = agility;
    TestUnit& unit = side == 0 ? party : enemies;
    battler->set_index(static_cast<int32_t>(unit.list.size()));
    unit.list.push_back(battler.get());
    owned.push_back(std::move(battler));
    return *owned.back();
  }

  // The two units face each other under the game's rules (without an engine set up).
  void Sides() {
    world.provider.units = {&party, &enemies};
    party.opponent = &enemies;
    enemies.opponent = &party;
  }

  // The engine, made on first use with the battlers added so far.
  Scene_BattleHeadless& Engine(int32_t seed = 1) {
    if (!engine_) {
      random_ = std::make_unique<Random>(seed);
      engine_ = std::make_unique<Scene_BattleHeadless>(Globals::database(), party, enemies, *random_, told());
    }
    return *engine_;
  }

  // A skill record with an id, a scope and a speed.
  static RPG::Skill& Skill(int32_t id, int32_t scope, int32_t speed = 0) {
    while (Globals::data_skills.size() < static_cast<size_t>(id)) {
      Globals::data_skills.push_back(std::make_unique<RPG::Skill>());
      Globals::data_skills.back()->id = static_cast<int32_t>(Globals::data_skills.size());
    }
    RPG::Skill& skill = *Globals::data_skills[static_cast<size_t>(id) - 1];
    skill.scope = scope;
    skill.speed = speed;
    return skill;
  }

  // The timeline as (key, type, battler) in order.
  struct Filed {
    float key;
    BattleEvent_Type type;
    int32_t battler;
  };
  std::vector<Filed> Timeline() {
    std::vector<Filed> list;
    for (const auto& [key, entry] : Engine().timeline) list.push_back({key, entry->type, entry->battler});
    return list;
  }

  void TearDown() override {
    engine_.reset();
    Globals::data_items.clear();
    BattlerTest::TearDown();
  }

  TestUnit enemies{Game_Unit::kTroopSide};
  std::vector<std::unique_ptr<TestBattler>> owned;
  std::unique_ptr<Random> random_;
  std::unique_ptr<Scene_BattleHeadless> engine_;
};

}  // namespace engine_fixture
