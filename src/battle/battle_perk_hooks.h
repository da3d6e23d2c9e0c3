#pragma once
// What the battle engine asks the perks of a side. Perks act only in online battles, so outside
// them every answer is neutral; these neutral answers are the engine's until the perk rules
// register their own.
#include <cstdint>
#include <memory>
#include <vector>

class Game_BattleAction;
class Game_Battler;
class Game_Unit;
namespace RPG {
class Skill;
}  // namespace RPG

class BattlePerkHooks {
 public:
  virtual ~BattlePerkHooks() = default;

  // Subtracted from a member's initiative roll.
  virtual int32_t checkImprovedInitiativePerk(Game_Unit&, Game_Battler&) { return 0; }
  // Percent of an action's duration (100 unchanged).
  virtual int32_t checkForTurnSales(Game_Unit&, Game_Battler&) { return 100; }
  // Actions cast before the turn of the battler at a battle index.
  virtual std::vector<std::unique_ptr<Game_BattleAction>> checkForPreTurnSkillCast(Game_Unit&, int32_t) {
    return {};
  }
  // At the start of a member's turn in an online battle.
  virtual void checkForLowHPMPPerk(Game_Unit&, Game_Battler&) {}
  // After set-up in an online battle.
  virtual void checkForLostMember(Game_Unit&) {}
  // The side's perks strike twice with an action of this kind.
  virtual bool checkForDoubleSlash(Game_Unit&, const Game_BattleAction&) { return false; }
  // The perks of the user's opponents make a skill fail.
  virtual bool skillFails(Game_Unit& /*opponents*/, const RPG::Skill&, Game_Battler& /*user*/) { return false; }
  // The perks of the user's opponents send area damage back to the caster.
  virtual void reflectAreaDamageOnCaster(Game_Unit& /*opponents*/, Game_Battler& /*user*/, const RPG::Skill*,
                                         const std::vector<Game_Battler*>& /*targets*/) {}
};
