#pragma once
// The old mine's save crystal and its loose ceiling: the crystal keeps the party's place and the
// mine's lights as the save point, the ceiling first drops pebbles on the party (a loss of hp) and
// then, stepped on again, gives way (a game over that returns the party to the crystal).
#include <cstdint>

namespace RPG {
class Map;
}

namespace samplegame {

inline constexpr int32_t kMineCrystal = 45, kLooseCeiling = 46;
inline constexpr int32_t kMineCrystalX = 14, kMineCrystalY = 23;
inline constexpr int32_t kLooseCeilingX = 10, kLooseCeilingY = 23;
// The hp the pebbles take from each member.
inline constexpr int32_t kPebbleDamage = 25;

void AddMineHazards(RPG::Map& mine);

}  // namespace samplegame
