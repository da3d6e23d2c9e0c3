#pragma once
// What the battler rules ask of the world around them and what they tell it. A battle hands its
// battlers one provider (units, troop, perks, whether a battle runs) and one listener (the stage,
// the battle engine, the achievements, the party's records); a battler that was handed none uses
// the game's, which the owners register at start-up. The rules read nothing else but the data,
// so a battle, a damage preview or a headless run only differ in what they hand over.
#include <cstdint>
#include <string>
#include <vector>

#include "util/ordered_map.h"

class Game_Battler;
class Game_Unit;
class Random;
namespace RPG {
class Particle_Data;
class Particle_Generator_Data;
class Skill;
class UsableItem;
}  // namespace RPG

class BattleProvider {
 public:
  virtual ~BattleProvider() = default;

  // The unit of side 0 (the party) or 1 (the troop); null when there is none.
  virtual Game_Unit* unit_of_side(int32_t side) = 0;
  // A battle is running: deaths may be postponed, state changes are marked for the timeline.
  virtual bool in_battle() const = 0;
  // Perks act only in an online battle.
  virtual bool is_online_battle() const = 0;
  // The troop of the running battle may be escaped from (the escape skill is usable).
  virtual bool escape_allowed() const { return false; }

  // The unit's perks: whether an equipped perk has an effect type, recording that one was used,
  // whether they keep a state from being removed, and their change of a non-neutral element rate.
  virtual bool has_perk_effect(Game_Unit& unit, int32_t effect_type) = 0;
  virtual void activate_perk_effect(Game_Unit& unit, int32_t effect_type) = 0;
  virtual bool perk_resists_state_removal(Game_Unit& unit, int32_t state_id) = 0;
  virtual int32_t perk_element_rate(Game_Unit& unit, int32_t rate) = 0;

  // What the unit's perks do to a hit, a skill's states and a skill's costs in an online battle.
  // The battlers ask only in online battles; until the perk rules answer, nothing changes.
  using StateCounts = Common::OrderedMap<int32_t, int32_t>;
  // Damage the unit's perks add to a hit of `damage` from `user` on `target`.
  virtual float perk_final_damage(Game_Unit&, float /*damage*/, Game_Battler& /*user*/, const RPG::UsableItem&,
                                  Game_Battler& /*target*/) {
    return 0;
  }
  // The rate of an element against a member of the unit's opponents, changed by the unit's perks.
  virtual int32_t perk_element_resistance(Game_Unit&, int32_t /*element*/, int32_t rate) { return rate; }
  // The elements a skill of the unit's members hits with.
  virtual std::vector<int32_t> perk_element_set(Game_Unit&, std::vector<int32_t> elements) { return elements; }
  // The state tokens a skill of `user` adds to and removes from `target`, changed by the perks.
  virtual void perk_state_token_change(Game_Unit&, StateCounts& /*add*/, StateCounts& /*remove*/, const RPG::Skill&,
                                       Game_Battler& /*user*/, Game_Battler& /*target*/) {}
  // A perk of the target's unit may swap what is added and what is removed.
  virtual void perk_inversion(Game_Unit&, StateCounts& /*add*/, StateCounts& /*remove*/) {}
  // The change of a skill's mp or resource cost by the perks of the user's own unit (`own`) or of
  // the opposing unit.
  virtual int32_t perk_skill_cost_change(Game_Unit&, const RPG::Skill&, bool /*own*/) { return 0; }
  // The change of a negative resource cost (a gain) by the own unit's perks.
  virtual int32_t perk_resource_theft(Game_Unit&, int32_t /*cost*/) { return 0; }
  // The opposing unit's perks hear that a resource of a kind was spent.
  virtual void perk_recycling(Game_Unit&, int32_t /*kind*/, int32_t /*amount*/) {}
  // The first parameter of each of the unit's perk effect entries of a type.
  virtual std::vector<int32_t> perk_effect_values(Game_Unit&, int32_t /*effect_type*/) { return {}; }
  // The resistance the unit's perks add against a state.
  virtual int32_t perk_state_resist_plus(Game_Unit&, int32_t /*state_id*/) { return 0; }
};

// Every tell is optional: a listener hears what it cares about.
class BattleListener {
 public:
  virtual ~BattleListener() = default;

  // A battler falls, before its states are cleared (the achievements look at them).
  virtual void battler_falling(Game_Battler&) {}
  // A battler died: it holds the death state now.
  virtual void battler_died(Game_Battler&) {}
  // A battler lost the death state during a battle.
  virtual void battler_revived(Game_Battler&) {}
  // A perk postponed a death: it goes on the battle's timeline.
  virtual void death_booked(Game_Battler&) {}
  // An action of `source` (null without one) added a state.
  virtual void state_added(Game_Battler* /*source*/, int32_t /*state_id*/) {}
  // A state was met by an actor (as holder or as source).
  virtual void state_met(int32_t /*state_id*/) {}

  // The stage, for a battler with a sprite: empty the sprite's delayed starts; float a number 32
  // pixels right of and 24 below the sprite (kinds: 0 hp gain, 1 hp damage, 2 mp gain, 3 mp
  // loss); start and stop the particle generator of a state on the sprite.
  virtual void clear_delayed_starts(Game_Battler&) {}
  virtual void show_battle_number(Game_Battler&, int32_t /*value*/, int32_t /*kind*/) {}
  virtual void add_state_particles(Game_Battler&, const RPG::Particle_Generator_Data&, const RPG::Particle_Data&,
                                   int32_t /*state_id*/) {}
  virtual void remove_state_particles(Game_Battler&, int32_t /*state_id*/) {}

  // A hit was evaded: the stage plays the evasion animation on a battler with a sprite.
  virtual void hit_evaded(Game_Battler&) {}
  // The turn of an enemy or a summon starts: the stage puts its sprite back in its place.
  virtual void enemy_turn_started(Game_Battler&) {}
  // A fallen battler with a sprite collapses on the stage.
  virtual void sprite_collapsing(Game_Battler&) {}
  // The achievements: a skill's hit was rolled (its base damage, element rate and final damage),
  // and an actor's hit took `target` from `hp_before` to its hp now.
  virtual void skill_hit(Game_Battler& /*user*/, const RPG::UsableItem&, Game_Battler& /*target*/, float /*base*/,
                         int32_t /*rate*/, float /*damage*/) {}
  virtual void actor_hit_applied(Game_Battler& /*user*/, Game_Battler& /*target*/, int32_t /*hp_before*/) {}
  // The achievements: a reaction to an action of `source` (null without one) is carried out, and a
  // reaction against the actor passed its chance test.
  virtual void reaction_carried_out(Game_Battler* /*source*/, const RPG::Skill&) {}
  virtual void interrupt_succeeded(Game_Battler& /*reactor*/, const RPG::Skill&) {}
  // A skill calls a common event, which the game runs when it can.
  virtual void common_event_called(int32_t /*common_event_id*/) {}
  // A line for the battle log the battle screen shows (perks that fired).
  virtual void battle_log_line(const std::string& /*line*/) {}
  // Whether the lines go anywhere: a listener that takes them answers true, so that nobody makes
  // lines that nobody reads (a headless battle has no log).
  virtual bool takes_battle_log() const { return false; }
  // The achievements: a party's online battle starts without starting resources.
  virtual void starting_resources_empty() {}
};

// Passes every tell on to another listener; subclasses override the tells they also act on.
class ForwardingListener : public BattleListener {
 public:
  explicit ForwardingListener(BattleListener& next) : next_(next) {}

  void battler_falling(Game_Battler& battler) override;
  void battler_died(Game_Battler& battler) override;
  void battler_revived(Game_Battler& battler) override;
  void death_booked(Game_Battler& battler) override;
  void state_added(Game_Battler* source, int32_t state_id) override;
  void state_met(int32_t state_id) override;
  void clear_delayed_starts(Game_Battler& battler) override;
  void show_battle_number(Game_Battler& battler, int32_t value, int32_t kind) override;
  void add_state_particles(Game_Battler& battler, const RPG::Particle_Generator_Data& generator,
                           const RPG::Particle_Data& particle, int32_t state_id) override;
  void remove_state_particles(Game_Battler& battler, int32_t state_id) override;
  void hit_evaded(Game_Battler& battler) override;
  void enemy_turn_started(Game_Battler& battler) override;
  void sprite_collapsing(Game_Battler& battler) override;
  void skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target, float base, int32_t rate,
                 float damage) override;
  void actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) override;
  void reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) override;
  void interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) override;
  void common_event_called(int32_t common_event_id) override;
  void battle_log_line(const std::string& line) override;
  bool takes_battle_log() const override;
  void starting_resources_empty() override;

 private:
  BattleListener& next_;
};

// What one battle hands its battlers: the world they ask, who listens, and the generator every
// draw of the rules comes from (the game's rules' generator when null).
struct BattleRules {
  BattleProvider* provider = nullptr;
  BattleListener* listener = nullptr;
  Random* random = nullptr;
};

// The game's rules, used by every battler that was handed none. Filled at start-up; while a part
// is unset the battler sees a world without units, battle or perks, and nobody listens.
BattleRules& game_battle_rules();
// The rules a battler with `own` (may be null) works with; never null parts.
BattleProvider& battle_provider(const BattleRules* own);
BattleListener& battle_listener(const BattleRules* own);
Random& battle_random(const BattleRules* own);

// Asked at nearly every step of a battle: a battler's own part is handed back here, the rest is
// the calls above.
inline BattleProvider& battle_provider_of(const BattleRules* own) {
  return own && own->provider ? *own->provider : battle_provider(own);
}
inline BattleListener& battle_listener_of(const BattleRules* own) {
  return own && own->listener ? *own->listener : battle_listener(own);
}
