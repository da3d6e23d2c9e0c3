#pragma once
// The player's side: the actors of the party in order (the first leads), a temporary leader, the
// bonus the leader grants every member, experience sharing, the clean-up after a battle and the
// preparation for and restoration after an online battle.
#include <cstdint>
#include <string>
#include <vector>

#include "state/game_unit.h"

class Game_Actor;

class Game_Party : public Game_Unit {
 public:
  static constexpr int32_t max_members = 8;
  // Played on the player when a temporary leader takes over and when it hands back.
  static constexpr int32_t kLeaderChangeAnimation = 120;
  // The leader earns this much more experience (single precision).
  static constexpr float kLeaderExpFactor = 1.05f;
  static constexpr const char* kEmptyPartyName = "Nobody";
  static constexpr const char* kPartyNameSuffix = "'s party";

  Game_Party();

  // ---- The unit ----
  Side get_side() const override { return kPartySide; }
  Game_Unit* get_opponent() const override;
  void initialize() override;
  // The actors in order, then the summons.
  std::vector<Game_Battler*> members() const override;
  Game_Battler* member(int32_t index) const override;
  void Update() override;
  bool get_all_dead() const override;
  int32_t get_max_level() const override;

  // ---- Members ----
  // Null past the last member.
  Game_Actor* actor(int32_t index) const;
  std::vector<Game_Actor*> get_actor_members() const;
  // Adds an actor unless the party is full or has it already.
  void add_actor(int32_t id);
  void remove_actor(int32_t id);
  // Swaps two places; a change of leader moves the leader bonus and the player's graphic.
  void switch_order(int32_t a, int32_t b);
  // Puts a member in the lead for `frames` frames in which no map event runs.
  void set_temp_leader(int32_t actor_id, int32_t frames);
  void restore_leader();

  // ---- Leader bonus ----
  void add_leader_bonus();
  void remove_leader_bonus();
  void actor_reset_leader_passive();

  std::string get_name() const;
  // The lowest member level; 1000 for an empty party.
  int32_t get_min_level() const;
  bool get_inputable() const;
  void increase_steps() { ++steps; }

  // ---- Battles ----
  // The experience each place earns from a troop worth `troop_exp`.
  std::vector<int32_t> make_exp(int32_t troop_exp) const;
  // Fallen members get 1 hp, actions and summons are cleared, battle states end.
  void battle_recovery();
  void start_online_battle();
  void restore_actor_data_after_online_battle();

  std::vector<int32_t> actors;
  std::vector<int32_t> online_saved_hp;
  std::vector<int32_t> online_saved_mp;
  int32_t gold = 0;
  int32_t steps = 0;
  std::array<int32_t, 3> reserved{};
  // Former place of the temporary leader, -1 when none.
  int32_t temp_leader_index = -1;
  int32_t temp_leader_timer = 0;

 private:
  // Adds (sign 1) or removes (sign -1) the leader's bonus on every member.
  void apply_leader_bonus(int32_t sign);
  void set_leader_variable();
};
