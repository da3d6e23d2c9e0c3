#pragma once
// Battles of the party against the database's troops, played headless from full strength: the
// battle runner and the tests play them the same way.
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "battle/scene_battle_headless.h"

class BattleInvariants;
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
// `invariants` (may be null) watches the battle, named by its troop and seed.
Played Play(const Game_Database& database, Game_Party& party, int32_t troop_id, int32_t seed, int64_t step_cap,
            BattleInvariants* invariants = nullptr);

// One online battle of the party, as the arena emulates one: the party's hp and mp are kept aside
// and filled, both sides' perks (the troop's in slot order) act, and afterwards the perks undo what
// the battle changed and the party gets its hp, mp and resources back. `inspect` (may be empty)
// sees the engine after the battle, before anything is undone.
Played PlayOnline(const Game_Database& database, Game_Party& party, int32_t troop_id,
                  const std::vector<int32_t>& troop_perks, int32_t seed, int64_t step_cap,
                  const std::function<void(Scene_BattleHeadless&)>& inspect = {},
                  BattleInvariants* invariants = nullptr);

// The troops a battle can be fought against: those with members, without the online troop (which
// takes its members from an opponent's record).
std::vector<int32_t> PlayableTroops(const Game_Database& database);

}  // namespace HeadlessBattles
