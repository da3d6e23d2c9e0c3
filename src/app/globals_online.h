#pragma once
// The online steps of the hub's frame step.

namespace Globals {

// Once per process, when the network scheduler found the device clock off and no message is up:
// tells the player how far off it is.
void update_clock_error();
void reset_clock_warning();

}  // namespace Globals
