#pragma once
// What a battle engine hands its battlers while it runs: its two units as sides 0 and 1, a
// running battle, and its own ears for deaths and revivals, which it passes on to the listener the
// engine was given. The units answer from their own perks, which act in online battles only.
#include <cstdint>

#include "battle/unit_perks.h"

class Scene_BattleBase;

class BattleEngineRules final : public UnitPerksProvider, public ForwardingListener {
 public:
  BattleEngineRules(Scene_BattleBase& owner, BattleListener& outer);

  // The rules the engine's battlers are handed.
  const BattleRules* get_rules() const { return &rules_; }

  Game_Unit* unit_of_side(int32_t side) override;
  bool in_battle() const override { return true; }
  bool is_online_battle() const override;
  bool escape_allowed() const override;

  // Deaths, revivals and booked deaths are passed on and carried out on the engine's timeline.
  void battler_died(Game_Battler& battler) override;
  void battler_revived(Game_Battler& battler) override;
  void death_booked(Game_Battler& battler) override;
  // The engine's battle log takes the line; it is not passed on.
  void battle_log_line(const std::string& line) override;
  bool takes_battle_log() const override;

 private:
  Scene_BattleBase& engine_;
  BattleRules rules_;
};
