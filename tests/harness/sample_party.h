#pragma once
// The sample game's party as some tests want it.
#include <cstdint>

#include "app/globals.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"

namespace harness {

inline constexpr int32_t kRangerId = 3;
inline constexpr int32_t kFleeSkill = 10;

// The party's ranger with its class at level 2, where it knows Flee (and its first spell); null
// when the party has no ranger or the skill cannot be learned.
inline Game_Actor* RangerWhoFlees() {
  for (Game_Actor* actor : Globals::game_party->get_actor_members()) {
    if (actor->get_id() != kRangerId) continue;
    Game_Class& path = *actor->get_game_class();
    path.change_cExp(path.exp_list[2], false);
    return actor->skill_learn(kFleeSkill) ? actor : nullptr;
  }
  return nullptr;
}

}  // namespace harness
