// The enemy and battle commands: hp, mp and states of enemies, their recovery, appearance and
// transformation, battle animations on battlers, forced actions and the battle's abort.
#include <algorithm>
#include <limits>

#include "app/globals.h"
#include "battle/battle_rules.h"
#include "battle/game_battle_action.h"
#include "battle/game_enemy.h"
#include "data/enemy.h"
#include "data/state.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_unit.h"
#include "util/random.h"

namespace InterpreterCommands {

namespace {

// The state whose addition kills.
constexpr int32_t kDeathState = 1;
// Targets of a forced action: the last target, a random one, else a position.
constexpr int32_t kLastTarget = -2;
constexpr int32_t kRandomTarget = -1;
// The side the battler links know the troop by.
constexpr int32_t kTroopLink = 1;

// A sum of hp or mp and a change, kept inside the 32-bit range.
int32_t add_clamped(int32_t value, int32_t change) {
  const int64_t sum = static_cast<int64_t>(value) + change;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// A battler an event may act on: it takes part and is standing (or cannot fall).
bool standing(const Game_Battler& battler) { return !battler.hidden && (battler.get_hp() != 0 || battler.immortal); }

// The troop's member at a position that commands 335 and 336 name; outside the members a content
// error.
Game_Battler& troop_member_at(Game_Unit& troop, int32_t position) {
  const std::vector<Game_Battler*> members = troop.members();
  if (position < 0 || static_cast<size_t>(position) >= members.size() || !members[static_cast<size_t>(position)])
    throw Game_Interpreter::ContentError("the troop has no member at " + std::to_string(position));
  return *members[static_cast<size_t>(position)];
}

Game_Unit& current_troop() {
  Game_Unit* troop = battle_provider(nullptr).unit_of_side(kTroopLink);
  if (!troop) throw Game_Interpreter::ContentError("there is no troop");
  return *troop;
}

void rename_enemies(Game_Unit& troop) {
  if (auto* game_troop = dynamic_cast<Game_Troop*>(&troop)) game_troop->make_unique_names();
}

template <class Table>
void require_record(const Table& table, int32_t id, const char* what) {
  if (id < 1 || static_cast<size_t>(id) > table.size() || !table[static_cast<size_t>(id) - 1])
    throw Game_Interpreter::ContentError(std::string("there is no ") + what + " " + std::to_string(id));
}

}  // namespace

// Changes the hp of enemies that stand; without a knock-out a lethal change leaves them at 1.
bool command_331(Game_Interpreter&, const Params& params) {
  const int32_t value = Game_Interpreter::operate_value(int_param(params, 1), int_param(params, 2), int_param(params, 3));
  const bool knock_out = bool_param(params, 4);
  for (Game_Battler* enemy : Game_Interpreter::iterate_enemy_index(int_param(params, 0))) {
    if (enemy->get_hp() < 1) continue;
    const int32_t hp = add_clamped(enemy->get_hp(), value);
    enemy->set_hp(knock_out || hp > 0 ? hp : 1);
    enemy->perform_collapse();
  }
  return true;
}

bool command_332(Game_Interpreter&, const Params& params) {
  const int32_t value = Game_Interpreter::operate_value(int_param(params, 1), int_param(params, 2), int_param(params, 3));
  for (Game_Battler* enemy : Game_Interpreter::iterate_enemy_index(int_param(params, 0)))
    enemy->set_mp(add_clamped(enemy->get_mp(), value));
  return true;
}

// Adds or removes a state; the death state takes away the protection from falling first.
bool command_333(Game_Interpreter&, const Params& params) {
  const bool add = int_param(params, 1) == 0;
  const int32_t state_id = int_param(params, 2);
  require_record(Globals::data_states, state_id, "state");
  for (Game_Battler* enemy : Game_Interpreter::iterate_enemy_index(int_param(params, 0))) {
    if (state_id == kDeathState) enemy->immortal = false;
    if (add) {
      enemy->apply_state_add(state_id, 1, nullptr);
      enemy->perform_collapse();
    } else {
      enemy->apply_state_removal(state_id, 1, nullptr);
    }
  }
  return true;
}

bool command_334(Game_Interpreter&, const Params& params) {
  for (Game_Battler* enemy : Game_Interpreter::iterate_enemy_index(int_param(params, 0))) enemy->recover_all();
  return true;
}

// A hidden enemy joins the battle; names are lettered again.
bool command_335(Game_Interpreter&, const Params& params) {
  Game_Unit& troop = current_troop();
  auto* enemy = dynamic_cast<Game_Enemy*>(&troop_member_at(troop, int_param(params, 0)));
  if (!enemy || !enemy->hidden) return true;
  enemy->hidden = false;
  rename_enemies(troop);
  return true;
}

bool command_336(Game_Interpreter&, const Params& params) {
  Game_Unit& troop = current_troop();
  Game_Battler& member = troop_member_at(troop, int_param(params, 0));
  const int32_t enemy_id = int_param(params, 1);
  auto* enemy = dynamic_cast<Game_Enemy*>(&member);
  if (!enemy) return true;
  require_record(Globals::data_enemies, enemy_id, "enemy");
  enemy->transform(enemy_id);
  rename_enemies(troop);
  return true;
}

// Shows battle animation [2] on the standing battlers that [0] and [1] name.
bool command_337(Game_Interpreter&, const Params& params) {
  const int32_t animation_id = int_param(params, 2);
  for (Game_Battler* battler : Game_Interpreter::iterate_battler(int_param(params, 0), int_param(params, 1)))
    if (standing(*battler)) battler->animation_id = animation_id;
  return true;
}

// Forces the next action of the first standing battler named; the event waits until the battle
// has taken it.
bool command_339(Game_Interpreter& interpreter, const Params& params) {
  const int32_t kind = int_param(params, 2);
  const int32_t value = int_param(params, 3);
  const int32_t target = int_param(params, 4);
  for (Game_Battler* battler : Game_Interpreter::iterate_battler(int_param(params, 0), int_param(params, 1))) {
    if (!standing(*battler) || !battler->action) continue;
    Game_BattleAction& action = *battler->action;
    action.kind = kind;
    if (kind == Game_BattleAction::kBasic) {
      action.basic = value;
    } else {
      action.skill_id = value;
    }
    if (target == kLastTarget) {
      action.decide_last_target();
    } else if (target == kRandomTarget && Globals::random) {
      action.decide_random_target(nullptr, *Globals::random);
    } else if (target >= 0) {
      action.target_index = target;
    }
    action.forcing = true;
    if (Globals::game_troop) Globals::game_troop->forcing_battler = battler;
    ++interpreter.index;
    return false;
  }
  return true;
}

bool command_340(Game_Interpreter& interpreter, const Params&) {
  Globals::game_temp->set_next_scene(Game_Temp::kAbortBattleSceneRequest);
  ++interpreter.index;
  return false;
}

}  // namespace InterpreterCommands
