// Move routes: forcing a route on a character, and running a route's move commands.
#include <string>
#include <variant>

#include "app/globals.h"
#include "data/move_route.h"
#include "data/sound_manager.h"
#include "map/game_character.h"
#include "map/game_map.h"
#include "state/game_switches.h"

namespace {

// Switch ids above this are not stored: the switch commands then only ask for a refresh.
constexpr int32_t kMaxSwitchId = 5000;

int32_t int_param(const RPG::MoveCommand& command, size_t index) {
  return std::get<int32_t>(command.parameters.at(index));
}

}  // namespace

void Game_Character::force_move_route(std::shared_ptr<const RPG::MoveRoute> route) {
  if (!saved_move_route) {
    saved_move_route = move_route;
    saved_move_route_index = move_route_index;
  }
  move_route = std::move(route);
  move_route_index = 0;
  move_route_forcing = true;
  prelock_direction = 0;
  wait_count = 0;
  move_type_custom();
}

std::shared_ptr<const RPG::MoveRoute> Game_Character::default_move_route() const { return nullptr; }

void Game_Character::move_type_custom() {
  if (!get_stopping()) return;
  if (!move_route) {
    // A route is missing when a game saved during a forced route ends that route: go on with the
    // character's own route, or stand still when it has none.
    move_route = default_move_route();
    move_route_index = 0;
    if (!move_route) return;
  }
  const RPG::MoveCommand& command = move_route->list.at(static_cast<size_t>(move_route_index));
  move_failed = false;
  if (command.code == 0) {
    if (move_route->repeat) {
      move_route_index = 0;
    } else if (move_route_forcing) {
      move_route_forcing = false;
      move_route = std::move(saved_move_route);
      move_route_index = saved_move_route_index;
      saved_move_route.reset();
    }
    return;
  }
  // A command can lead to a page change that replaces the route: hold the one being run.
  const std::shared_ptr<const RPG::MoveRoute> route = move_route;
  run_move_command(command);
  if (route->skippable || !move_failed) move_route_index += 1;
}

void Game_Character::run_move_command(const RPG::MoveCommand& command) {
  switch (command.code) {
    case 1: move_down(); break;
    case 2: move_left(); break;
    case 3: move_right(); break;
    case 4: move_up(); break;
    case 5: move_lower_left(); break;
    case 6: move_lower_right(); break;
    case 7: move_upper_left(); break;
    case 8: move_upper_right(); break;
    case 9: move_random(); break;
    case 10: move_toward_player(); break;
    case 11: move_away_from_player(); break;
    case 12: move_forward(); break;
    case 13: move_backward(); break;
    case 14: jump(int_param(command, 0), int_param(command, 1)); break;
    case 15: wait_count = int_param(command, 0) - 1; break;
    case 16: turn_down(); break;
    case 17: turn_left(); break;
    case 18: turn_right(); break;
    case 19: turn_up(); break;
    case 20: turn_right_90(); break;
    case 21: turn_left_90(); break;
    case 22: turn_180(); break;
    case 23: turn_right_or_left_90(); break;
    case 24: turn_random(); break;
    case 25: turn_toward_player(); break;
    case 26: turn_away_from_player(); break;
    case 27:
    case 28: {
      const int32_t switch_id = int_param(command, 0);
      if (switch_id <= kMaxSwitchId) Globals::game_switches->set_Item(switch_id, command.code == 27);
      Globals::game_map->need_refresh = true;
      break;
    }
    case 29: move_speed = int_param(command, 0); break;
    case 30: move_frequency = int_param(command, 0); break;
    case 31: walk_anime = true; break;
    case 32: walk_anime = false; break;
    case 33: step_anime = true; break;
    case 34: step_anime = false; break;
    case 35: direction_fix = true; break;
    case 36: direction_fix = false; break;
    case 37: through = true; break;
    case 38: through = false; break;
    case 39: transparent = true; break;
    case 40: transparent = false; break;
    case 41:
      set_graphic(std::get<std::string>(command.parameters.at(0)), int_param(command, 1));
      break;
    case 42: opacity = int_param(command, 0); break;
    case 43: blend_type = int_param(command, 0); break;
    case 44: {
      const auto& se = std::get<RPG::SE>(command.parameters.at(0));
      if (RPG::SoundManager* sound = RPG::SoundManager::get_instance())
        sound->play_SE(RPG::SoundManager::kEffectPrefix + se.name, se.volume, se.pitch);
      break;
    }
    default: break;  // 45, a script line, and unknown codes do nothing
  }
}
