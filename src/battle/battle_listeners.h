#pragma once
// The game's battle listener: it passes every tell of the battler rules on to the parts that
// registered for it, in a fixed order (the party's records, the temporary state, the achievements,
// the stage). Each part overrides only the tells it cares about. A running battle engine hears its
// own battlers first (BattleEngineRules) and passes their tells on to this listener.
#include "battle/battle_rules.h"

class BattleListeners final : public BattleListener {
 public:
  // The party's discovery record.
  BattleListener* party_records = nullptr;
  // The game's temporary state (the common event to run).
  BattleListener* world = nullptr;
  // The achievement tracker.
  BattleListener* achievements = nullptr;
  // The stage of the running battle scene, while it is up.
  BattleListener* stage = nullptr;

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
  void common_event_called(int32_t common_event_id) override;
  void reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) override;
  void interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) override;
  void battle_log_line(const std::string& line) override;
  bool takes_battle_log() const override;
  void starting_resources_empty() override;

 private:
  // Calls `tell` with each registered listener, in order.
  template <class Tell>
  void each(Tell tell) const;
};

// The game's listeners, which the game's battle rules tell.
BattleListeners& game_battle_listeners();
