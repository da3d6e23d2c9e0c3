#pragma once
// The old mine played through script lines: the way in turns the automatic lights and the
// player's torch on (and the way out turns them off), the campfire gets its embers and smoke on
// every visit and a bucket puts them out, a lever clears the cave-in of the east gallery by a tile
// replacement, and the foreman gives the story quest of the cave-in and takes the ore of the side
// quest "ore_run" from the party.
#include <cstdint>
#include <vector>

namespace RPG {
class Map;
}

namespace samplegame {

struct LocalizedRow;

// The cave-in: wall tops of this A4 kind, replaced by the mine's ground once the lever is pulled.
inline constexpr int32_t kCaveInKind = 82;
inline constexpr int32_t kCaveInX0 = 16, kCaveInX1 = 18, kCaveInY0 = 17, kCaveInY1 = 25;
// On once the lever was pulled; the way in then clears the cave-in again.
inline constexpr int32_t kCaveInClearedSwitch = 21;
// The story quest the foreman gives, and the number of its steps.
inline constexpr const char* kCaveInQuest = "cave_in";
inline constexpr int32_t kCaveInSteps = 3;

// The mine's people and things, by event id, with their tiles.
inline constexpr int32_t kFireLighter = 40, kBucket = 41, kLever = 42, kForeman = 43, kOreVein = 44;
inline constexpr int32_t kLeverX = 15, kLeverY = 21;
inline constexpr int32_t kForemanX = 12, kForemanY = 20;
inline constexpr int32_t kOreVeinX = 8, kOreVeinY = 21;
inline constexpr int32_t kBucketX = 13, kBucketY = 17;

// The field's way into the mine: the lights come on (and the cave-in stays cleared) before the move.
void AddMineEntranceScripts(RPG::Map& field);
// The mine's script events and cave-in, and the lights going off on the way out.
void AddMineScripts(RPG::Map& mine);
// The quest table with the cave-in quest's title and step texts added.
std::vector<LocalizedRow> WithMineQuestRows(std::vector<LocalizedRow> rows);

}  // namespace samplegame
