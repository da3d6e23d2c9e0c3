#pragma once
// The shows of the field and the old mine: the boatman who puts the player in the boat, the way
// into the mine and back, and the mine's entrance show (dust, a darker tone, its map picture and a
// turning compass) with a humming crystal vein that flashes, shakes and sounds.
#include <cstdint>

namespace RPG {
class Map;
}

namespace samplegame {

inline constexpr int32_t kMineMap = 4;
// Where the way into the mine starts on the field and ends in the mine.
inline constexpr int32_t kMineDoorX = 8, kMineDoorY = 27;
inline constexpr int32_t kMineExitX = 12, kMineExitY = 24;

// The boatman beside the lake and the way into the mine.
void AddFieldShow(RPG::Map& field);
// The entrance show, the crystal vein and the way back to the field.
void AddMineShow(RPG::Map& mine);

}  // namespace samplegame
