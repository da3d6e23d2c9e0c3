#pragma once
// The sample game's vehicles: the boat moored at the Greenway lake's west shore and the airship
// parked on the Greenway's meadow, with the reeds round the lake that keep the boat on the water.
#include <cstdint>

namespace RPG {
class Map;
class ShortTable;
class System;
}  // namespace RPG

namespace samplegame {

// Reeds: walkable, but no boat or ship passes them. On layer 1.
inline constexpr int32_t kReedsTile = 48;

// The Greenway's lake, in tiles: columns kLakeLeft .. kLakeRight - 1, rows kLakeTop .. kLakeBottom - 1.
inline constexpr int32_t kLakeLeft = 25, kLakeTop = 18, kLakeRight = 35, kLakeBottom = 26;
// Where the boat waits (the first water tile of a row by the west shore) and the airship stands.
inline constexpr int32_t kBoatX = kLakeLeft, kBoatY = 20;
inline constexpr int32_t kAirshipX = 10, kAirshipY = 20;

// The reeds' passage word in a passage table.
void AddReedsPassage(RPG::ShortTable& table);
// A ring of reeds round the lake of the Greenway.
void AddLakeShore(RPG::Map& greenway);
// The start maps and tiles of the boat, the ship (none) and the airship.
void PlaceSampleVehicles(RPG::System& system);

}  // namespace samplegame
