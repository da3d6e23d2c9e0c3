#pragma once
// The automatic light settings of a game: whether the light layer is on, whether the player
// carries a light, the two colours and how light obstacles are generated. Saved with the game.
#include <cstdint>

#include "platform/math_types.h"
#include "util/ibinarizable.h"

class Autolight_Settings : public IBinarizable {
 public:
  // How obstacles are generated: 0 none, 1 wall-top tiles and marked events, 2 marked events only.
  using ObstacleGenMode = int32_t;
  // The obstacle mode of the settings a new game starts with.
  static constexpr ObstacleGenMode kDefaultObstacleMode = 1;

  // Every field zero: the object a record is read into.
  Autolight_Settings() = default;
  Autolight_Settings(bool enabled, bool player_light, ObstacleGenMode obstacle_mode);

  bool get_enabled() const { return enabled; }
  void set_enabled(bool value) { enabled = value; }

  // enabled, player_light, obstacle_mode, light_color, ambient_color (packed), mode_flag.
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  bool enabled = false;
  bool player_light = false;
  platform::Color light_color{0, 0, 0, 0};
  platform::Color ambient_color{0, 0, 0, 0};
  int32_t mode_flag = 0;
  ObstacleGenMode obstacle_mode = 0;
};
