// What the perks change while a battle runs: elements, damage, states, costs, turns and casts.
#include "battle/game_perks.h"

#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "state/game_unit.h"

std::vector<int32_t> Game_Perks::modifyElementSet(const std::vector<int32_t>& elements) { return elements; }
int32_t Game_Perks::modifiedElementalResistance(int32_t, int32_t rate) { return rate; }
int32_t Game_Perks::checkStatsModifierPerks(int32_t rate) { return rate; }
float Game_Perks::expandFinalDamage(Game_Battler&, const RPG::UsableItem&, float, Game_Battler&) { return 0; }
bool Game_Perks::applyStateTokenChange(StateCounts&, StateCounts&, const RPG::Skill&, Game_Battler&, Game_Battler&) {
  return false;
}
bool Game_Perks::checkInversionPerk(StateCounts&, StateCounts&) { return false; }
int32_t Game_Perks::getStateResistPlus(int32_t) { return 0; }
bool Game_Perks::checkStateResist(int32_t) { return false; }
int32_t Game_Perks::getSkillCostChange(const RPG::Skill&, bool) { return 0; }
int32_t Game_Perks::deltaResourceTheftPerk(int32_t) { return 0; }
void Game_Perks::checkForRecicling(int32_t, int32_t) {}
int32_t Game_Perks::checkForTurnSales(Game_Battler&) { return 100; }
void Game_Perks::checkForLowHPMPPerk(Game_Battler&) {}
std::vector<std::unique_ptr<Game_BattleAction>> Game_Perks::checkForPreTurnSkillCast(int32_t) { return {}; }
bool Game_Perks::checkForDoubleSlash(int32_t) { return false; }
bool Game_Perks::skillFails(const RPG::Skill&) { return false; }
bool Game_Perks::reflectAreaDamageOnCaster(Game_Battler&, const RPG::Skill*, std::vector<Game_Battler*>&) {
  return false;
}
std::vector<int32_t> Game_Perks::getDeathSkills() { return {}; }
Game_Battler* Game_Perks::findRandomBattler() { return nullptr; }
Game_Battler* Game_Perks::findBattlerById(int32_t) { return nullptr; }
