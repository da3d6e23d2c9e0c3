#pragma once
// What the battle engine asks the perks of a side. Perks act only in online battles, so outside
// them every answer is neutral; these neutral answers are the engine's until the perk rules
// register their own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/game_battle_action.h"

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
  // Adds to `casts` the actions cast before the turn of the battler at a battle index; how many.
  virtual size_t checkForPreTurnSkillCast(Game_Unit&, int32_t, std::vector<std::unique_ptr<Game_BattleAction>>&) {
    return 0;
  }
  // At the start of a member's turn in an online battle.
  virtual void checkForLowHPMPPerk(Game_Unit&, Game_Battler&) {}
  // After set-up in an online battle.
  virtual void checkForLostMember(Game_Unit&) {}
  // Skills a member casts before its death, in order.
  virtual std::vector<int32_t> getDeathSkills(Game_Unit&, Game_Battler&) { return {}; }
  // Summons the side's perks bring at the start of a battle, and the upgrades of a member's stats.
  virtual std::vector<std::shared_ptr<Game_Battler>> checkForSummonPerks(Game_Unit&) { return {}; }
  virtual void checkForStatsUpgrade(Game_Unit&, Game_Battler&) {}
  virtual void checkForUpgradeSummonStats(Game_Unit&, Game_Battler&) {}
  // The side's chain-reaction effects (kind: 0 an extra turn, 1 a summon of an enemy record), and
  // the mark that one fired (`entry` tells the side's perks which one).
  struct ChainReaction {
    int32_t kind;
    int32_t enemy_id;
    int32_t entry = 0;
  };
  virtual std::vector<ChainReaction> chainReactions(Game_Unit&) { return {}; }
  virtual void chainReactionFired(Game_Unit&, const ChainReaction&) {}
  // The opponent member a member-copy perk of the side copies at the start of a battle.
  virtual Game_Battler* checkForMemberCopyPerks(Game_Unit&) { return nullptr; }
  // The side's perks strike twice with an action of this kind.
  virtual bool checkForDoubleSlash(Game_Unit&, const Game_BattleAction&) { return false; }
  // The perks of the user's opponents make a skill fail.
  virtual bool skillFails(Game_Unit& /*opponents*/, const RPG::Skill&, Game_Battler& /*user*/) { return false; }
  // The perks of the user's opponents send area damage back to the caster.
  virtual void reflectAreaDamageOnCaster(Game_Unit& /*opponents*/, Game_Battler& /*user*/, const RPG::Skill*,
                                         std::vector<Game_Battler*>& /*targets*/) {}
};
