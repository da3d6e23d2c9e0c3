// Boarding, driving and leaving the boat, the ship and the airship.
#include "app/globals.h"
#include "data/sound_manager.h"
#include "data/system.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"

bool Game_Player::get_on_off_vehicle() {
  if (!get_movable()) return false;
  return get_in_vehicle() ? get_off_vehicle() : get_on_vehicle();
}

bool Game_Player::get_on_vehicle() {
  const Game_Map& map = *Globals::game_map;
  const int32_t fx = front_x(x);
  const int32_t fy = front_y(y);
  // The airship is looked for under the player, the ship and the boat on the tile ahead; the first
  // match in this order is boarded.
  if (map.get_airship().pos(x, y)) {
    board(Game_Vehicle::kAirship);
  } else if (map.get_ship().pos(fx, fy)) {
    board(Game_Vehicle::kShip);
  } else if (map.get_boat().pos(fx, fy)) {
    board(Game_Vehicle::kBoat);
  } else {
    return false;
  }
  return true;
}

void Game_Player::board(int32_t type) {
  vehicle_getting_on = true;
  // Set before the lookup below, because vehicle() finds the craft by vehicle_type and gives null
  // on foot.
  vehicle_type = type;
  // The boat and the ship lie on the water in front: the player steps aboard.
  if (type != Game_Vehicle::kAirship) force_move_forward();
  const RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  walking_bgm = sound ? sound->get_last_bgm_ref() : std::nullopt;
  vehicle()->get_on();
}

bool Game_Player::get_off_vehicle() {
  const bool airship = get_in_airship();
  if (airship) {
    // Both refusals come before any state changes, so a failed attempt leaves the player aboard as
    // before.
    if (!airship_land_ok(x, y)) return false;
  } else {
    const int32_t fx = front_x(x);
    const int32_t fy = front_y(y);
    if (!can_walk(fx, fy) || !Globals::game_map->events_xy(fx, fy).empty()) return false;
  }
  vehicle()->get_off();
  if (airship) {
    direction = 2;
  } else {
    force_move_forward();
    transparent = false;
  }
  // vehicle_type stays set here; update_vehicle() puts the player on foot once the step or the
  // descent has ended.
  vehicle_getting_off = true;
  move_speed = 4;
  through = false;
  const RPG::System* system = Globals::data_system.get();
  if (system && !system->bgm_a.name.empty()) {
    system->bgm_a.play();
  } else if (walking_bgm) {
    walking_bgm->play();
  }
  // A count still running is adjusted, not drawn anew: with 2 steps left and an unchanged rate of
  // 30 it becomes max(5, 2 + 30 - 30) = 5.
  make_encounter_count();
  return true;
}

// Boarding and leaving can span several calls: each flag holds until motion ends, and only with
// both clear does the craft follow the player.
void Game_Player::update_vehicle() {
  Game_Vehicle* riding = vehicle();
  if (!riding) return;
  if (vehicle_getting_on) {
    if (get_moving()) return;
    set_direction(riding->direction);
    move_speed = riding->get_speed();
    vehicle_getting_on = false;
    transparent = true;
  } else if (vehicle_getting_off) {
    if (get_moving() || riding->altitude != 0) return;
    vehicle_getting_off = false;
    vehicle_type = kOnFoot;
    transparent = false;
  } else {
    riding->sync_with_player();
    move_speed = riding->get_speed();
  }
}
