#pragma once
// The perk questions of the battler rules and of the battle engine, answered by the perks each
// unit holds. Every answer goes through the unit's Game_Perks, which is neutral outside online
// battles; the world's provider and the engine's rules both answer this way.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/battle_perk_hooks.h"
#include "battle/battle_rules.h"

// The perk part of a provider; the subclass answers the rest.
class UnitPerksProvider : public BattleProvider {
 public:
  bool has_perk_effect(Game_Unit& unit, int32_t effect_type) override;
  void activate_perk_effect(Game_Unit& unit, int32_t effect_type) override;
  bool perk_resists_state_removal(Game_Unit& unit, int32_t state_id) override;
  int32_t perk_element_rate(Game_Unit& unit, int32_t rate) override;
  float perk_final_damage(Game_Unit& unit, float damage, Game_Battler& user, const RPG::UsableItem& item,
                          Game_Battler& target) override;
  int32_t perk_element_resistance(Game_Unit& unit, int32_t element, int32_t rate) override;
  std::vector<int32_t> perk_element_set(Game_Unit& unit, std::vector<int32_t> elements) override;
  void perk_state_token_change(Game_Unit& unit, StateCounts& add, StateCounts& remove, const RPG::Skill& skill,
                               Game_Battler& user, Game_Battler& target) override;
  void perk_inversion(Game_Unit& unit, StateCounts& add, StateCounts& remove) override;
  int32_t perk_skill_cost_change(Game_Unit& unit, const RPG::Skill& skill, bool own) override;
  int32_t perk_resource_theft(Game_Unit& unit, int32_t cost) override;
  void perk_recycling(Game_Unit& unit, int32_t kind, int32_t amount) override;
  std::vector<int32_t> perk_effect_values(Game_Unit& unit, int32_t effect_type) override;
  int32_t perk_state_resist_plus(Game_Unit& unit, int32_t state_id) override;
};

class UnitPerkHooks final : public BattlePerkHooks {
 public:
  int32_t checkImprovedInitiativePerk(Game_Unit& unit, Game_Battler& battler) override;
  int32_t checkForTurnSales(Game_Unit& unit, Game_Battler& battler) override;
  size_t checkForPreTurnSkillCast(Game_Unit& unit, int32_t battle_index,
                                  std::vector<std::unique_ptr<Game_BattleAction>>& casts) override;
  void checkForLowHPMPPerk(Game_Unit& unit, Game_Battler& battler) override;
  void checkForLostMember(Game_Unit& unit) override;
  std::vector<int32_t> getDeathSkills(Game_Unit& unit, Game_Battler& battler) override;
  std::vector<std::shared_ptr<Game_Battler>> checkForSummonPerks(Game_Unit& unit) override;
  void checkForStatsUpgrade(Game_Unit& unit, Game_Battler& battler) override;
  void checkForUpgradeSummonStats(Game_Unit& unit, Game_Battler& summon) override;
  std::vector<ChainReaction> chainReactions(Game_Unit& unit) override;
  void chainReactionFired(Game_Unit& unit, const ChainReaction& reaction) override;
  Game_Battler* checkForMemberCopyPerks(Game_Unit& unit) override;
  bool checkForDoubleSlash(Game_Unit& unit, const Game_BattleAction& action) override;
  bool skillFails(Game_Unit& opponents, const RPG::Skill& skill, Game_Battler& user) override;
  void reflectAreaDamageOnCaster(Game_Unit& opponents, Game_Battler& user, const RPG::Skill* skill,
                                 std::vector<Game_Battler*>& targets) override;
};

// The hooks every engine asks unless it is handed others.
UnitPerkHooks& unit_perk_hooks();
