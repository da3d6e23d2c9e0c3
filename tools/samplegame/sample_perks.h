#pragma once
// The sample game's perks: one or more for every effect type, so each can be equipped, seen and
// played in an online battle.
#include <vector>

#include "data/perk.h"

namespace SamplePerks {

// Perk 1 and perk 2 are what every new side starts with.
std::vector<RPG::Perk> Perks();

}  // namespace SamplePerks
