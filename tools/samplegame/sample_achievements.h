#pragma once
// The town's chronicler: speaking to him unlocks the "Old friend" achievement and adds a step to
// the secrets found, through the event interpreter's achievement lines.
#include "data/rpg_map.h"

namespace samplegame {

// The chronicler's event number and place in the town, south of the road.
inline constexpr int32_t kChroniclerEvent = 12, kChroniclerX = 20, kChroniclerY = 18;

// Adds the chronicler to the town.
void AddChronicler(RPG::Map& town);

}  // namespace samplegame
