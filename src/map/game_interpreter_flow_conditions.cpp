// The conditional branch: fourteen kinds of condition on the game state. A true
// condition runs the block after it; a false one skips it and leaves a 0 at its
// indent for the else that follows.
#include <algorithm>
#include <stdexcept>
#include <variant>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "battle/game_battler.h"
#include "data/equip.h"
#include "map/game_character.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_player.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"

namespace InterpreterCommands {

namespace {

// The values are matched against parameter 0 of the command. They count up from 0 to 13, so a new
// kind belongs at the end; one inserted in the middle would shift the meaning of those after it.
enum class ConditionKind : int32_t {
  kSwitch = 0,
  kVariable,
  kSelfSwitch,
  kTimer,
  kActor,
  kEnemy,
  kCharacter,
  kGold,
  kItem,
  kWeapon,
  kArmor,
  kButton,
  kScript,
  kVehicle,
};

// Both enums are matched against parameter 2 and are unscoped, so the plain integer can be
// switched on directly. Their order is part of the data format: kHasState is 5 for actors, while
// kEnemyHasState is 1 for enemies.
enum ActorTest : int32_t { kInParty = 0, kNamed, kKnowsSkill, kWieldsWeapon, kWearsArmor, kHasState };
enum EnemyTest : int32_t { kExists = 0, kEnemyHasState };

// Parameter `mode_index` is 0 for "at least" and anything else for "at most".
bool bounded(int32_t value, const Params& params, size_t bound_index, size_t mode_index) {
  // The bound itself satisfies both modes: a value of 100 against a bound of 100 is true for "at
  // least" and for "at most".
  const int32_t bound = int_param(params, bound_index);
  return int_param(params, mode_index) == 0 ? value >= bound : value <= bound;
}

// 0 =, 1 >=, 2 <=, 3 >, 4 <, 5 !=; any other operator is never true.
bool compare(int32_t a, int32_t b, int32_t op) {
  switch (op) {
    case 0: return a == b;
    case 1: return a >= b;
    case 2: return a <= b;
    case 3: return a > b;
    case 4: return a < b;
    case 5: return a != b;
    default: return false;
  }
}

// Parameter 2 decides how parameter 3 is read: 0 takes it as a number, anything else as the id of
// a second variable. So [1, 5, 0, 10, 1] asks whether variable 5 is at least 10, and [1, 5, 1, 10,
// 1] whether it is at least variable 10.
bool variable_condition(const Params& params) {
  const Game_Variables& variables = *Globals::game_variables;
  const int32_t value = variables.get_Item(int_param(params, 1));
  const int32_t operand = int_param(params, 2) == 0 ? int_param(params, 3) : variables.get_Item(int_param(params, 3));
  return compare(value, operand, int_param(params, 4));
}

bool self_switch_condition(const Game_Interpreter& interpreter, const Params& params) {
  const char16_t letter = letter_param(params, 1);
  const bool want_on = int_param(params, 2) == 0;
  // Without a starting event there is no self switch to look up, so the result is false even when
  // the condition asks for "off".
  if (interpreter.starting_event_id < 1) return false;
  const SelfSwitchKey key(interpreter.map_id, interpreter.starting_event_id, letter);
  return Globals::game_self_switches->getData(key) == want_on;
}

// A timer that is not working makes the condition false in both modes, so "at most" does not hold
// merely because the timer is stopped.
bool timer_condition(const Params& params) {
  const bool met = bounded(timer_seconds(), params, 1, 2);
  return Globals::game_system->timer_working && met;
}

// Compares record addresses, not ids, since a weapon and an armor may carry the same number. Both
// sides are taken as BaseItem pointers, and an empty slot held as null matches nothing.
bool wears(const Game_Actor& actor, const RPG::BaseItem& record) {
  const std::vector<const RPG::Equip*> equips = actor.get_equips();
  return std::any_of(equips.begin(), equips.end(),
                     [&](const RPG::Equip* equip) { return static_cast<const RPG::BaseItem*>(equip) == &record; });
}

bool actor_condition(const Params& params) {
  const Game_Actor* actor = actor_in_slot(int_param(params, 1));
  const int32_t test = int_param(params, 2);
  // An actor that is not found fails every test, and parameter 3 is then not read.
  if (!actor) return false;
  switch (test) {
    case kInParty: return actor->get_party_id() >= 0;
    case kNamed: return actor->get_name() == string_param(params, 3);
    case kKnowsSkill: {
      // The id searched for is the one held by the skill's record, not the raw parameter.
      const int32_t skill = item_record(kSkillRecord, int_param(params, 3)).id;
      const std::vector<int32_t> skills = actor->get_skills_id();
      return std::find(skills.begin(), skills.end(), skill) != skills.end();
    }
    case kWieldsWeapon: return wears(*actor, item_record(kWeaponRecord, int_param(params, 3)));
    case kWearsArmor: return wears(*actor, item_record(kArmorRecord, int_param(params, 3)));
    case kHasState: return actor->state(int_param(params, 3));
    default: return false;
  }
}

bool enemy_condition(const Params& params) {
  const Game_Battler* enemy = troop_member(int_param(params, 1));
  const int32_t test = int_param(params, 2);
  if (!enemy) return false;
  switch (test) {
    // The same rule as standing() in the enemy commands: a hidden enemy does not count, and one at
    // 0 hp counts only while it is immortal.
    case kExists: return !enemy->hidden && (enemy->get_hp() != 0 || enemy->immortal);
    case kEnemyHasState: return enemy->state(int_param(params, 3));
    default: return false;
  }
}

bool character_condition(const Game_Interpreter& interpreter, const Params& params) {
  const Game_Character* character = interpreter.get_character(int_param(params, 1));
  const int32_t direction = int_param(params, 2);
  return character && character->direction == direction;
}

// Callers choose whether worn equipment counts: never for items, by parameter 2 for weapons and
// armor.
bool owns(RecordKind kind, const Params& params, bool include_equip) {
  return Globals::game_party->has_item(&item_record(kind, int_param(params, 1)), include_equip);
}

bool button_condition(const Params& params) {
  const std::string& name = string_param(params, 1);
  const Command* command = nullptr;
  // An unknown name is turned into a ContentError because that is the type command_111 catches; it
  // can then report the name and take the else block.
  try {
    command = &InputHelper::CommandFromString(name);
  } catch (const std::invalid_argument&) {
    throw Game_Interpreter::ContentError("no input command is named " + name);
  }
  // With no input object the button counts as not pressed.
  return Globals::input && Globals::input->press(*command);
}

bool condition_met(Game_Interpreter& interpreter, const Params& params) {
  using enum ConditionKind;
  // The enum has a fixed underlying type, so casting an unknown number such as 14 is well defined.
  // It reaches the default and is false without a report.
  switch (ConditionKind(int_param(params, 0))) {
    // Parameter 2 is 0 to ask for "on" and anything else to ask for "off", so a switch that is off
    // meets the condition when the parameter is 1.
    case kSwitch: return Globals::game_switches->get_Item(int_param(params, 1)) == (int_param(params, 2) == 0);
    case kVariable: return variable_condition(params);
    case kSelfSwitch: return self_switch_condition(interpreter, params);
    case kTimer: return timer_condition(params);
    case kActor: return actor_condition(params);
    case kEnemy: return enemy_condition(params);
    case kCharacter: return character_condition(interpreter, params);
    // For example, [7, 500, 0] is true from 500 gold upwards and [7, 500, 1] up to and including
    // 500.
    case kGold: return bounded(Globals::game_party->gold, params, 1, 2);
    case kItem: return owns(kItemRecord, params, false);
    case kWeapon: return owns(kWeaponRecord, params, bool_param(params, 2));
    case kArmor: return owns(kArmorRecord, params, bool_param(params, 2));
    case kButton: return button_condition(params);
    case kScript: return interpreter.c_eval(string_param(params, 1));
    case kVehicle: return Globals::game_player->vehicle_type == int_param(params, 1);
    default: return false;
  }
}

// A value that is not a number, text or flag is shown as "?", so building a report does not fail
// on it.
std::string parameter_text(const RPG::ParameterValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  return "?";
}

// The parameters of a condition that cannot be tested, for its report.
std::string parameters_text(const Params& params) {
  std::string text;
  // The parameters 7, 500 and 0 become "7 | 500 | 0"; an empty list gives an empty text.
  for (size_t i = 0; i < params.size(); ++i) text += (i == 0 ? "" : " | ") + parameter_text(params[i]);
  return text;
}

}  // namespace

// A condition that cannot be tested is reported and counts as false, so its
// else block runs.
bool command_111(Game_Interpreter& interpreter, const Params& params) {
  bool result = false;
  try {
    result = condition_met(interpreter, params);
  } catch (const Game_Interpreter::ContentError& error) {
    interpreter.report("conditional branch [" + parameters_text(params) + "]: " + error.what());
  }
  if (result) {
    // Drops a 0 left at this indent by an earlier false branch, for instance in the previous pass
    // of a loop. Otherwise command_411 would find it and run the else block after the true one.
    interpreter.branch_results.erase(interpreter.indent);
    return true;
  }
  // Only a false result is stored. command_411 takes this 0 as leave to run the else block and
  // erases it; finding no entry, it skips that block.
  interpreter.branch_results[interpreter.indent] = 0;
  return interpreter.command_skip();
}

}  // namespace InterpreterCommands
