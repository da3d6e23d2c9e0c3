#pragma once
// What the battler rules ask of the parts of the game that own the units, their perks, the battle
// engine scene, the achievements, the party's records and the battle stage. Each owner fills its
// links at start-up. A link left empty answers as if its owner had nothing to say: no unit, no
// member, no perk, not online, nothing shown.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class Game_Battler;
class Game_Unit;
namespace RPG {
class Particle_Data;
class Particle_Generator_Data;
}  // namespace RPG

struct BattlerLinks {
  // Game_Troop::get_is_online_battle: perks act only while it is true.
  std::function<bool()> is_online_battle;

  // Units. The unit of side 0 is the party, of side 1 the troop.
  std::function<Game_Unit*(int32_t side)> unit_of_side;
  // Game_Unit::get_side: 0 the party, 2 the troop (the right-hand side).
  std::function<int32_t(Game_Unit&)> unit_side;
  std::function<Game_Unit*(Game_Unit&)> unit_opponent;
  // All members in index order, summons included; and those not hidden with hp above 0 or immortal.
  std::function<std::vector<Game_Battler*>(Game_Unit&)> unit_members;
  std::function<std::vector<Game_Battler*>(Game_Unit&)> unit_existing_members;
  std::function<void(Game_Unit&)> update_passive_skills_states;

  // The unit's perks: whether an equipped perk has an effect type, recording that one was used,
  // whether they keep a state from being removed, and their change of a non-neutral element rate.
  std::function<bool(Game_Unit&, int32_t effect_type)> has_perk_effect;
  std::function<void(Game_Unit&, int32_t effect_type)> activate_perk_effect;
  std::function<bool(Game_Unit&, int32_t state_id)> perk_resists_state_removal;
  std::function<int32_t(Game_Unit&, int32_t rate)> perk_element_rate;

  // The battle engine, when it is the current scene: a postponed death goes on its timeline.
  std::function<void(Game_Battler&)> book_battler_death;

  // The achievement tracker: a battler died; an action of `source` added a state.
  std::function<void(Game_Battler&)> death_achievements;
  std::function<void(Game_Battler* source, int32_t state_id)> state_added_achievements;
  // The party's discovery record: a state was met by an actor.
  std::function<void(int32_t state_id)> count_state_unlock;

  // The battle stage, for a battler with a sprite: empty the sprite's delayed starts; float a
  // number 32 pixels right of and 24 below the sprite (kinds: 0 hp gain, 1 hp damage, 2 mp gain,
  // 3 mp loss); start and stop the particle generator of a state on the sprite.
  std::function<void(Game_Battler&)> clear_delayed_starts;
  std::function<void(Game_Battler&, int32_t value, int32_t kind)> show_battle_number;
  std::function<void(Game_Battler&, const RPG::Particle_Generator_Data&, const RPG::Particle_Data&, int32_t state_id)>
      add_state_particles;
  std::function<void(Game_Battler&, int32_t state_id)> remove_state_particles;

  // The answer of a link, or `neutral` when it is empty.
  template <class R, class... Params, class... Args>
  static R ask(const std::function<R(Params...)>& link, R neutral, Args&&... args) {
    return link ? link(std::forward<Args>(args)...) : neutral;
  }
  // Calls a link that is set.
  template <class... Params, class... Args>
  static void tell(const std::function<void(Params...)>& link, Args&&... args) {
    if (link) link(std::forward<Args>(args)...);
  }
};

// The links every battler uses.
BattlerLinks& battler_links();
// Empties every link (tests).
void reset_battler_links();
