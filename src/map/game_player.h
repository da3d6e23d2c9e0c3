#pragma once
// The character the player leads. It walks by touch or keys, dashes, starts events by stepping on
// or against them or by the accept command, boards and drives the boat, the ship and the airship,
// counts the steps to the next random encounter and carries out transfers between maps. The view
// follows it: centred on the player's tile when the player is placed, scrolled while the player
// walks past the middle of the screen.
#include <cstdint>
#include <optional>
#include <vector>

#include "data/audio_file.h"
#include "map/game_character.h"

namespace RPG {
class Area;
}
class Game_Vehicle;

class Game_Player : public Game_Character {
 public:
  // The party's walking sheet and the variant it wears on the overworld.
  static constexpr const char* kWalkingSheet = "actors";
  static constexpr const char* kOverworldSheet = "actors_overworld";
  // Vehicle types; on foot is -1.
  static constexpr int32_t kOnFoot = -1;
  // The fewest steps a remade encounter count leaves.
  static constexpr int32_t kMinEncounterSteps = 5;

  Game_Player();

  // The character defaults, on foot, no transfer, no walking music.
  void initialize();

  // The view offset that puts the player's tile in the middle of the screen, in real units.
  static int32_t CENTER_X();
  static int32_t CENTER_Y();

  // --- Queries ---
  bool get_stopping() const override;
  bool get_transfer() const { return transferring; }
  bool get_in_vehicle() const { return vehicle_type >= 0; }
  bool get_in_airship() const { return vehicle_type == 2; }
  bool get_minimap_can_open() const { return !vehicle_getting_on && !vehicle_getting_off; }
  int32_t get_encounter_count() const { return encounter_count; }
  void set_encounter_count(int32_t value) { encounter_count = value; }
  bool get_movable() const;
  bool get_dash() const override;
  bool get_debug_through() const override;
  // Whether the player stands inside `area` on its map.
  bool in_area(const RPG::Area* area) const;
  int32_t get_screen_z() const override;

  // --- Transfers ---
  void reserve_transfer(int32_t map_id, int32_t x, int32_t y, int32_t direction);
  void perform_transfer();

  // --- Position and passability ---
  bool map_passable(int32_t x, int32_t y) const override;
  // Passable for a walker, whatever the player rides.
  bool can_walk(int32_t x, int32_t y);
  // The airship may land on the tile and no event stands there.
  bool airship_land_ok(int32_t x, int32_t y) const;
  void moveto(int32_t x, int32_t y) override;
  // Centres the view on tile (x, y), kept inside the map on axes that do not loop.
  void center(int32_t x, int32_t y);
  // Scrolls the view after a move from (last_real_x, last_real_y): only while the player is past
  // the middle of the screen in the direction of its motion.
  void update_scroll(int32_t last_real_x, int32_t last_real_y);
  // Takes the party leader's graphic; none for an empty party.
  void refresh();

  // --- Moves: each step is recorded for the followers first ---
  void move_down(bool turn_ok) override;
  void move_left(bool turn_ok) override;
  void move_right(bool turn_ok) override;
  void move_up(bool turn_ok) override;
  using Game_Character::move_down;
  using Game_Character::move_left;
  using Game_Character::move_right;
  using Game_Character::move_up;
  void move_lower_left() override;
  void move_lower_right() override;
  void move_upper_left() override;
  void move_upper_right() override;
  void jump(int32_t x_plus, int32_t y_plus) override;
  using Game_Character::jump;
  void increase_steps() override;
  // One step forward through anything.
  void force_move_forward();

  // --- Events ---
  bool check_event_trigger_here(const std::vector<int32_t>& triggers);
  bool check_event_trigger_there(const std::vector<int32_t>& triggers);
  bool check_event_trigger_touch(int32_t x, int32_t y) override;
  bool check_touch_event();
  bool check_action_event();

  // --- Vehicles ---
  bool get_on_off_vehicle();
  bool get_on_vehicle();
  bool get_off_vehicle();

  // --- Encounters ---
  void make_encounter_count();
  // The troop of the next random encounter; 0 (and a new count) when none can be fought here.
  int32_t make_encounter_troop_id();

  // --- Per frame ---
  void update() override;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::optional<RPG::BGM> walking_bgm;
  std::vector<int32_t> touch_triggers{1, 2};
  std::vector<int32_t> action_triggers{0};
  std::vector<int32_t> front_triggers{0, 1, 2};
  int32_t vehicle_type = kOnFoot;
  bool vehicle_getting_on = false;
  bool vehicle_getting_off = false;
  bool transferring = false;
  int32_t new_map_id = 0;
  int32_t new_x = 0;
  int32_t new_y = 0;
  int32_t new_direction = 0;
  int32_t encounter_count = 0;
  int32_t last_encounter_step = 30;
  int32_t last_started_event_id = -1;

 private:
  // A direction pressed while a step was still under way (8, 2, 4, 6; 0 for none): a tap shorter
  // than a step is taken when the step ends instead of being lost. Not part of the record.
  int32_t queued_move_dir = 0;
  // The vehicle of vehicle_type; null on foot.
  Game_Vehicle* vehicle() const;
  // The tile in front of the player, one step in its facing from (px, py).
  int32_t front_x(int32_t px) const;
  int32_t front_y(int32_t py) const;
  // Starts the front-priority events at (px, py) whose trigger is in `triggers`.
  bool start_events_there(int32_t px, int32_t py, const std::vector<int32_t>& triggers);
  // Whether the map interpreter is running a list.
  static bool interpreter_running();
  // Records a step for the followers when the tile it leads to is passable.
  void record_step(int32_t code, int32_t dx, int32_t dy, bool turn_ok);
  void record_diagonal(int32_t code, int32_t dx, int32_t dy);
  void board(int32_t type);
  void move_by_input();
  void update_vehicle();
  void update_nonmoving(bool last_moving);
  void update_encounter();
};
