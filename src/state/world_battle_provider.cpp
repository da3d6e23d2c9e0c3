/*
 * Connects the battle code to the running game through the objects in Globals. The provider
 * answers questions about the two sides, and the listeners carry battle events back to the party
 * records and game_temp. The enemy side comes through a separate troop source, so until
 * register_world_troop has run there is no opposing unit and escape is refused.
 */
#include "state/world_battle_provider.h"

#include <stdexcept>

#include "app/globals.h"
#include "battle/battle_listeners.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/party_unlocks.h"

Game_Unit* World_BattleProvider::unit_of_side(int32_t side) {
  if (side == 0) return Globals::game_party.get();
  if (side == 1 && troops) return troops->troop();
  return nullptr;
}

bool World_BattleProvider::in_battle() const { return Globals::game_temp && Globals::game_temp->get_in_battle(); }

bool World_BattleProvider::is_online_battle() const { return troops && troops->is_online_battle(); }

bool World_BattleProvider::escape_allowed() const {
  // The cast also gives null for a null unit, so no source, no troop and a unit of another class
  // all mean no escape.
  const auto* troop = troops ? dynamic_cast<const Game_Troop*>(troops->troop()) : nullptr;
  return troop && troop->can_escape;
}

Game_Unit* World_TroopSource::troop() { return Globals::game_troop.get(); }

bool World_TroopSource::is_online_battle() const { return Game_Troop::get_is_online_battle(); }

Game_Unit* World_TroopSource::setup_troop(int32_t troop_id) {
  Game_Troop* troop = Globals::game_troop.get();
  if (!troop) return nullptr;
  try {
    troop->setup(troop_id);
  } catch (const std::out_of_range&) {
    // An id that setup rejects as out of range is reported as null, and the escape and lose flags
    // below keep their values.
    return nullptr;
  }
  troop->can_escape = true;
  troop->can_lose = false;
  return troop;
}

void Party_RecordsListener::state_met(int32_t state_id) {
  if (!Globals::game_party || !Globals::game_party->party_unlocks) return;
  std::vector<int32_t>& counters = Globals::game_party->party_unlocks->state_counters;
  // State 1 uses counter 0. The 64-bit subtraction keeps the lowest 32-bit id from overflowing
  // before the range check.
  const int64_t index = int64_t{state_id} - 1;
  if (index < 0 || index >= static_cast<int64_t>(counters.size())) return;
  int32_t& counter = counters[static_cast<size_t>(index)];
  // Adding as unsigned makes a full counter wrap instead of overflowing a signed integer, which is
  // undefined.
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
}

void World_TempListener::common_event_called(int32_t common_event_id) {
  // There is one place for a reserved event, so a later call replaces an earlier one.
  if (Globals::game_temp) Globals::game_temp->reserved_common_event = common_event_id;
}

World_BattleProvider& world_battle_provider() {
  static World_BattleProvider provider;
  return provider;
}

void register_world_battle_rules() {
  // The rules keep plain pointers to these objects, so they are static and outlive the call.
  // Calling again sets the same pointers.
  static Party_RecordsListener party_records;
  static World_TempListener temp;
  BattleListeners& listeners = game_battle_listeners();
  listeners.party_records = &party_records;
  listeners.world = &temp;
  BattleRules& rules = game_battle_rules();
  rules.provider = &world_battle_provider();
  rules.listener = &listeners;
}

void register_world_troop() {
  static World_TroopSource game_troop;
  world_battle_provider().troops = &game_troop;
}
