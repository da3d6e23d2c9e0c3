#pragma once
// Brookvale's way into the online arena: the ladder board and the arena gate, where the player
// chooses an opponent among three and fights the ranked battle.
#include "data/event.h"

namespace samplegame {

inline constexpr int32_t kLadderBoardId = 41;
inline constexpr int32_t kLadderBoardX = 3, kLadderBoardY = 17;
inline constexpr int32_t kArenaGateId = 42;
// Beside the arena hall's door, not in front of it.
inline constexpr int32_t kArenaGateX = 6, kArenaGateY = 17;
// The game variable of the opponent choice's outcome; 1 when the battle is ready.
inline constexpr int32_t kRankedStateVariable = 308;

// Read, it opens the ladder.
RPG::Event TownLadderBoard();
// Spoken to, it opens the opponent choice, waits for its outcome and starts the ranked battle.
RPG::Event TownArenaGate();

}  // namespace samplegame
