#pragma once
// The perk phases around an online battle, for the battle scene's set-up and the emulator: both
// sides' perks are prepared before the battle and put back after it.
class Game_Unit;

// Each phase on the party, then on the troop: equip, draw random perks, copy an opponent perk,
// switch opponent perks off, activate.
void start_online_perks(Game_Unit& party, Game_Unit& troop);
// Undoes what the battle changed on both sides' perks, the party's first.
void end_online_perks(Game_Unit& party, Game_Unit& troop);
