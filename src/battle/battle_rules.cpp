#include "battle/battle_rules.h"

#include <stdexcept>

#include "app/globals.h"
#include "util/random.h"

namespace {

// A world without units, battle or perks: what a battler sees before anything is registered.
class NoWorld final : public BattleProvider {
 public:
  Game_Unit* unit_of_side(int32_t) override { return nullptr; }
  bool in_battle() const override { return false; }
  bool is_online_battle() const override { return false; }
  bool has_perk_effect(Game_Unit&, int32_t) override { return false; }
  void activate_perk_effect(Game_Unit&, int32_t) override {}
  bool perk_resists_state_removal(Game_Unit&, int32_t) override { return false; }
  // The rate comes back unchanged, since 0 would wipe out the element's effect instead of leaving
  // it neutral.
  int32_t perk_element_rate(Game_Unit&, int32_t rate) override { return rate; }
};

// Both fallbacks hold no state, so all battlers can share them and the lookups can return a
// reference in every case.
NoWorld no_world;
BattleListener nobody;
BattleRules game_rules;

}  // namespace

BattleRules& game_battle_rules() { return game_rules; }

// The rules are chosen first and the part second. Own rules with a listener but no provider
// therefore see the empty world, even while the game has a provider registered.
BattleProvider& battle_provider(const BattleRules* own) {
  const BattleRules& rules = own ? *own : game_rules;
  return rules.provider ? *rules.provider : no_world;
}

BattleListener& battle_listener(const BattleRules* own) {
  const BattleRules& rules = own ? *own : game_rules;
  return rules.listener ? *rules.listener : nobody;
}

// Own rules without a generator go straight to the global one; the generator set in the game's
// rules is used only by battlers without own rules.
Random& battle_random(const BattleRules* own) {
  const BattleRules& rules = own ? *own : game_rules;
  if (rules.random) return *rules.random;
  // The world's generator is replaced with the world, so it is looked up at every draw.
  if (!Globals::random) throw std::logic_error("the battle rules draw without a generator");
  return *Globals::random;
}

// The next listener is held by reference and must outlive this object. A subclass that overrides a
// tell ends the chain there unless it calls this version as well, as BattleEngineRules does for
// deaths but not for log lines.
void ForwardingListener::battler_falling(Game_Battler& battler) { next_.battler_falling(battler); }
void ForwardingListener::battler_died(Game_Battler& battler) { next_.battler_died(battler); }
void ForwardingListener::battler_revived(Game_Battler& battler) { next_.battler_revived(battler); }
void ForwardingListener::death_booked(Game_Battler& battler) { next_.death_booked(battler); }
void ForwardingListener::state_added(Game_Battler* source, int32_t state_id) { next_.state_added(source, state_id); }
void ForwardingListener::state_met(int32_t state_id) { next_.state_met(state_id); }
void ForwardingListener::clear_delayed_starts(Game_Battler& battler) { next_.clear_delayed_starts(battler); }
void ForwardingListener::show_battle_number(Game_Battler& battler, int32_t value, int32_t kind) {
  next_.show_battle_number(battler, value, kind);
}
void ForwardingListener::add_state_particles(Game_Battler& battler, const RPG::Particle_Generator_Data& generator,
                                             const RPG::Particle_Data& particle, int32_t state_id) {
  next_.add_state_particles(battler, generator, particle, state_id);
}
void ForwardingListener::remove_state_particles(Game_Battler& battler, int32_t state_id) {
  next_.remove_state_particles(battler, state_id);
}
void ForwardingListener::hit_evaded(Game_Battler& battler) { next_.hit_evaded(battler); }
void ForwardingListener::enemy_turn_started(Game_Battler& battler) { next_.enemy_turn_started(battler); }
void ForwardingListener::sprite_collapsing(Game_Battler& battler) { next_.sprite_collapsing(battler); }
void ForwardingListener::skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target, float base,
                                   int32_t rate, float damage) {
  next_.skill_hit(user, item, target, base, rate, damage);
}
void ForwardingListener::actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) {
  next_.actor_hit_applied(user, target, hp_before);
}
void ForwardingListener::reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) {
  next_.reaction_carried_out(source, reaction);
}
void ForwardingListener::interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) {
  next_.interrupt_succeeded(reactor, reaction);
}
void ForwardingListener::common_event_called(int32_t common_event_id) { next_.common_event_called(common_event_id); }
void ForwardingListener::battle_log_line(const std::string& line) { next_.battle_log_line(line); }
// The answer comes from the far end of the chain. A subclass that keeps log lines for itself has
// to override this together with battle_log_line(), or callers would be told about the wrong log.
bool ForwardingListener::takes_battle_log() const { return next_.takes_battle_log(); }
void ForwardingListener::starting_resources_empty() { next_.starting_resources_empty(); }
