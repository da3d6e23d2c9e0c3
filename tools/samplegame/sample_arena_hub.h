#pragma once
// The arena master in Brookvale's arena hall: spoken to, he opens the arena hub, where the party is
// set up for online battles and the saved configurations, perks, rank and battle diary are kept.
#include "data/event.h"

namespace samplegame {

inline constexpr int32_t kArenaMasterId = 43;
// In the middle of the hall, facing its door across the sand ring.
inline constexpr int32_t kArenaMasterX = 8, kArenaMasterY = 4;

RPG::Event ArenaMaster();

}  // namespace samplegame
