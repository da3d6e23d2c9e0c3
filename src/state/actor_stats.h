#pragma once
// What one actor did in battles: damage, healing, hate, kills, turns, statuses and mp. Each
// counter is an array laid out as in progress_counters.h: the total, per episode and per level
// of the actor. The getters read the entry at view_index (the total unless changed); the setters
// take a new total and add the change to the entries of the current episode and the actor's
// level too, so an increment is set_X(get_X() + amount).
#include <array>
#include <cstdint>
#include <vector>

#include "util/ibinarizable.h"

class Game_Actor;

class Actor_Stats : public IBinarizable {
 public:
  // The counter arrays, in record order.
  enum Counter : int32_t {
    kDamageDealt,
    kDamageTaken,
    kDamageHealed,
    kHateGenerated,
    kEnemiesKilled,
    kPartyMembersResurrected,
    kGuardsPerformed,
    kAttacksPerformed,
    kCounter8,
    kSkillsUsed,
    kKoTurns,
    kTotalTurns,
    kStatusesGotten,
    kMaxStatusesGotten,
    kStatusesRemoved,
    kStatusesInflicted,
    kDeaths,
    kMpDamage,
    kMpHealed,
    kMpDamageTaken,
    kMpSpent,
    kCounterCount
  };

  Actor_Stats();
  explicit Actor_Stats(Common::BinaryReader& reader);

  // The actor actor_id of Globals::game_actors.
  Game_Actor* get_actor() const;

  int32_t get(Counter counter) const;
  // An episode or an actor level beyond the arrays throws std::out_of_range.
  void set(Counter counter, int32_t value);

  int32_t get_damage_dealt() const { return get(kDamageDealt); }
  void set_damage_dealt(int32_t value) { set(kDamageDealt, value); }
  int32_t get_damage_taken() const { return get(kDamageTaken); }
  void set_damage_taken(int32_t value) { set(kDamageTaken, value); }
  int32_t get_damage_healed() const { return get(kDamageHealed); }
  void set_damage_healed(int32_t value) { set(kDamageHealed, value); }
  int32_t get_hate_generated() const { return get(kHateGenerated); }
  void set_hate_generated(int32_t value) { set(kHateGenerated, value); }
  int32_t get_enemies_killed() const { return get(kEnemiesKilled); }
  void set_enemies_killed(int32_t value) { set(kEnemiesKilled, value); }
  int32_t get_party_members_resurrected() const { return get(kPartyMembersResurrected); }
  void set_party_members_resurrected(int32_t value) { set(kPartyMembersResurrected, value); }
  int32_t get_guards_performed() const { return get(kGuardsPerformed); }
  void set_guards_performed(int32_t value) { set(kGuardsPerformed, value); }
  int32_t get_attacks_performed() const { return get(kAttacksPerformed); }
  void set_attacks_performed(int32_t value) { set(kAttacksPerformed, value); }
  int32_t get_skills_used() const { return get(kSkillsUsed); }
  void set_skills_used(int32_t value) { set(kSkillsUsed, value); }
  int32_t get_ko_turns() const { return get(kKoTurns); }
  void set_ko_turns(int32_t value) { set(kKoTurns, value); }
  int32_t get_total_turns() const { return get(kTotalTurns); }
  void set_total_turns(int32_t value) { set(kTotalTurns, value); }
  int32_t get_statuses_gotten() const { return get(kStatusesGotten); }
  void set_statuses_gotten(int32_t value) { set(kStatusesGotten, value); }
  int32_t get_max_statuses_gotten() const { return get(kMaxStatusesGotten); }
  void set_max_statuses_gotten(int32_t value) { set(kMaxStatusesGotten, value); }
  int32_t get_statuses_removed() const { return get(kStatusesRemoved); }
  void set_statuses_removed(int32_t value) { set(kStatusesRemoved, value); }
  int32_t get_statuses_inflicted() const { return get(kStatusesInflicted); }
  void set_statuses_inflicted(int32_t value) { set(kStatusesInflicted, value); }
  int32_t get_deaths() const { return get(kDeaths); }
  void set_deaths(int32_t value) { set(kDeaths, value); }
  int32_t get_mp_damage() const { return get(kMpDamage); }
  void set_mp_damage(int32_t value) { set(kMpDamage, value); }
  int32_t get_mp_healed() const { return get(kMpHealed); }
  void set_mp_healed(int32_t value) { set(kMpHealed, value); }
  int32_t get_mp_damage_taken() const { return get(kMpDamageTaken); }
  void set_mp_damage_taken(int32_t value) { set(kMpDamageTaken, value); }
  int32_t get_mp_spent() const { return get(kMpSpent); }
  void set_mp_spent(int32_t value) { set(kMpSpent, value); }

  // Actor id, view index, then the 21 arrays. A record with shorter arrays (a lower level cap)
  // is extended with zeros to the current length.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::array<std::vector<int32_t>, kCounterCount> counters;
  // The entry every getter reads.
  int32_t view_index = 0;
  // The owning actor; set by the owner.
  int32_t actor_id = 0;
};
