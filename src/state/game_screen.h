#pragma once
// The screen effects of one map set (the map or the battle-background map): brightness fades, a
// colour tone, a flash, a horizontal shake, the weather (kept and saved, never drawn) and the 20
// screen pictures. Effects run one step per update() until their frame count reaches 0; a new
// start replaces a running effect of the same kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/my_color.h"
#include "data/my_tone.h"
#include "util/ibinarizable.h"

class Game_Picture;

class Game_Screen : public IBinarizable {
 public:
  static constexpr int32_t kPictureCount = 20;

  Game_Screen();
  ~Game_Screen() override;

  // Every effect idle, brightness 255, and 20 new pictures numbered 0 to 19.
  void clear();

  // The screen keeps its own copy of the tone; a duration of 0 sets it at once.
  void start_tone_change(const RPG::MyTone& tone, int32_t duration);
  // The flash fades its colour's alpha to 0 over the duration.
  void start_flash(const RPG::MyColor& color, int32_t duration);
  void start_shake(int32_t power, int32_t speed, int32_t duration);
  // Type 0 stops the weather; power 0 to 9 sets its strength.
  void weather(int32_t type, int32_t power, int32_t duration);

  // One frame of every effect, in this order, then every picture's.
  void update();
  void update_fadeout();
  void update_fadein();
  void update_tone();
  void update_flash();
  void update_shake();
  void update_weather();
  void update_pictures();
  // Whether the screen holds its 20 pictures alone, so that clear() may set them back in place.
  bool pictures_unshared() const;

  void binary_write(Common::BinaryWriter& writer) const override;
  // Reads into a cleared screen. More than 20 pictures keep the last 20; fewer, or absent ones, are
  // made up with new pictures numbered by their place, so there are always 20.
  void binary_read(Common::BinaryReader& reader) override;

  RPG::MyTone tone;
  RPG::MyColor flash_color;
  std::vector<std::shared_ptr<Game_Picture>> pictures;
  RPG::MyTone tone_target;
  uint8_t brightness = 255;
  float shake = 0;  // pixels
  int32_t weather_type = 0;
  double weather_max = 0;
  int32_t weather_type_target = 0;
  double weather_max_target = 0;
  int32_t weather_duration = 0;
  int32_t fadeout_duration = 0;
  int32_t fadein_duration = 0;
  int32_t tone_duration = 0;
  int32_t flash_duration = 0;
  int32_t shake_power = 0;
  int32_t shake_speed = 0;
  int32_t shake_duration = 0;
  int32_t shake_direction = 1;  // +1 or -1
};
