#pragma once
// The party map fixture with a database big enough for the inventory: 220 items (item 6 is gold,
// 181 to 220 unlock classes), a skill item and a costume item, an item that raises the maximum of
// item 4, skills up to the skill item's 1005, and 410 weapons and armours whose ids name their
// group (armours up to 400 take armour slot 2, the others slot 3). Heroes 1 and 2 are members.
#include <memory>
#include <string>

#include "map/game_map.h"
#include "party_fixture.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"

class InventoryFixture : public PartyMapFixture {
 protected:
  static constexpr int32_t kPotion = 7;
  static constexpr int32_t kSkillItem = 10;
  static constexpr int32_t kSkillCode = 1005;
  static constexpr int32_t kRaiser = 11;  // raises the maximum of item 4 by 10 a copy
  static constexpr int32_t kCostumeItem = 12;
  static constexpr int32_t kEquipCount = 410;

  void SetUp() override {
    PartyMapFixture::SetUp();
    for (int32_t id = 1; id <= 220; ++id) {
      auto item = std::make_unique<RPG::Item>("item" + std::to_string(id), id);
      item->id = id;
      Globals::data_items.push_back(std::move(item));
    }
    item(kSkillItem).int_m = kSkillCode;
    item(kRaiser).int_n = 4;
    item(kRaiser).int_o = 10;
    item(kCostumeItem).int_m = -1003;
    for (int32_t id = static_cast<int32_t>(Globals::data_skills.size()) + 1; id <= kSkillCode; ++id) {
      auto skill = std::make_unique<RPG::Skill>("skill" + std::to_string(id), id);
      skill->id = id;
      skill->skill_kind = 2;
      Globals::data_skills.push_back(std::move(skill));
    }
    Globals::data_weapons.clear();
    Globals::data_armors.clear();
    for (int32_t id = 1; id <= kEquipCount; ++id) {
      auto weapon = std::make_unique<RPG::Weapon>("weapon" + std::to_string(id), id);
      weapon->id = id;
      weapon->int_b = Game_Battler::kMig;
      weapon->int_c = id;
      Globals::data_weapons.push_back(std::move(weapon));
      auto armor = std::make_unique<RPG::Armor>("armor" + std::to_string(id), id);
      armor->id = id;
      armor->int_b = Game_Battler::kHea;
      armor->int_c = id;
      armor->int_d = id <= 400 ? 1 : 2;
      Globals::data_armors.push_back(std::move(armor));
    }
    Globals::game_party->party_unlocks = std::make_unique<Party_Unlocks>();
    AddAll({1, 2});
    queued().clear();
  }

  void TearDown() override {
    Globals::data_items.clear();
    PartyMapFixture::TearDown();
  }

  static RPG::Item& item(int32_t id) { return *Globals::data_items.at(static_cast<size_t>(id) - 1); }
  static RPG::Weapon& weapon(int32_t id) { return *Globals::data_weapons.at(static_cast<size_t>(id) - 1); }
  static RPG::Armor& armor(int32_t id) { return *Globals::data_armors.at(static_cast<size_t>(id) - 1); }
  static Game_Class& hero_class(int32_t actor_id) {
    return *Globals::game_actors->get_Item(actor_id)->get_game_class();
  }
  // The texts queued for the map after the running event.
  static std::deque<std::string>& queued() { return Globals::game_map->after_interpreter_texts; }
};
