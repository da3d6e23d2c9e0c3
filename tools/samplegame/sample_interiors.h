#pragma once
// Brookvale's shop and arena hall from inside: rooms the size of the screen, walked into through
// the doors drawn on the town's houses and left through the door in their bottom wall.
#include <cstdint>

#include "data/rpg_map.h"
#include "samplegame/event_commands.h"

namespace samplegame {

inline constexpr int32_t kShopMap = 8;
inline constexpr int32_t kArenaHallMap = 9;
inline constexpr int32_t kInteriorWidth = 17, kInteriorHeight = 13;

// The town's doors of both houses, and where the party comes out: on the tile below the door.
inline constexpr int32_t kShopDoorX = 6, kShopDoorY = 6;
inline constexpr int32_t kArenaHallDoorX = 5, kArenaHallDoorY = 16;
// Each room's way out, in the middle of its bottom row; the party comes in on the tile above it.
inline constexpr int32_t kInteriorDoorX = 8, kInteriorDoorY = kInteriorHeight - 1;

// The shopkeeper stands behind the counter; he is spoken to across it.
inline constexpr int32_t kShopkeeperX = 8, kShopkeeperY = 4;

// The shop: planks, shelves along the back wall, the counter with the shopkeeper behind it, who
// sells `goods`.
RPG::Map ShopInterior(Commands goods);
// The arena hall: a stone floor round a sand ring, benches on both sides and banners on the back
// wall, with the arena master, the ladder board and the arena gate.
RPG::Map ArenaHallInterior();

}  // namespace samplegame
