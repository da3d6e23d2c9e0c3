// Control variables: one operand value, then the same operation on every
// variable of a range, in 32-bit arithmetic that wraps.
#include <algorithm>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle/wrap32.h"
#include "map/game_character.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "util/random.h"

namespace InterpreterCommands {

namespace {

enum class OperandKind : int32_t {
  kConstant = 0,
  kVariable,
  kRandom,
  kItemCount,
  kActor,
  kEnemy,
  kCharacter,
  kGameData,
};
enum Operation : int32_t { kSet = 0, kAdd, kSubtract, kMultiply, kDivide, kRemainder };

// Fields every battler has: hp, mp, their maxima, might, constitution,
// charisma, agility.
int32_t battler_field(const Game_Battler& battler, int32_t field) {
  switch (field) {
    case 0: return battler.get_hp();
    case 1: return battler.get_mp();
    case 2: return Wrap32::add(battler.get_base_maxhp(), battler.maxhp_plus);
    case 3: return Wrap32::add(battler.get_base_maxmp(), battler.maxmp_plus);
    case 4: return battler.get_mig();
    case 5: return battler.get_cons();
    case 6: return battler.get_cha();
    case 7: return battler.get_agi();
    default: return 0;
  }
}

// An actor's level and experience come first, then the battler fields.
int32_t actor_field(const Game_Actor* actor, int32_t field) {
  if (!actor) return 0;
  if (field == 0) return actor->get_level();
  if (field == 1) return actor->exp;
  return battler_field(*actor, field - 2);
}

int32_t character_field(const Game_Character* character, int32_t field) {
  if (!character) return 0;
  switch (field) {
    case 0: return character->x;
    case 1: return character->y;
    case 2: return character->direction;
    case 3: return character->get_screen_x();
    case 4: return character->get_screen_y();
    default: return 0;
  }
}

int32_t game_data(int32_t which) {
  const Game_Party& party = *Globals::game_party;
  switch (which) {
    case 0: return Globals::game_map->map_id;
    case 1: return static_cast<int32_t>(party.actors.size());
    case 2: return party.gold;
    case 3: return party.steps;
    case 4: return Globals::getTotalTimeSeconds();
    case 5: return timer_seconds();
    case 6: return Globals::game_system->save_count;
    default: return 0;
  }
}

// [4] plus a draw below [5] - [4] + 1; 0 when that count is not positive.
int32_t random_value(int32_t low, int32_t high) {
  const int32_t count = Wrap32::add(Wrap32::sub(high, low), 1);
  return count >= 1 ? Wrap32::add(low, Globals::random->Next(count)) : 0;
}

int32_t operand_value(const Game_Interpreter& interpreter, const Params& params) {
  const int32_t a = int_param(params, 4);
  using enum OperandKind;
  switch (OperandKind(int_param(params, 3))) {
    case kConstant: return a;
    case kVariable: return Globals::game_variables->get_Item(a);
    case kRandom: return random_value(a, int_param(params, 5));
    case kItemCount: return Globals::game_party->item_number(&item_record(kItemRecord, a));
    case kActor: return actor_field(actor_in_slot(a), int_param(params, 5));
    case kEnemy: {
      const Game_Battler* member = troop_member(a);
      return member ? battler_field(*member, int_param(params, 5)) : 0;
    }
    case kCharacter: return character_field(interpreter.get_character(a), int_param(params, 5));
    case kGameData: return game_data(a);
    default: return 0;
  }
}

// A division or remainder by 0, and an unknown operation, leave the variable as
// it was.
bool operate(int32_t operation, int32_t old, int32_t value, int32_t& result) {
  switch (operation) {
    case kSet: result = value; return true;
    case kAdd: result = Wrap32::add(old, value); return true;
    case kSubtract: result = Wrap32::sub(old, value); return true;
    case kMultiply: result = Wrap32::mul(old, value); return true;
    case kDivide:
      if (value == 0) return false;
      // The one quotient that does not fit wraps back to the smallest integer.
      result = value == -1 ? Wrap32::sub(0, old) : old / value;
      return true;
    case kRemainder:
      if (value == 0) return false;
      result = value == -1 ? 0 : old % value;
      return true;
    default: return false;
  }
}

}  // namespace

// Variables [0] to [1] by operation [2] with an operand of kind [3] ([4], [5]);
// a range that reaches past the last variable stops there.
bool command_122(Game_Interpreter& interpreter, const Params& params) {
  const int32_t first = int_param(params, 0);
  const int32_t last = std::min(int_param(params, 1), Game_Variables::kMaxId);
  const int32_t operation = int_param(params, 2);
  const int32_t value = operand_value(interpreter, params);
  Game_Variables& variables = *Globals::game_variables;
  for (int32_t id = first; id <= last; ++id) {
    int32_t result = 0;
    if (operate(operation, variables.get_Item(id), value, result)) variables.set_Item(id, result);
  }
  request_map_refresh();
  return true;
}

}  // namespace InterpreterCommands
