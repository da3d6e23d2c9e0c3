#pragma once
// Perk records in the hub's database and the two test units of the engine fixture holding them.
// Online() opens the perks' gate: the units' perks answer to the game's rules (the test provider)
// until an engine is made, and to the engine from then on.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "battle/game_perks.h"
#include "data/perk.h"
#include "engine_fixture.h"

namespace perk_fixture {

class PerkTest : public engine_fixture::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    Globals::data_perks.clear();
  }

  // The record of a perk id (the ids below it are made empty records when missing).
  static RPG::Perk& Perk(int32_t id, std::vector<RPG::Perk_PerkEffect> effects, int32_t cost = 0,
                         int32_t required_rank = 0) {
    while (Globals::data_perks.size() < static_cast<size_t>(id)) {
      Globals::data_perks.push_back(std::make_unique<RPG::Perk>());
      Globals::data_perks.back()->id = static_cast<int32_t>(Globals::data_perks.size());
    }
    RPG::Perk& perk = *Globals::data_perks[static_cast<size_t>(id) - 1];
    perk.effects = std::move(effects);
    perk.cost = cost;
    perk.required_rank = required_rank;
    return perk;
  }

  // Empties every slot of the unit's perks, then equips the ids from slot 0 on.
  static Game_Perks& Equip(Game_Unit& unit, const std::vector<int32_t>& ids) {
    Game_Perks& perks = unit.get_perks();
    for (int32_t slot = 0; slot < Game_Perks::slot_count; ++slot) perks.equipPerk(0, slot);
    for (size_t slot = 0; slot < ids.size(); ++slot) perks.equipPerk(ids[slot], static_cast<int32_t>(slot));
    return perks;
  }

  // An online battle: the perks act.
  void Online() { world.provider.online = true; }

  // An effect entry; params past those given are 0, at least five.
  static RPG::Perk_PerkEffect Effect(int32_t type, std::vector<int32_t> params = {}) {
    params.resize(std::max<size_t>(params.size(), 5), 0);
    return {type, std::move(params)};
  }

  // The battle's perk list as activation lays it out, every icon at rest.
  static void AtRest(Game_Perks& perks) {
    perks.total_perks = perks.createTotalPerksList();
    perks.icon_scales.assign(perks.total_perks.size(), 1.0f);
    perks.icon_growing.assign(perks.total_perks.size(), false);
  }

  // Equips the ids and lays out the battle's perk list. Tests that rewrite perk records between
  // cases drop the entries of the records as they were first.
  static Game_Perks& Ready(Game_Unit& unit, const std::vector<int32_t>& ids) {
    for (auto& list : Equip(unit, {}).effects_by_type) list.clear();
    Game_Perks& perks = Equip(unit, ids);
    AtRest(perks);
    return perks;
  }
};

}  // namespace perk_fixture
