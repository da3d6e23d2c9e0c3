/*
 * Fans one battle tell out to up to four registered parts. The tells go through each(), which
 * skips empty slots and calls the rest one after another on the caller's thread, so a tell returns
 * after the last part has handled it. The slots are plain pointers that are not owned here: a part
 * has to clear its slot before it is destroyed. A tell added to BattleListener needs an override
 * here too, or its empty default swallows it.
 */
#include "battle/battle_listeners.h"

#include <array>

template <class Tell>
void BattleListeners::each(Tell tell) const {
  // The order in this array is the order of delivery, so the stage hears a tell after the records
  // have been updated. The array copies the pointers at the start of a tell: a slot changed by a
  // listener takes effect with the next tell, not in the round under way.
  for (BattleListener* listener : std::array{party_records, world, achievements, stage}) {
    if (listener) tell(*listener);
  }
}

void BattleListeners::battler_falling(Game_Battler& battler) {
  each([&](BattleListener& l) { l.battler_falling(battler); });
}

void BattleListeners::battler_died(Game_Battler& battler) {
  each([&](BattleListener& l) { l.battler_died(battler); });
}

void BattleListeners::battler_revived(Game_Battler& battler) {
  each([&](BattleListener& l) { l.battler_revived(battler); });
}

void BattleListeners::death_booked(Game_Battler& battler) {
  each([&](BattleListener& l) { l.death_booked(battler); });
}

// The source may be null and is handed on unchecked, so each listener has to test it before use.
void BattleListeners::state_added(Game_Battler* source, int32_t state_id) {
  each([&](BattleListener& l) { l.state_added(source, state_id); });
}

void BattleListeners::state_met(int32_t state_id) {
  each([&](BattleListener& l) { l.state_met(state_id); });
}

void BattleListeners::clear_delayed_starts(Game_Battler& battler) {
  each([&](BattleListener& l) { l.clear_delayed_starts(battler); });
}

void BattleListeners::show_battle_number(Game_Battler& battler, int32_t value, int32_t kind) {
  each([&](BattleListener& l) { l.show_battle_number(battler, value, kind); });
}

void BattleListeners::add_state_particles(Game_Battler& battler, const RPG::Particle_Generator_Data& generator,
                                          const RPG::Particle_Data& particle, int32_t state_id) {
  each([&](BattleListener& l) { l.add_state_particles(battler, generator, particle, state_id); });
}

void BattleListeners::remove_state_particles(Game_Battler& battler, int32_t state_id) {
  each([&](BattleListener& l) { l.remove_state_particles(battler, state_id); });
}

void BattleListeners::hit_evaded(Game_Battler& battler) {
  each([&](BattleListener& l) { l.hit_evaded(battler); });
}

void BattleListeners::enemy_turn_started(Game_Battler& battler) {
  each([&](BattleListener& l) { l.enemy_turn_started(battler); });
}

void BattleListeners::sprite_collapsing(Game_Battler& battler) {
  each([&](BattleListener& l) { l.sprite_collapsing(battler); });
}

void BattleListeners::skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target, float base,
                                int32_t rate, float damage) {
  each([&](BattleListener& l) { l.skill_hit(user, item, target, base, rate, damage); });
}

void BattleListeners::actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) {
  each([&](BattleListener& l) { l.actor_hit_applied(user, target, hp_before); });
}

void BattleListeners::common_event_called(int32_t common_event_id) {
  each([&](BattleListener& l) { l.common_event_called(common_event_id); });
}

void BattleListeners::reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) {
  each([&](BattleListener& l) { l.reaction_carried_out(source, reaction); });
}

void BattleListeners::interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) {
  each([&](BattleListener& l) { l.interrupt_succeeded(reactor, reaction); });
}

// The object is created at the first call and shared from then on. The language makes that
// creation thread-safe, but nothing here locks the slots.
BattleListeners& game_battle_listeners() {
  static BattleListeners listeners;
  return listeners;
}

// The line goes to every registered part, including those that answer false to takes_battle_log();
// their default ignores it.
void BattleListeners::battle_log_line(const std::string& line) {
  each([&](BattleListener& l) { l.battle_log_line(line); });
}

// One part that takes lines is enough. After the first true the others are no longer asked, and
// with no parts registered the answer is false.
bool BattleListeners::takes_battle_log() const {
  bool takes = false;
  each([&](BattleListener& l) { takes = takes || l.takes_battle_log(); });
  return takes;
}

void BattleListeners::starting_resources_empty() {
  each([&](BattleListener& l) { l.starting_resources_empty(); });
}
