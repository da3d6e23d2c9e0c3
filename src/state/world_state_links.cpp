/*
 * Connects battle code to units, and class code to the party's skill inventory, through small
 * callbacks. Those that use the party look it up when called, so registration may come before the
 * party exists.
 */
#include "state/world_state_links.h"

#include "app/globals.h"
#include "battle/battler_links.h"
#include "state/game_class.h"
#include "state/game_party.h"

void register_world_state_links() {
  BattlerLinks& links = battler_links();
  links.unit_side = [](Game_Unit& unit) { return static_cast<int32_t>(unit.get_side()); };
  links.unit_opponent = [](Game_Unit& unit) { return unit.get_opponent(); };
  links.unit_members = [](Game_Unit& unit) { return unit.members(); };
  links.unit_existing_members = [](Game_Unit& unit) { return unit.get_existing_members(); };
  links.update_passive_skills_states = [](Game_Unit& unit) { unit.update_passive_skills_states(); };
  // Side 1 gets null here, as does side 0 without a party.
  links.unit_of_side = [](int32_t side) -> Game_Unit* { return side == 0 ? Globals::game_party.get() : nullptr; };
  Game_Class::item_skill_inventory = [] {
    return Globals::game_party ? Globals::game_party->get__itemSkillsInventory() : std::vector<int32_t>{};
  };
}
