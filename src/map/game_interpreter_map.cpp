// Map and character commands: transfers, vehicle and event locations, scrolling, move routes,
// boarding, transparency, animations, balloons and erasing the running event.
#include "app/globals.h"
#include "data/move_route.h"
#include "map/game_event.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"
#include "online/net_public_data.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_variables.h"

namespace InterpreterCommands {

namespace {

bool in_battle() { return Globals::game_temp && Globals::game_temp->get_in_battle(); }

// A parameter given directly, or (when `by_variables`) the value of the variable it names.
int32_t direct_or_variable(bool by_variables, int32_t param) {
  return by_variables ? Globals::game_variables->get_Item(param) : param;
}

// The character of get_character, shared so that the interpreter can wait for it.
std::shared_ptr<Game_Character> shared_character(const Game_Interpreter& interpreter, int32_t param) {
  Game_Character* character = interpreter.get_character(param);
  if (!character) return nullptr;
  if (character == Globals::game_player.get()) return Globals::game_player.slot();
  return Globals::game_map->events.at(character->id);
}

}  // namespace

// Transfer player. Waits while a transfer is pending or a message shows; the next command runs
// once the map scene has carried the transfer out.
bool command_201(Game_Interpreter& interpreter, const Params& params) {
  if (in_battle()) return true;
  Game_Player& player = *Globals::game_player;
  if (player.get_transfer() || Globals::game_message->visible) return false;
  const bool by_variables = int_param(params, 0) != 0;
  const int32_t map_id = direct_or_variable(by_variables, int_param(params, 1));
  const int32_t x = direct_or_variable(by_variables, int_param(params, 2));
  const int32_t y = direct_or_variable(by_variables, int_param(params, 3));
  player.reserve_transfer(map_id, x, y, int_param(params, 4));
  ++interpreter.index;
  return false;
}

// Set vehicle location: 0 the boat, 1 the ship, anything else the airship.
bool command_202(Game_Interpreter&, const Params& params) {
  const int32_t kind = int_param(params, 0);
  const bool by_variables = int_param(params, 1) != 0;
  const int32_t map_id = direct_or_variable(by_variables, int_param(params, 2));
  const int32_t x = direct_or_variable(by_variables, int_param(params, 3));
  const int32_t y = direct_or_variable(by_variables, int_param(params, 4));
  Game_Map& map = *Globals::game_map;
  Game_Vehicle& vehicle = kind == Game_Vehicle::kBoat   ? map.get_boat()
                          : kind == Game_Vehicle::kShip ? map.get_ship()
                                                        : map.get_airship();
  vehicle.set_location(map_id, x, y);
  return true;
}

// Set event location: to a tile, to the tile held in two variables, or swapped with another
// character; then the facing, unless it is fixed or not one of the four directions.
bool command_203(Game_Interpreter& interpreter, const Params& params) {
  Game_Character* character = interpreter.get_character(int_param(params, 0));
  if (!character) return true;
  const int32_t mode = int_param(params, 1);
  if (mode == 0 || mode == 1) {
    character->moveto(direct_or_variable(mode == 1, int_param(params, 2)),
                      direct_or_variable(mode == 1, int_param(params, 3)));
  } else if (Game_Character* other = interpreter.get_character(int_param(params, 2))) {
    const int32_t old_x = character->x, old_y = character->y;
    character->moveto(other->x, other->y);
    other->moveto(old_x, old_y);
  }
  const int32_t direction = int_param(params, 4);
  if ((direction == 2 || direction == 4 || direction == 6 || direction == 8) && !character->direction_fix) {
    character->direction = direction;
    character->stop_count = 0;
  }
  return true;
}

// Scroll map by a number of tiles; waits while an earlier scroll runs.
bool command_204(Game_Interpreter&, const Params& params) {
  if (in_battle()) return true;
  Game_Map& map = *Globals::game_map;
  if (map.get_scrolling()) return false;
  map.start_scroll(int_param(params, 0), int_param(params, 1), int_param(params, 2));
  return true;
}

// Set move route, forced on the character; with the route's wait flag the interpreter waits until
// the route has ended.
bool command_205(Game_Interpreter& interpreter, const Params& params) {
  Game_Map& map = *Globals::game_map;
  if (map.need_refresh) map.refresh();
  std::shared_ptr<Game_Character> character = shared_character(interpreter, int_param(params, 0));
  if (!character) return true;
  const std::shared_ptr<RPG::MoveRoute>& route = route_param(params, 1);
  character->force_move_route(route);
  if (route->wait) interpreter.route_wait_character = std::move(character);
  return true;
}

// Get on or off a vehicle, when the player may move.
bool command_206(Game_Interpreter&, const Params&) {
  Globals::game_player->get_on_off_vehicle();
  return true;
}

// Change player transparency: 0 hides the player.
bool command_211(Game_Interpreter&, const Params& params) {
  Globals::game_player->transparent = int_param(params, 0) == 0;
  return true;
}

// Show an animation on a character; its sprite plays it and clears the id.
bool command_212(Game_Interpreter& interpreter, const Params& params) {
  if (Game_Character* character = interpreter.get_character(int_param(params, 0)))
    character->animation_id = int_param(params, 1);
  return true;
}

// Show a balloon icon over a character.
bool command_213(Game_Interpreter& interpreter, const Params& params) {
  if (Game_Character* character = interpreter.get_character(int_param(params, 0)))
    character->balloon_id = int_param(params, 1);
  return true;
}

// Erase the running event (a common event erases nothing); an event added at run time is also
// dropped from the system's list and, when it shows a message of the public records, from those
// messages. The rest of the list runs from the next frame.
bool command_214(Game_Interpreter& interpreter, const Params&) {
  if (interpreter.event_id > 0) {
    Game_Set& set = Game_Set::current();
    auto it = set.events.find(interpreter.event_id);
    if (it != set.events.end() && it->second) {
      Game_Event& event = *it->second;
      event.erase();
      if (event.added) {
        Globals::game_system->remove_event(set.map_id, interpreter.event_id);
        if (Globals::net_public_data) Globals::net_public_data->remove_message(set.map_id, interpreter.event_id);
      }
    }
  }
  ++interpreter.index;
  return false;
}

}  // namespace InterpreterCommands
