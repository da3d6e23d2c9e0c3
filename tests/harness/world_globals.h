#pragma once
// Gives a test a fresh world: every game-state slot of the hub empty at once (a new, empty world
// swapped in and the old one dropped whole), both random generators unset and no system record.
#include <memory>

#include "app/globals.h"
#include "data/system.h"
#include "state/game_world.h"
#include "util/random.h"

namespace harness {

inline void ResetWorldGlobals() {
  Globals::swap_world(std::make_unique<Game_World>());
  Globals::random.reset();
  Globals::presentation_random.reset();
  Globals::data_system.reset();
}

}  // namespace harness
