// What the perks do before and after a battle.
#include "battle/game_perks.h"

#include "battle/game_battler.h"
#include "state/game_unit.h"

void Game_Perks::checkPreActivationPerks_step1(int32_t) { extra_perks.fill(0); }
void Game_Perks::checkPreActivationPerks_step2() {}
void Game_Perks::checkPreActivationPerks_step3() {}
void Game_Perks::activateAll() {
  total_perks = createTotalPerksList();
  icon_scales.assign(total_perks.size(), 1.0f);
  icon_growing.assign(total_perks.size(), false);
}
void Game_Perks::clearResources() {}
void Game_Perks::tempRemovePerk(int32_t) {}
std::optional<std::vector<int32_t>> Game_Perks::sum_effect_params_pat2(std::optional<std::vector<int32_t>> base,
                                                                       int32_t) {
  return base;
}
std::vector<std::shared_ptr<Game_Battler>> Game_Perks::checkForSummonPerks() { return {}; }
void Game_Perks::checkForStatsUpgrade(Game_Battler&) {}
void Game_Perks::checkForUpgradeSummonStats(Game_Unit&, Game_Battler&) {}
Game_Battler* Game_Perks::checkForMemberCopyPerks() { return nullptr; }
void Game_Perks::checkForLostMember() {}
int32_t Game_Perks::checkImprovedInitiativePerk() { return 0; }
bool Game_Perks::checkForAnonClassesPerk() { return false; }
bool Game_Perks::checkForCostumesChange() { return false; }
int32_t Game_Perks::assegnaAnonCostumeForSpecificActor(int32_t) { return 0; }
int32_t Game_Perks::assegnaAlternativeCostumeForSpecificActor(int32_t) { return 0; }
void Game_Perks::clearDataAfterBattleEnd() {}
