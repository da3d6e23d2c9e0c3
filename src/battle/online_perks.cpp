/*
 * Runs the perk phases of both units in step: a phase is done on both sides before the next
 * begins, so a later one finds the other side's earlier phases complete.
 */
#include "battle/online_perks.h"

#include "battle/game_perks.h"
#include "state/game_unit.h"

// `PlayOnline` calls this once the engine has made the units opponents, and before the battle is
// played.
void start_online_perks(Game_Unit& party, Game_Unit& troop) {
  party.equipPerks();
  troop.equipPerks();
  party.preActivatePerks_step1();
  troop.preActivatePerks_step1();
  party.preActivatePerks_step2();
  troop.preActivatePerks_step2();
  party.preActivatePerks_step3();
  troop.preActivatePerks_step3();
  party.activatePerks();
  troop.activatePerks();
}

void end_online_perks(Game_Unit& party, Game_Unit& troop) {
  party.get_perks().clearDataAfterBattleEnd();
  troop.get_perks().clearDataAfterBattleEnd();
}
