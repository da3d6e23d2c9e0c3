#pragma once
// Forgets the world state a map test sets up in the hub: the player, system, switches, variables,
// self switches, both random generators and the system record.
#include "app/globals.h"
#include "data/system.h"
#include "map/game_player.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "util/random.h"

namespace harness {

inline void ResetWorldGlobals() {
  Globals::game_player.reset();
  Globals::game_system.reset();
  Globals::game_self_switches.reset();
  Globals::game_variables.reset();
  Globals::game_switches.reset();
  Globals::random.reset();
  Globals::random2.reset();
  Globals::data_system.reset();
}

}  // namespace harness
