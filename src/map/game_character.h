#pragma once
// Everything that stands and walks on a map: a tile position and a smooth position in real units
// (256 per tile, 8 per pixel), a graphic, a facing and walking pattern, movement settings, the
// movement primitives, the per-frame update with self-movement, move routes and the screen place
// of the sprite. Directions are numeric-keypad digits: 2 down, 4 left, 6 right, 8 up.
#include <cstdint>
#include <memory>
#include <string>

#include "util/ibinarizable.h"

namespace RPG {
class MoveCommand;
class MoveRoute;
}  // namespace RPG

class Game_Character : public IBinarizable {
 public:
  // Real units per tile.
  static constexpr int32_t kTile = 256;

  Game_Character();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  void initialize();
  void set_graphic(const std::string& name, int32_t index);

  // --- States ---
  bool get_moving() const { return real_x != x * kTile || real_y != y * kTile; }
  bool get_jumping() const { return jump_count > 0; }
  virtual bool get_stopping() const { return !get_moving() && !get_jumping(); }
  // A sheet graphic named with a leading '!' or a tile graphic, on a character with a name.
  bool get_object() const;
  virtual bool pos(int32_t px, int32_t py) const { return x == px && y == py; }
  bool pos_nt(int32_t px, int32_t py) const { return pos(px, py) && !through; }
  virtual bool get_transparent() const { return transparent; }
  virtual void set_transparent(bool value) { transparent = value; }
  virtual bool get_dash() const { return false; }
  virtual bool get_debug_through() const { return false; }
  // Tile distance to the player, the short way round on looping maps.
  int32_t get_distance_x_from_player() const;
  int32_t get_distance_y_from_player() const;

  // --- Position and passability ---
  virtual void moveto(int32_t x, int32_t y);
  bool passable(int32_t x, int32_t y) const;
  virtual bool map_passable(int32_t x, int32_t y) const;
  bool collide_with_characters(int32_t x, int32_t y) const;
  // Whether this character is a map event (events are blocked by every other event).
  virtual bool is_event() const { return false; }

  // --- Moves ---
  virtual void move_down(bool turn_ok);
  virtual void move_left(bool turn_ok);
  virtual void move_right(bool turn_ok);
  virtual void move_up(bool turn_ok);
  void move_down() { move_down(true); }
  void move_left() { move_left(true); }
  void move_right() { move_right(true); }
  void move_up() { move_up(true); }
  virtual void move_lower_left();
  virtual void move_lower_right();
  virtual void move_upper_left();
  virtual void move_upper_right();
  void move_random();
  void move_toward_player();
  void move_away_from_player();
  void move_forward();
  void move_backward();
  virtual void jump(int32_t x_plus, int32_t y_plus);
  void jump(const int32_t offsets[2]) { jump(offsets[0], offsets[1]); }
  virtual void increase_steps();
  virtual bool check_event_trigger_touch(int32_t x, int32_t y);

  // --- Turns ---
  void straighten();
  void set_direction(int32_t d);
  void turn_down() { set_direction(2); }
  void turn_left() { set_direction(4); }
  void turn_right() { set_direction(6); }
  void turn_up() { set_direction(8); }
  void turn_right_90();
  void turn_left_90();
  void turn_180();
  void turn_right_or_left_90();
  void turn_random();
  void turn_toward_player();
  void turn_away_from_player();
  void lock();
  void unlock();

  // --- Routes ---
  void force_move_route(std::shared_ptr<const RPG::MoveRoute> route);
  void move_type_custom();
  void eval_string(const std::string&) {}

  // --- Per frame ---
  virtual void update();
  virtual void update_bush_depth();

  // --- Screen position of the sprite's bottom centre, in pixels ---
  int32_t get_screen_x() const;
  virtual int32_t get_screen_y() const;
  virtual int32_t get_screen_z() const;

  std::string character_name;
  std::shared_ptr<const RPG::MoveRoute> move_route;
  std::shared_ptr<const RPG::MoveRoute> saved_move_route;
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t z_override = 0;
  int32_t real_x = 0;
  int32_t real_y = 0;
  int32_t tile_id = 0;
  int32_t character_index = 0;
  int32_t opacity = 255;
  int32_t blend_type = 0;
  int32_t direction = 2;
  int32_t pattern = 1;
  bool move_route_forcing = false;
  int32_t priority_type = 1;  // 0 below characters, 1 at their level, 2 above
  bool through = false;
  int32_t bush_depth = 0;
  int32_t animation_id = 0;
  int32_t balloon_id = 0;
  bool transparent = false;
  int32_t base_direction = 2;
  int32_t base_pattern = 1;
  int32_t move_type = 0;  // 0 fixed, 1 random, 2 toward the player, 3 custom route
  int32_t move_speed = 4;
  int32_t move_frequency = 6;
  int32_t move_route_index = 0;
  int32_t saved_move_route_index = 0;
  bool walk_anime = true;
  bool step_anime = false;
  bool direction_fix = false;
  double anime_count = 0;
  int32_t stop_count = 0;
  int32_t jump_count = 0;
  int32_t jump_peak = 0;
  int32_t wait_count = 0;
  bool locked = false;
  int32_t prelock_direction = 0;
  bool move_failed = false;

 protected:
  // The route a custom movement reads when it has none (after a load during a forced route).
  virtual std::shared_ptr<const RPG::MoveRoute> default_move_route() const;

 private:
  // One step of dx, dy (each -1, 0 or 1, one of them 0) facing `d`.
  void move_straight(int32_t dx, int32_t dy, int32_t d, bool turn_ok);
  // One diagonal step; `horizontal` and `vertical` are the facings it may take.
  void move_diagonal(int32_t dx, int32_t dy, int32_t horizontal, int32_t vertical);
  // A straight step in direction d as move_X(turn_ok); other values do nothing.
  void move_in_direction(int32_t d, bool turn_ok);
  void move_relative_to_player(bool away);
  void turn_relative_to_player(bool away);
  void update_jump();
  void update_move();
  void update_stop();
  void update_self_movement();
  void update_animation();
  void move_type_random();
  void move_type_toward_player();
  void run_move_command(const RPG::MoveCommand& command);
};
