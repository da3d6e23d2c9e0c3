#pragma once
// What a battle engine hands its battlers while it runs: its two units as sides 0 and 1, a
// running battle, and its own ears for deaths and revivals, which it passes on to the listener the
// engine was given. Perks answer neutrally until the perk rules are added.
#include <cstdint>

#include "battle/battle_rules.h"

class Scene_BattleBase;

class BattleEngineRules final : public BattleProvider, public BattleListener {
 public:
  BattleEngineRules(Scene_BattleBase& owner, BattleListener& outer);

  // The rules the engine's battlers are handed.
  const BattleRules* get_rules() const { return &rules_; }

  Game_Unit* unit_of_side(int32_t side) override;
  bool in_battle() const override { return true; }
  bool is_online_battle() const override;
  bool escape_allowed() const override;
  bool has_perk_effect(Game_Unit&, int32_t) override { return false; }
  void activate_perk_effect(Game_Unit&, int32_t) override {}
  bool perk_resists_state_removal(Game_Unit&, int32_t) override { return false; }
  int32_t perk_element_rate(Game_Unit&, int32_t rate) override { return rate; }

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
  void sprite_collapsing(Game_Battler& battler) override;
  void skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target, float base, int32_t rate,
                 float damage) override;
  void actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) override;
  void common_event_called(int32_t common_event_id) override;
  void reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) override;
  void interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) override;

 private:
  Scene_BattleBase& engine_;
  BattleListener& outer_;
  BattleRules rules_;
};
