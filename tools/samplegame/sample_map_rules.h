#pragma once
// The sample game's terrain: the passage tables of the tile set, and two maps laid out to show the
// movement and view rules (a field that loops both ways, with bushes, a star arch, fences, a pond,
// tile events and a clone; a hall with camera areas, counters and performers on move routes).
#include <cstdint>
#include <string>

namespace samplegame {

// An array file of RPG::ShortTable under kDataFolder: one passage table per tile set, indexed by
// tile id; variable 49 chooses the table.
inline constexpr const char* kPassagesFile = "Passages";
inline constexpr int32_t kPassageTableSize = 8192;

inline constexpr int32_t kMeadowMap = 5;  // 20 x 15, loops both ways
inline constexpr int32_t kHallMap = 6;    // 40 x 30, camera areas

// Tiles of the rules, on the sample tile set.
inline constexpr int32_t kTallGrassTile = 24;  // bush, on layer 1
inline constexpr int32_t kArchTile = 32;       // star tile, on layer 2
inline constexpr int32_t kFenceTile = 40;      // blocks walking only
inline constexpr int32_t kCounterTile = 1568;  // counter, on layer 0
// The old mine's ground: dark grey rock with pebbles, on layer 0.
inline constexpr int32_t kMineFloorTile = 1632;
// The town's buildings: a door (walked through, on layer 1), windows and signs (in the way).
inline constexpr int32_t kDoorTile = 56;
inline constexpr int32_t kWindowTile = 57;
inline constexpr int32_t kInnSignTile = 58;
inline constexpr int32_t kShopSignTile = 59;
inline constexpr int32_t kArenaSignTile = 60;
inline constexpr int32_t kSignpostTile = 61;
// The old mine's way in: a timbered mouth in the rock (walked into, on layer 1) and its board.
inline constexpr int32_t kCaveMouthTile = 62;
inline constexpr int32_t kMineSignTile = 63;
// The furniture of the town's rooms, all in the way: the shop's shelves of goods, the arena hall's
// banners on its back wall and its benches.
inline constexpr int32_t kShelfTile = 49;
inline constexpr int32_t kBannerTile = 50;
inline constexpr int32_t kBenchTile = 51;
// Roofs (the first roof kind, plain inside) and the front walls of houses (the first wall side).
inline constexpr int32_t kRoofTile = 4352;
inline constexpr int32_t kHouseWallTile = 5888 + 8 * 48;
// The hill the mine is dug into: its stony top (the second wall-top kind) and its rock face (the
// second wall side), drawn as rock and not as a house's wall.
inline constexpr int32_t kRockTopTile = 5888 + 1 * 48;
inline constexpr int32_t kRockFaceTile = 5888 + 9 * 48;

void WriteSampleMapRules(const std::string& content_root);

}  // namespace samplegame
