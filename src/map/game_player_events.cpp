// How the player starts map events: by standing on them, by walking against them, and by the
// accept command on its own tile or on the tile in front (across a counter too).
#include <algorithm>

#include "app/globals.h"
#include "map/game_event.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_player.h"

namespace {

bool listed(const std::vector<int32_t>& triggers, int32_t trigger) {
  return std::find(triggers.begin(), triggers.end(), trigger) != triggers.end();
}

int32_t facing_dx(int32_t d) { return d == 6 ? 1 : d == 4 ? -1 : 0; }
int32_t facing_dy(int32_t d) { return d == 2 ? 1 : d == 8 ? -1 : 0; }

// Starts the event; whether it now waits to run or the idle map interpreter took it at once.
bool start(Game_Event& event) {
  event.start();
  const Game_Interpreter& interpreter = *Globals::game_map->interpreter;
  return event.starting || (interpreter.running() && interpreter.event_id == event.id);
}

}  // namespace

int32_t Game_Player::front_x(int32_t px) const { return Globals::game_map->round_x(px + facing_dx(direction)); }

int32_t Game_Player::front_y(int32_t py) const { return Globals::game_map->round_y(py + facing_dy(direction)); }

bool Game_Player::check_event_trigger_here(const std::vector<int32_t>& triggers) {
  if (interpreter_running()) return false;
  bool result = false;
  for (Game_Event* event : Globals::game_map->events_xy(x, y)) {
    if (!listed(triggers, event->trigger) || event->priority_type == 1 || event->id == last_started_event_id) continue;
    if (start(*event)) result = true;
    last_started_event_id = event->id;
  }
  return result;
}

bool Game_Player::start_events_there(int32_t px, int32_t py, const std::vector<int32_t>& triggers) {
  bool result = false;
  for (Game_Event* event : Globals::game_map->events_xy(px, py)) {
    if (!listed(triggers, event->trigger) || event->priority_type != 1) continue;
    if (start(*event)) result = true;
  }
  return result;
}

bool Game_Player::check_event_trigger_there(const std::vector<int32_t>& triggers) {
  if (interpreter_running()) return false;
  const int32_t fx = front_x(x);
  const int32_t fy = front_y(y);
  if (start_events_there(fx, fy, triggers)) return true;
  // Over a counter the accept command reaches the event behind it.
  return Globals::game_map->counter(fx, fy) && start_events_there(front_x(fx), front_y(fy), triggers);
}

bool Game_Player::check_event_trigger_touch(int32_t px, int32_t py) {
  if (interpreter_running()) return false;
  const Game_Map& map = *Globals::game_map;
  bool result = false;
  for (Game_Event* event : map.events_xy(map.round_x(px), map.round_y(py))) {
    if ((event->trigger != 1 && event->trigger != 2) || event->priority_type != 1 ||
        event->id == last_started_event_id)
      continue;
    if (start(*event)) result = true;
    last_started_event_id = event->id;
  }
  return result;
}

bool Game_Player::check_touch_event() { return !get_in_airship() && check_event_trigger_here(touch_triggers); }

bool Game_Player::check_action_event() {
  if (get_in_airship()) return false;
  return check_event_trigger_here(action_triggers) || check_event_trigger_there(front_triggers);
}
