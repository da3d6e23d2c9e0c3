#pragma once
// The boat, the ship or the airship: it stands on some tile of some map, the player boards it and
// drives it, and the airship rises after boarding and lands before the player leaves.
#include <cstdint>
#include <optional>

#include "data/audio_file.h"
#include "map/game_character.h"

class Game_Vehicle : public Game_Character {
 public:
  static constexpr int32_t kBoat = 0;
  static constexpr int32_t kShip = 1;
  static constexpr int32_t kAirship = 2;
  // Flying height of the airship, in pixels.
  static constexpr int32_t MAX_ALTITUDE = 32;

  explicit Game_Vehicle(int32_t type = kBoat);

  // Graphic, music and starting place from the database's entry for this type.
  void load_system_settings();
  void refresh();
  void set_location(int32_t map_id, int32_t x, int32_t y);
  // Found only on the map it stands on.
  bool pos(int32_t px, int32_t py) const override;
  // Hidden on every other map.
  bool get_transparent() const override;
  void get_on();
  void get_off();
  int32_t get_speed() const { return move_speed; }
  int32_t get_screen_y() const override;
  bool get_movable() const;
  // Puts the vehicle where the player is.
  void sync_with_player();
  void update() override;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::optional<RPG::BGM> bgm;
  int32_t type = kBoat;
  int32_t altitude = 0;
  bool driving = false;
  int32_t vehicle_map_id = 0;

 private:
  bool on_current_map() const;
};
