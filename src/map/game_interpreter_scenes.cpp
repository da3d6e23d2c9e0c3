// Requests for the scenes the map hands over to: battle, shop, name input, menu, save, game over;
// and the branches that a battle's result opens.
#include <variant>

#include "app/globals.h"
#include "data/actor.h"
#include "data/event_command.h"
#include "data/troop.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "online/net_public_data.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/scene_registry.h"

namespace InterpreterCommands {

namespace {

// Shop goods follow their shop command in commands of this code.
constexpr int32_t kShopGoodsCode = 605;

void request(SceneRequest kind) { Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(kind))); }

// The troop a battle command names: a variable's value, an online opponent (by its key), or the id.
int32_t battle_troop_id(const Params& params, const std::string** opponent_key) {
  if (int_param(params, 0) != 0) return Globals::game_variables->get_Item(int_param(params, 1));
  if (params.size() > 1 && std::holds_alternative<std::string>(params[1])) {
    *opponent_key = &string_param(params, 1);
    return Game_Troop::kOnlineTroop;
  }
  return int_param(params, 1);
}

// Leaves a battle command without a battle: the event goes on after it next update.
bool no_battle(Game_Interpreter& interpreter) {
  ++interpreter.index;
  return false;
}

// A result branch: entered when the battle opened at this indent ended so.
bool result_branch(Game_Interpreter& interpreter, int32_t result) {
  auto found = interpreter.branch_results.find(interpreter.indent);
  if (found != interpreter.branch_results.end() && found->second == result) {
    interpreter.branch_results.erase(interpreter.indent);
    return true;
  }
  return interpreter.command_skip();
}

}  // namespace

// Asks for a battle against a troop. The event stops on the next command (normally the result
// branches) and learns the result through the battle-result callback.
bool command_301(Game_Interpreter& interpreter, const Params& params) {
  Game_Temp& temp = *Globals::game_temp;
  if (temp.get_in_battle()) return true;
  if (!Globals::game_troop) throw Game_Interpreter::ContentError("there is no troop to fight");
  Game_Troop& troop = *Globals::game_troop;
  const std::string* opponent_key = nullptr;
  const int32_t troop_id = battle_troop_id(params, &opponent_key);
  const bool can_escape = bool_param(params, 2);
  const bool can_lose = bool_param(params, 3);
  const auto& troops = Globals::data_troops;
  if (troop_id < 1 || static_cast<size_t>(troop_id) > troops.size())
    throw Game_Interpreter::ContentError("there is no troop " + std::to_string(troop_id));
  if (!troops[static_cast<size_t>(troop_id) - 1]) return no_battle(interpreter);
  if (opponent_key) troop.opponent_key = *opponent_key;
  troop.setup(troop_id);
  const bool opponent_missing = troop_id == Game_Troop::kOnlineTroop && Net_PublicData::public_data_error;
  if (Net_PublicData::pending_challenge || opponent_missing) {
    // The challenge was not taken up, or no opponent could be built: a battle against nobody
    // would count as won.
    troop.opponent_key.clear();
    Net_PublicData::pending_challenge = false;
    return no_battle(interpreter);
  }
  troop.can_escape = can_escape;
  troop.can_lose = can_lose;
  // The result goes under the indent the event is at when the battle ends. Only the latest battle
  // request is told: a request that never became a battle leaves nothing behind.
  temp.battle_result_callback = [handle = interpreter.handle()](int32_t result) {
    if (const auto owner = handle.lock()) (*owner)->branch_results[(*owner)->indent] = result;
  };
  request(SceneRequest::Battle);
  Net_PublicData::pending_challenge = false;
  return no_battle(interpreter);
}

bool command_601(Game_Interpreter& interpreter, const Params&) {
  return result_branch(interpreter, Game_Temp::kBattleWon);
}
bool command_602(Game_Interpreter& interpreter, const Params&) {
  return result_branch(interpreter, Game_Temp::kBattleEscaped);
}
bool command_603(Game_Interpreter& interpreter, const Params&) {
  return result_branch(interpreter, Game_Temp::kBattleLost);
}

// Asks for a shop with these goods and those of the goods commands after it. The event goes on
// with the first command after the goods once the shop has closed.
bool command_302(Game_Interpreter& interpreter, const Params& params) {
  Game_Temp& temp = *Globals::game_temp;
  std::vector<std::pair<int32_t, int32_t>> goods{{int_param(params, 0), int_param(params, 1)}};
  const bool purchase_only = bool_param(params, 2);
  const Game_Interpreter::CommandList& commands = *interpreter.list;
  size_t next = static_cast<size_t>(interpreter.index) + 1;
  for (; next < commands.size() && commands[next].code == kShopGoodsCode; ++next)
    goods.emplace_back(int_param(commands[next].parameters, 0), int_param(commands[next].parameters, 1));
  request(SceneRequest::Shop);
  temp.shop_goods = std::move(goods);
  temp.shop_purchase_only = purchase_only;
  interpreter.index = static_cast<int32_t>(next);
  return false;
}

// Asks for the name entry of an actor; an actor id without a record asks for nothing.
bool command_303(Game_Interpreter& interpreter, const Params& params) {
  const int32_t actor_id = int_param(params, 0);
  const int32_t max_char = int_param(params, 1);
  const auto& actors = Globals::data_actors;
  if (actor_id < 1 || static_cast<size_t>(actor_id) > actors.size())
    throw Game_Interpreter::ContentError("there is no actor " + std::to_string(actor_id));
  if (actors[static_cast<size_t>(actor_id) - 1]) {
    Game_Temp& temp = *Globals::game_temp;
    temp.set_next_scene(Game_Temp::kNameInputSceneRequest);
    temp.name_actor_id = actor_id;
    temp.name_max_char = max_char;
  }
  ++interpreter.index;
  return false;
}

// Asks for the menu; a menu call the player made is answered by this one.
bool command_351(Game_Interpreter& interpreter, const Params&) {
  request(SceneRequest::Menu);
  Globals::game_temp->menu_calling = false;
  ++interpreter.index;
  return false;
}

// Asks for the save screen; the event goes on with the next command once the map is back.
bool command_352(Game_Interpreter& interpreter, const Params&) {
  request(SceneRequest::Save);
  ++interpreter.index;
  return false;
}

// Asks for the game-over scene and stays on this command until the scene changes.
bool command_353(Game_Interpreter&, const Params&) {
  Globals::game_temp->set_next_scene(Game_Temp::kGameOverSceneRequest);
  return false;
}

bool command_354(Game_Interpreter&, const Params&) {
  throw Game_Interpreter::ContentError("returning to the title is not supported");
}

}  // namespace InterpreterCommands
