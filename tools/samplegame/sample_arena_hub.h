#pragma once
// Brookvale's arena master: spoken to, he opens the arena hub, where the party is set up for
// online battles and the saved configurations, perks, rank and battle diary are kept.
#include "data/event.h"

namespace samplegame {

inline constexpr int32_t kArenaMasterId = 43;
inline constexpr int32_t kArenaMasterX = 27, kArenaMasterY = 14;

RPG::Event TownArenaMaster();

}  // namespace samplegame
