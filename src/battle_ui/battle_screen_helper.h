#pragma once
// The battle screen's flash and shake. Cell animations flash the screen, action clips shake it; the
// battle scene advances both every frame and reads the current colour and offset.
#include <array>
#include <cstdint>

class BattleScreenHelper {
 public:
  // Red, green, blue and alpha, 0 to 1 a channel.
  using Colour = std::array<float, 4>;

  // Stores the colour and the frames the flash lasts. Cell animations reach it through
  // Sprite_Base::battle_screen_flash once install() ran.
  static void start_flash(Colour colour, int32_t frames);
  static void install();
  // The colour fades toward nothing over the frames left; the stored colour stays.
  static void update_flash();
  static bool get_flash_visible() { return flash_frames_ > 0; }
  static Colour get_flash_colour() { return flash_current_; }

  // Swings the screen sideways: `power` pixels at most, `speed` per step, for `frames` frames.
  static void start_shake(int32_t power, int32_t speed, int32_t frames);
  // Swings on while frames are left, then comes back to rest at 0.
  static void update_shake();
  static float get_shake() { return shake_offset_; }

  // Nothing flashing or shaking.
  static void reset();

 private:
  static Colour flash_colour_;
  static Colour flash_current_;
  static int32_t flash_frames_;
  static int32_t shake_power_;
  static int32_t shake_speed_;
  static int32_t shake_frames_;
  static int32_t shake_direction_;
  static float shake_offset_;
};
