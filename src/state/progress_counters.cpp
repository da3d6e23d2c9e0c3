/*
 * Sizes the counter arrays: a level cap of 99 gives 110 entries.
 */
#include "state/progress_counters.h"

#include "state/game_actor.h"

namespace Progress_Counters {

size_t array_length() { return static_cast<size_t>(Game_Actor::max_level) + 11; }

}  // namespace Progress_Counters
