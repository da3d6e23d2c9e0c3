#pragma once
// Battles of the party against the database's troops, played headless from full strength: the
// battle runner and the tests play them the same way.
#include <cstdint>
#include <set>

#include "battle/scene_battle_headless.h"

class Game_Database;
class Game_Party;

namespace HeadlessBattles {

struct Played {
  Scene_BattleHeadless::Result result;
  uint64_t event_hash;
  int64_t entries;
  int64_t steps;
  bool skill_used;
  // The ids of the skills either side used.
  std::set<int32_t> skills_used;
};

// Every member takes the first skill its class learned into its first active slot, so the battles
// use skills as well as attacks.
void EquipFirstSkills(Game_Party& party);

// One battle of the party, every member at full strength and without states, against the troop,
// the rules drawing from a generator of that seed.
Played Play(const Game_Database& database, Game_Party& party, int32_t troop_id, int32_t seed, int64_t step_cap);

}  // namespace HeadlessBattles
