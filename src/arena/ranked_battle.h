#pragma once
// Starts the ranked battle that the social client prepared once the chosen opponent's record was
// in: the troop is built from that record and the map is asked for the battle. The battle scene
// records it and, at its end, hands the result and the recording to the result upload.
namespace RankedBattle {

// Whether a prepared ranked battle waits to be started.
bool Pending();
// Starts it; false (and the ranked state back to "no opponent") when the opponent's record cannot
// make a troop, or when no battle was prepared.
bool Start();

}  // namespace RankedBattle
