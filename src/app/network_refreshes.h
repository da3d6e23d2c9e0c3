#pragma once
// The work the network scheduler's background refreshes do while a game is loaded: the arena rank,
// the friends' public records, the feedback board and the mail. The scheduler lives below the
// clients and the menus that show their results, so the game installs them here at start-up.
namespace NetworkRefreshes {

// Registers the refreshes with the network scheduler.
void Install();
// Leaves the scheduler's refreshes silent again (the game's end).
void Uninstall();

}  // namespace NetworkRefreshes
