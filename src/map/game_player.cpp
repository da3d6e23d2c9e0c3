/*
 * Turns input into the player's steps, keeps the map view and the party's followers in line with
 * them, and looks for events, vehicles and encounters once the player is at rest. Each frame,
 * update() runs the followers, then input, the base character's movement, the scrolling, the
 * vehicle and the checks at rest. The step methods report to the party before the base class moves
 * the character, because their passability tests count from the tile being left. Globals::game_map
 * must be set before the methods that query it run, while a null party, input or message is
 * tolerated.
 */
#include "map/game_player.h"

#include <algorithm>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/area.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_vehicle.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "ui/scene_base.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

Game_Player::Game_Player() { initialize(); }

void Game_Player::initialize() {
  Game_Character::initialize();
  vehicle_type = kOnFoot;
  vehicle_getting_on = vehicle_getting_off = false;
  transferring = false;
  new_map_id = new_x = new_y = new_direction = 0;
  walking_bgm.reset();
}

// Half the screen less 16, times 8, in the same units as real_x: a screen width of 640 gives (320
// - 16) * 8 = 2432.
int32_t Game_Player::CENTER_X() { return (Globals::screen_width / 2 - 16) * 8; }

int32_t Game_Player::CENTER_Y() { return (Globals::screen_height / 2 - 16) * 8; }

// --- Queries ---

bool Game_Player::get_stopping() const {
  return !vehicle_getting_on && !vehicle_getting_off && Game_Character::get_stopping();
}

bool Game_Player::get_movable() const {
  if (get_moving() || move_route_forcing || vehicle_getting_on || vehicle_getting_off) return false;
  if (Globals::game_message && Globals::game_message->visible) return false;
  // Aboard the airship, the craft itself decides whether a new step may start.
  if (get_in_airship()) return Globals::game_map->get_airship().get_movable();
  return true;
}

bool Game_Player::get_dash() const {
  if (move_route_forcing || Globals::game_map->get_disable_dash() || get_in_vehicle()) return false;
  return Globals::input && Globals::input->run();
}

bool Game_Player::get_debug_through() const {
  return Scene_Base::developer_mode && Globals::input && Globals::input->turbo();
}

bool Game_Player::in_area(const RPG::Area* area) const {
  return area && area->contains(Globals::game_map->map_id, x, y);
}

// A character of middle priority without a tile gets 103, between the 60 and 200 of the other two
// priorities; one drawn as a tile gets 160 with the star flag and 40 without it.
int32_t Game_Player::get_screen_z() const {
  if (priority_type == 2) return 200;
  if (priority_type == 0) return 60;
  if (tile_id <= 0) return 103;
  return (Globals::game_map->passage(tile_id) & Passage::kStar) ? 160 : 40;
}

Game_Vehicle* Game_Player::vehicle() const {
  // The vehicle type doubles as the index into the map's vehicles, so being on foot has to be
  // ruled out first.
  if (!get_in_vehicle()) return nullptr;
  return Globals::game_map->vehicles.at(static_cast<size_t>(vehicle_type)).get();
}

bool Game_Player::interpreter_running() {
  const Game_Map& map = *Globals::game_map;
  return map.interpreter && map.interpreter->running();
}

// --- Position and passability ---

bool Game_Player::map_passable(int32_t px, int32_t py) const {
  const Game_Map& map = *Globals::game_map;
  switch (vehicle_type) {
    case Game_Vehicle::kBoat:
      return map.passable(px, py, Passage::kBoat);
    case Game_Vehicle::kShip:
      return map.passable(px, py, Passage::kShip);
    case Game_Vehicle::kAirship:
      return true;
    default:
      return map.passable(px, py, Passage::kWalk);
  }
}

bool Game_Player::can_walk(int32_t px, int32_t py) {
  const int32_t riding = vehicle_type;
  // map_passable picks its flag by vehicle_type, so the player counts as on foot during the test
  // and the real type is put back afterwards.
  vehicle_type = kOnFoot;
  const bool result = passable(px, py);
  vehicle_type = riding;
  return result;
}

bool Game_Player::airship_land_ok(int32_t px, int32_t py) const {
  const Game_Map& map = *Globals::game_map;
  return map.airship_land_ok(px, py) && map.events_xy(px, py).empty();
}

void Game_Player::moveto(int32_t px, int32_t py) {
  queued_move_dir = 0;
  if (Globals::game_party) Globals::game_party->moveto_party(px, py);
  Game_Character::moveto(px, py);
  // Centres on x and y as the base class left them, so this has to follow the base call.
  center(x, y);
  make_encounter_count();
  if (Game_Vehicle* riding = vehicle()) riding->refresh();
}

void Game_Player::center(int32_t px, int32_t py) {
  Game_Map& map = *Globals::game_map;
  int32_t dx = px * kTile - CENTER_X();
  int32_t dy = py * kTile - CENTER_Y();
  // Keeps the view inside a map that does not loop. With a map 20 tiles wide and 17 in view, dx
  // stays between 0 and 3 tiles; a map narrower than the view makes the upper limit negative, and
  // the outer max then gives 0.
  if (!map.get_loop_horizontal()) dx = std::max(0, std::min(dx, (map.get_width() - map.get_scrollWidth()) * kTile));
  if (!map.get_loop_vertical()) dy = std::max(0, std::min(dy, (map.get_height() - map.get_scrollHeight()) * kTile));
  map.set_display_pos(dx, dy);
}

void Game_Player::update_scroll(int32_t last_real_x, int32_t last_real_y) {
  Game_Map& map = *Globals::game_map;
  const int32_t ax1 = map.adjust_x(last_real_x);
  const int32_t ay1 = map.adjust_y(last_real_y);
  const int32_t ax2 = map.adjust_x(real_x);
  const int32_t ay2 = map.adjust_y(real_y);
  // The view follows only movement that heads away from the centre and ends beyond it, so near a
  // map edge the player can walk without scrolling. With the centre at 2432, going from 2400 to
  // 2464 scrolls right by 64, while going from 2300 to 2364 scrolls nothing.
  if (ay2 > ay1 && ay2 > CENTER_Y()) map.scroll_down(ay2 - ay1);
  if (ax2 < ax1 && ax2 < CENTER_X()) map.scroll_left(ax1 - ax2);
  if (ax2 > ax1 && ax2 > CENTER_X()) map.scroll_right(ax2 - ax1);
  if (ay2 < ay1 && ay2 < CENTER_Y()) map.scroll_up(ay1 - ay2);
}

// Takes the look of the party's first actor; with no party or an empty one the name is cleared and
// the index is 0.
void Game_Player::refresh() {
  const Game_Party* party = Globals::game_party.get();
  const Game_Actor* leader = party && !party->actors.empty() ? party->actor(0) : nullptr;
  if (leader) {
    character_name = leader->character_name;
    character_index = leader->character_index;
  } else {
    character_name.clear();
    character_index = 0;
  }
}

// --- Moves ---

void Game_Player::record_step(int32_t code, int32_t dx, int32_t dy, bool turn_ok) {
  // A step into a blocked tile is not reported, so the followers do not repeat a move the leader
  // could not make. From (5, 3), a step left tests (4, 3).
  if (Globals::game_party && passable(x + dx, y + dy)) Globals::game_party->update_move(code, turn_ok);
}

// Tests the two tiles beside the corner, not the diagonal target: from (5, 5), code 1 needs (4, 5)
// and (5, 6) to be passable.
void Game_Player::record_diagonal(int32_t code, int32_t dx, int32_t dy) {
  if (Globals::game_party && passable(x + dx, y) && passable(x, y + dy))
    Globals::game_party->update_move(code, true);
}

void Game_Player::move_down(bool turn_ok) {
  record_step(2, 0, 1, turn_ok);
  Game_Character::move_down(turn_ok);
}

void Game_Player::move_left(bool turn_ok) {
  record_step(4, -1, 0, turn_ok);
  Game_Character::move_left(turn_ok);
}

void Game_Player::move_right(bool turn_ok) {
  record_step(6, 1, 0, turn_ok);
  Game_Character::move_right(turn_ok);
}

void Game_Player::move_up(bool turn_ok) {
  record_step(8, 0, -1, turn_ok);
  Game_Character::move_up(turn_ok);
}

void Game_Player::move_lower_left() {
  record_diagonal(1, -1, 1);
  Game_Character::move_lower_left();
}

void Game_Player::move_lower_right() {
  record_diagonal(3, 1, 1);
  Game_Character::move_lower_right();
}

void Game_Player::move_upper_left() {
  record_diagonal(7, -1, -1);
  Game_Character::move_upper_left();
}

void Game_Player::move_upper_right() {
  record_diagonal(9, 1, -1);
  Game_Character::move_upper_right();
}

void Game_Player::jump(int32_t x_plus, int32_t y_plus) {
  // A jump on the spot is reported without a passability test, as it lands on the tile already
  // occupied.
  if (Globals::game_party && ((x_plus == 0 && y_plus == 0) || passable(x + x_plus, y + y_plus)))
    Globals::game_party->update_move(Game_MoveListElement::kJump, std::vector<int32_t>{x_plus, y_plus});
  Game_Character::jump(x_plus, y_plus);
}

void Game_Player::increase_steps() {
  Game_Character::increase_steps();
  // The party's count leaves out forced moves and steps taken in a vehicle.
  if (!move_route_forcing && !get_in_vehicle() && Globals::game_party) Globals::game_party->increase_steps();
}

void Game_Player::force_move_forward() {
  through = true;
  move_forward();
  through = false;
}

// --- Transfers ---

void Game_Player::reserve_transfer(int32_t map_id, int32_t px, int32_t py, int32_t d) {
  // Nothing moves here: the destination is stored and flagged, and a second call overwrites the
  // first.
  transferring = true;
  new_map_id = map_id;
  new_x = px;
  new_y = py;
  new_direction = d;
}

// --- Per frame ---

void Game_Player::update() {
  if (Globals::game_party) Globals::game_party->update_followers();
  // Taken before input and movement, so that update_scroll can compare both ends of this frame's
  // motion and update_nonmoving can tell that a step has just ended.
  const int32_t last_real_x = real_x;
  const int32_t last_real_y = real_y;
  const bool last_moving = get_moving();
  move_by_input();
  Game_Character::update();
  update_scroll(last_real_x, last_real_y);
  update_vehicle();
  update_nonmoving(last_moving);
}

void Game_Player::move_by_input() {
  if (!Globals::input) return;
  if (interpreter_running() || move_route_forcing || (Globals::game_message && Globals::game_message->visible)) {
    // Forgets a remembered direction, so it does not become a step once the event, forced route or
    // message is over.
    queued_move_dir = 0;
    return;
  }
  if (!get_movable()) {
    // A direction pressed during a step is remembered and can start the next one, even if the key
    // is released before the current step ends.
    if (get_moving())
      if (const int32_t pressed = Globals::input->GetMoveDirPressedNow()) queued_move_dir = pressed;
    return;
  }
  int32_t dir = Globals::input->GetMoveDir();
  // A direction held now wins over the remembered one, which is cleared either way and so serves
  // at most once.
  if (dir == 0) dir = queued_move_dir;
  queued_move_dir = 0;
  switch (dir) {
    case 2:
      move_down();
      break;
    case 4:
      move_left();
      break;
    case 6:
      move_right();
      break;
    case 8:
      move_up();
      break;
    case 0:
      // Having no direction counts as a failed move, so the check after the switch leaves
      // last_started_event_id as it is while the player stands idle.
      move_failed = true;
      break;
    default:
      break;
  }
  if (!move_failed) last_started_event_id = -1;
}

void Game_Player::update_nonmoving(bool last_moving) {
  if (interpreter_running() || get_moving()) return;
  // The touch check runs on each frame at rest, but its success ends the method only on the frame
  // a step finished; otherwise the accept key is still looked at.
  if (check_touch_event() && last_moving) return;
  const bool message_visible = Globals::game_message && Globals::game_message->visible;
  if (!message_visible && Globals::input && Globals::input->click(Command::ACCEPT)) {
    // Boarding or leaving a vehicle comes before action events, so one key press does not do both.
    if (get_on_off_vehicle()) return;
    if (check_action_event()) return;
  }
  // Reached only when neither a vehicle nor an event took the frame, and acts once per finished
  // step rather than on each idle frame.
  if (last_moving) update_encounter();
}

// --- Record ---

void Game_Player::binary_write(Common::BinaryWriter& writer) const {
  // The order of fields is the record's format: binary_read must take them in the same order and
  // with the same types.
  Game_Character::binary_write(writer);
  writer.WriteInt32(vehicle_type);
  writer.WriteBoolean(vehicle_getting_on);
  writer.WriteBoolean(vehicle_getting_off);
  writer.WriteBoolean(transferring);
  for (int32_t v : {new_map_id, new_x, new_y, new_direction}) writer.WriteInt32(v);
  // The flag tells the reader whether a tune follows, as walking_bgm may be empty.
  writer.WriteBoolean(walking_bgm.has_value());
  if (walking_bgm) walking_bgm->binary_write(writer);
  for (int32_t v : {encounter_count, last_encounter_step, last_started_event_id}) writer.WriteInt32(v);
}

void Game_Player::binary_read(Common::BinaryReader& reader) {
  Game_Character::binary_read(reader);
  vehicle_type = reader.ReadInt32();
  vehicle_getting_on = reader.ReadBoolean();
  vehicle_getting_off = reader.ReadBoolean();
  transferring = reader.ReadBoolean();
  for (int32_t* v : {&new_map_id, &new_x, &new_y, &new_direction}) *v = reader.ReadInt32();
  // Clears a tune held from before the load, since a false flag brings nothing to replace it.
  walking_bgm.reset();
  if (reader.ReadBoolean()) walking_bgm.emplace(reader);
  for (int32_t* v : {&encounter_count, &last_encounter_step, &last_started_event_id}) *v = reader.ReadInt32();
}
