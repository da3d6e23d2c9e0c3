#pragma once
// The sellsword of Brookvale: hired for gold, a mercenary fights beside the party in the battles
// of the next ten minutes of play. The battle reads the hire from game variables 184 to 188 and
// takes the enemy record 105 + 5 x kind + tier as the mercenary; the database has those records.
#include <cstdint>
#include <vector>

#include "data/enemy.h"
#include "data/event.h"

namespace samplegame {

// The first enemy id a mercenary record takes.
inline constexpr int32_t kFirstMercenaryEnemy = 105;

// The mercenaries for hire: a sellsword (tier 0) and a veteran (tier 1) of kind 0.
std::vector<RPG::Enemy> MercenaryEnemies();
// The sellsword asks 50 gold; a hire sets the tier (at random, 0 or 1), the kind and the end of
// the hire (play time + 600 seconds) and marks variable 54.
RPG::Event TownSellsword();

}  // namespace samplegame
