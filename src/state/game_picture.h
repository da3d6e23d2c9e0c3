#pragma once
// One of the screen's numbered pictures: a picture file shown at a place, zoom, opacity, tone and
// angle, moving toward targets over a number of frames. It exists while its name is not empty.
#include <cstdint>
#include <string>

#include "platform/math_types.h"
#include "util/ibinarizable.h"

class Game_Picture : public IBinarizable {
 public:
  // Picture 0, as a record reader starts it.
  Game_Picture() : Game_Picture(0) {}
  explicit Game_Picture(int32_t number_) : number(number_) {}

  // Shows the picture at once: targets equal the values, no movement, tone or rotation. The fade
  // flags are kept.
  void show(const std::string& name, int32_t origin, int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y,
            int32_t opacity, int32_t blend_type);
  // Origin and blend type change at once; place, zoom and opacity move over `duration` frames.
  void move(int32_t origin, int32_t x, int32_t y, int32_t zoom_x, int32_t zoom_y, int32_t opacity,
            int32_t blend_type, int32_t duration);
  // Half degrees per frame; negative turns backwards.
  void rotate(int32_t speed) { rotate_speed = speed; }
  void start_tone_change(platform::Color tone, int32_t duration);
  void erase() { name.clear(); }

  // One frame: fades, movement, tone and rotation.
  void update();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::string name;
  int32_t number = 0;
  int32_t origin = 0;  // 0 top-left corner, anything else the centre
  double x = 0;
  double y = 0;
  float zoom_x = 100;  // percent
  float zoom_y = 100;
  double opacity = 255;
  int32_t blend_type = 1;  // 1 additive
  platform::Color tone{0, 0, 0, 0};
  double angle = 0;     // degrees, 0 to 360
  int32_t duration = 0;  // frames of movement left
  double target_x = 0;
  double target_y = 0;
  float target_zoom_x = 100;
  float target_zoom_y = 100;
  double target_opacity = 255;
  platform::Color tone_target{0, 0, 0, 0};
  int32_t tone_duration = 0;
  int32_t rotate_speed = 0;
  // Opacity rises (or falls) by 25 a frame; fading out to 0 erases the picture.
  bool fade_in = false;
  bool fade_out = false;
};
