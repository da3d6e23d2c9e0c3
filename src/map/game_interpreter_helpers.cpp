// What the command handlers share to find their subjects: the screen in use and the actors,
// enemies and battlers a parameter names.
#include <vector>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_unit.h"

namespace {

// The parameter value that names every member.
constexpr int32_t kEveryActor = 0;
constexpr int32_t kEveryMember = -1;
// The battler kind that names the troop's side.
constexpr int32_t kEnemyKind = 0;
// The side the battler links know the troop by.
constexpr int32_t kTroopSide = 1;

bool in_battle() { return Globals::game_temp && Globals::game_temp->get_in_battle(); }

}  // namespace

// The troop's screen while a battle runs, the map's otherwise.
Game_Screen& Game_Interpreter::get_screen() {
  if (in_battle() && Globals::game_troop && Globals::game_troop->screen) return *Globals::game_troop->screen;
  return *Globals::game_map->screen;
}

std::vector<Game_Actor*> Game_Interpreter::iterate_actor_id(int32_t param) {
  if (param == kEveryActor) return Globals::game_party->get_actor_members();
  Game_Actor* actor = InterpreterCommands::actor_in_slot(param);
  return actor ? std::vector<Game_Actor*>{actor} : std::vector<Game_Actor*>{};
}

std::vector<Game_Actor*> Game_Interpreter::iterate_actor_index(int32_t param) {
  const Game_Party& party = *Globals::game_party;
  if (param == kEveryMember) return party.get_actor_members();
  // The actors hold the first places; a summon's place names nobody.
  Game_Actor* actor = param < 0 ? nullptr : party.actor(param);
  return actor ? std::vector<Game_Actor*>{actor} : std::vector<Game_Actor*>{};
}

// The troop is reached through the battler links (the game's troop once it is registered); while
// no troop is linked it has no enemies. The commands need nothing of an enemy beyond the battler.
std::vector<Game_Battler*> Game_Interpreter::iterate_enemy_index(int32_t param) {
  if (param != kEveryMember) {
    Game_Battler* enemy = InterpreterCommands::troop_member(param);
    return enemy ? std::vector<Game_Battler*>{enemy} : std::vector<Game_Battler*>{};
  }
  Game_Unit* troop = battle_provider(nullptr).unit_of_side(kTroopSide);
  std::vector<Game_Battler*> enemies;
  if (!troop) return enemies;
  for (Game_Battler* member : troop->members())
    if (member && !troop->is_summon(member)) enemies.push_back(member);
  return enemies;
}

std::vector<Game_Battler*> Game_Interpreter::iterate_battler(int32_t kind, int32_t param) {
  if (!in_battle()) return {};
  if (kind == kEnemyKind) return iterate_enemy_index(param);
  const std::vector<Game_Actor*> actors = iterate_actor_index(param);
  return std::vector<Game_Battler*>(actors.begin(), actors.end());
}
