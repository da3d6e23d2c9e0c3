/*
 * Keeps a vehicle's place, look and flight height in step with the database, the current map and
 * the player. Construction loads the starting values, and get_on and get_off switch the driving
 * flag that refresh and update read. While driving, the vehicle takes its map and position from
 * the player; otherwise it keeps its own. Boarding does not lift the airship at once: update
 * changes its altitude by one pixel per call, and get_movable holds it until it is fully up.
 */
#include "map/game_vehicle.h"

#include "app/globals.h"
#include "data/system.h"
#include "map/game_follower.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "state/game_party.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

Game_Vehicle::Game_Vehicle(int32_t vehicle_type) : type(vehicle_type) {
  direction = 4;
  walk_anime = false;
  step_anime = false;
  load_system_settings();
}

// A type outside boat to airship, or a missing system record, leaves the fields as they were. The
// starting tile goes into x and y alone; real_x and real_y follow through moveto in refresh.
void Game_Vehicle::load_system_settings() {
  const RPG::System* system = Globals::data_system.get();
  if (!system || type < kBoat || type > kAirship) return;
  const RPG::System_Vehicle& entry =
      type == kBoat ? system->vehicle_1 : type == kShip ? system->vehicle_2 : system->vehicle_3;
  character_name = entry.character_name;
  character_index = entry.character_index;
  bgm = entry.bgm;
  vehicle_map_id = entry.start_map_id;
  x = entry.start_x;
  y = entry.start_y;
}

bool Game_Vehicle::on_current_map() const {
  return Globals::game_map && vehicle_map_id == Globals::game_map->map_id;
}

// The driving branch needs both the current map and the player to exist. A parked vehicle is
// placed only if it stands on the current map.
void Game_Vehicle::refresh() {
  if (driving) {
    vehicle_map_id = Globals::game_map->map_id;
    sync_with_player();
  } else if (on_current_map()) {
    moveto(x, y);
  }
  if (type == kAirship) {
    priority_type = driving ? 2 : 0;
    move_speed = 6;
  } else {
    priority_type = 1;
    move_speed = 5;
  }
  walk_anime = step_anime = driving;
}

void Game_Vehicle::set_location(int32_t map_id, int32_t px, int32_t py) {
  vehicle_map_id = map_id;
  x = px;
  y = py;
  refresh();
}

bool Game_Vehicle::pos(int32_t px, int32_t py) const { return on_current_map() && x == px && y == py; }

bool Game_Vehicle::get_transparent() const { return !on_current_map(); }

void Game_Vehicle::get_on() {
  driving = true;
  walk_anime = step_anime = true;
  if (type == kAirship) priority_type = 2;
  if (bgm) bgm->play();
}

// Altitude and priority stay as they are, so an airship at 32 takes 32 updates to land and drops
// to priority 0 at the last one.
void Game_Vehicle::get_off() {
  driving = false;
  walk_anime = step_anime = false;
  direction = 4;
}

int32_t Game_Vehicle::get_screen_y() const { return Game_Character::get_screen_y() - altitude; }

bool Game_Vehicle::get_movable() const {
  if (type == kAirship && altitude < MAX_ALTITUDE) return false;
  return real_x == x * kTile && real_y == y * kTile;
}

void Game_Vehicle::sync_with_player() {
  const Game_Player& player = *Globals::game_player;
  x = player.x;
  y = player.y;
  real_x = player.real_x;
  real_y = player.real_y;
  direction = player.direction;
  if (Game_Party* party = Globals::game_party.get()) {
    for (const auto& follower : party->followers) {
      if (!follower) continue;
      follower->x = player.x;
      follower->y = player.y;
    }
    // Steps queued for the followers would lead them away from the tile they were just put on.
    party->move_list.clear();
  }
  update_bush_depth();
}

void Game_Vehicle::update() {
  Game_Character::update();
  if (type != kAirship) return;
  if (driving) {
    if (altitude < MAX_ALTITUDE) altitude += 1;
  } else if (altitude > 0) {
    altitude -= 1;
    if (altitude == 0) priority_type = 0;
  }
}

void Game_Vehicle::binary_write(Common::BinaryWriter& writer) const {
  Game_Character::binary_write(writer);
  writer.WriteInt32(type);
  writer.WriteInt32(altitude);
  writer.WriteBoolean(driving);
  writer.WriteInt32(vehicle_map_id);
  writer.WriteBoolean(bgm.has_value());
  if (bgm) bgm->binary_write(writer);
}

// Reads the fields in the order binary_write wrote them. The music is reset first because the
// constructor may have set one that the saved vehicle did not have.
void Game_Vehicle::binary_read(Common::BinaryReader& reader) {
  Game_Character::binary_read(reader);
  type = reader.ReadInt32();
  altitude = reader.ReadInt32();
  driving = reader.ReadBoolean();
  vehicle_map_id = reader.ReadInt32();
  bgm.reset();
  if (reader.ReadBoolean()) bgm.emplace(reader);
}
