/*
 * Ties the battle rules to one running engine. Questions about units, online play and escape are
 * answered from the engine's current members, while a death, revival or booked death goes to the
 * outer listener first and then to the engine. Log lines end in the engine's own log and are
 * dropped when it has none.
 */
#include "battle/battle_engine_rules.h"

#include "battle/game_battle_log.h"
#include "battle/scene_battle_base.h"
#include "state/game_troop.h"

// Provider and listener both point at this object, so it must stay at its address while battlers
// hold the rules.
BattleEngineRules::BattleEngineRules(Scene_BattleBase& owner, BattleListener& outer)
    : ForwardingListener(outer), engine_(owner), rules_{this, this, &owner.random} {}

Game_Unit* BattleEngineRules::unit_of_side(int32_t side) {
  if (side == 0) return &engine_.player_unit;
  if (side == 1) return &engine_.enemy_unit;
  return nullptr;
}

bool BattleEngineRules::is_online_battle() const { return engine_.online_battle; }

// An enemy unit that is no Game_Troop makes the cast null, which refuses escape.
bool BattleEngineRules::escape_allowed() const {
  const auto* troop = dynamic_cast<const Game_Troop*>(&engine_.enemy_unit);
  return troop && troop->can_escape;
}

void BattleEngineRules::battler_died(Game_Battler& battler) {
  ForwardingListener::battler_died(battler);
  engine_.on_battler_death(battler);
}

void BattleEngineRules::battler_revived(Game_Battler& battler) {
  ForwardingListener::battler_revived(battler);
  engine_.on_battler_resurrection(battler);
}

void BattleEngineRules::death_booked(Game_Battler& battler) {
  ForwardingListener::death_booked(battler);
  engine_.bookBattlerDeath(battler);
}

void BattleEngineRules::battle_log_line(const std::string& line) {
  if (engine_.battle_log) engine_.battle_log->AddLine(line);
}

bool BattleEngineRules::takes_battle_log() const { return engine_.battle_log != nullptr; }
