#include "battle/battle_engine_rules.h"

#include "battle/scene_battle_base.h"
#include "state/game_troop.h"

BattleEngineRules::BattleEngineRules(Scene_BattleBase& owner, BattleListener& outer)
    : engine_(owner), outer_(outer), rules_{this, this, &owner.random} {}

Game_Unit* BattleEngineRules::unit_of_side(int32_t side) {
  if (side == 0) return &engine_.player_unit;
  if (side == 1) return &engine_.enemy_unit;
  return nullptr;
}

bool BattleEngineRules::is_online_battle() const { return engine_.online_battle; }

bool BattleEngineRules::escape_allowed() const {
  const auto* troop = dynamic_cast<const Game_Troop*>(&engine_.enemy_unit);
  return troop && troop->can_escape;
}

void BattleEngineRules::battler_falling(Game_Battler& battler) { outer_.battler_falling(battler); }

void BattleEngineRules::battler_died(Game_Battler& battler) {
  outer_.battler_died(battler);
  engine_.on_battler_death(battler);
}

void BattleEngineRules::battler_revived(Game_Battler& battler) {
  outer_.battler_revived(battler);
  engine_.on_battler_resurrection(battler);
}

void BattleEngineRules::death_booked(Game_Battler& battler) {
  outer_.death_booked(battler);
  engine_.bookBattlerDeath(battler);
}

void BattleEngineRules::state_added(Game_Battler* source, int32_t state_id) { outer_.state_added(source, state_id); }

void BattleEngineRules::state_met(int32_t state_id) { outer_.state_met(state_id); }

void BattleEngineRules::clear_delayed_starts(Game_Battler& battler) { outer_.clear_delayed_starts(battler); }

void BattleEngineRules::show_battle_number(Game_Battler& battler, int32_t value, int32_t kind) {
  outer_.show_battle_number(battler, value, kind);
}

void BattleEngineRules::add_state_particles(Game_Battler& battler, const RPG::Particle_Generator_Data& generator,
                                            const RPG::Particle_Data& particle, int32_t state_id) {
  outer_.add_state_particles(battler, generator, particle, state_id);
}

void BattleEngineRules::remove_state_particles(Game_Battler& battler, int32_t state_id) {
  outer_.remove_state_particles(battler, state_id);
}

void BattleEngineRules::hit_evaded(Game_Battler& battler) { outer_.hit_evaded(battler); }

void BattleEngineRules::sprite_collapsing(Game_Battler& battler) { outer_.sprite_collapsing(battler); }

void BattleEngineRules::skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target, float base,
                                  int32_t rate, float damage) {
  outer_.skill_hit(user, item, target, base, rate, damage);
}

void BattleEngineRules::actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) {
  outer_.actor_hit_applied(user, target, hp_before);
}

void BattleEngineRules::common_event_called(int32_t common_event_id) { outer_.common_event_called(common_event_id); }

void BattleEngineRules::reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) {
  outer_.reaction_carried_out(source, reaction);
}

void BattleEngineRules::interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) {
  outer_.interrupt_succeeded(reactor, reaction);
}
