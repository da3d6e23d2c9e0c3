#pragma once
// The inn's guests, whose events branch, loop and keep score in variables: a
// scholar who tests whether the party is prepared (a conditional branch of
// every kind the game can test on the map), a fortune teller who reads every
// kind of variable operand, a dice player who loops until a six and offers
// another round through a label, and Tobin's cot, where he leaves the party to
// rest and joins it again.
#include "data/rpg_map.h"

namespace samplegame {

// Adds the guests (events 11 to 14) to the inn interior.
void AddInnGuests(RPG::Map& inn);

}  // namespace samplegame
