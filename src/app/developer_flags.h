#pragma once
// Switches of the developer page that other parts of the game read.
namespace Globals {

// In developer mode, the battle's win-loss check kills the whole enemy troop.
inline bool instant_victory = false;

}  // namespace Globals
