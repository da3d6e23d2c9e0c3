#pragma once
// The achievement tracker's ear in battle: the battle rules' tells that the tracker's conditions
// look at (hits, deaths, states, reactions) are handed to its checkers.
#include "battle/battle_rules.h"

class AchievementBattleListener final : public BattleListener {
 public:
  void battler_falling(Game_Battler& battler) override;
  void state_added(Game_Battler* source, int32_t state_id) override;
  void skill_hit(Game_Battler& user, const RPG::UsableItem& item, Game_Battler& target, float base, int32_t rate,
                 float damage) override;
  void actor_hit_applied(Game_Battler& user, Game_Battler& target, int32_t hp_before) override;
  void reaction_carried_out(Game_Battler* source, const RPG::Skill& reaction) override;
  void interrupt_succeeded(Game_Battler& reactor, const RPG::Skill& reaction) override;

  // The listener the game's battle listeners hand the tells to; registered at start-up.
  static void install();
};
