#pragma once
// Brookvale's way into the online arena, in the arena hall: the ladder board and the arena gate,
// where the player chooses an opponent among three and fights the ranked battle.
#include "data/event.h"

namespace samplegame {

inline constexpr int32_t kLadderBoardId = 41;
// Against the hall's back wall, the board on the left of the arena master and the gate on his right.
inline constexpr int32_t kLadderBoardX = 4, kLadderBoardY = 3;
inline constexpr int32_t kArenaGateId = 42;
inline constexpr int32_t kArenaGateX = 12, kArenaGateY = 3;
// The game variable of the opponent choice's outcome; 1 when the battle is ready.
inline constexpr int32_t kRankedStateVariable = 308;

// Read, it opens the ladder.
RPG::Event LadderBoard();
// Spoken to, it opens the opponent choice, waits for its outcome and starts the ranked battle.
RPG::Event ArenaGate();

}  // namespace samplegame
