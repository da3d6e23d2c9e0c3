#pragma once
// A sprite that can play a database animation over itself: up to 15 cell sprites cut from two cell
// sheets, placed frame by frame, with timed sounds and flashes. Each animation frame shows for four
// updates. The animation's origin is kept in map pixels while a map sprite set is current, so the
// animation stays on its spot when the map scrolls.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "render/sprite.h"

namespace RPG {
class Animation;
class Frame;
class Timing;
}  // namespace RPG

class Sprite_Base : public Sprite {
 public:
  // Cell sprites of an animation.
  static constexpr int32_t kCellCount = 15;
  // Updates per animation frame.
  static constexpr int32_t kUpdatesPerFrame = 4;
  // Cell sizes of the full-size sheets, and of the half-size sheets drawn at double zoom.
  static constexpr int32_t kFullCell = 192;
  static constexpr int32_t kHalfCell = 96;

  // Cells from full-size sheets (192 px) or from half-size ones (96 px) at double zoom.
  static bool full_size_cells;
  // The scroll offset (ox, oy in pixels) of the current map or battle sprite set; unset (or
  // empty) while there is none. Whoever keeps the current sprite set fills it.
  using ScrollSource = std::optional<platform::Point> (*)();
  static ScrollSource spriteset_scroll;
  // Starts the battle screen's flash with the colour (0 to 1 a channel) for a number of frames;
  // the battle presentation fills it.
  using BattleFlash = void (*)(float r, float g, float b, float a, int32_t duration);
  static BattleFlash battle_screen_flash;

  Sprite_Base();
  ~Sprite_Base() override;

  void Draw(int32_t offset_x) override;
  void update() override;
  void dispose() override;
  void initialize(const platform::Rectangle& r) override;
  void initialize() override;
  virtual bool get_isAnimation() const { return animation != nullptr; }

  void start_animation(const RPG::Animation* a, bool mirror = false);
  void load_animation_bitmap();
  void dispose_animation();
  void update_animation();
  void animation_set_sprites(const RPG::Frame& frame);
  void animation_process_timing(const RPG::Timing& timing);
  void update_flash();
  // Has no effect.
  void flash(platform::Color, int32_t) {}

  // The running animation, a database record; null when none.
  const RPG::Animation* animation = nullptr;
  std::shared_ptr<platform::Texture2D> ani_bitmap1;
  std::shared_ptr<platform::Texture2D> ani_bitmap2;
  // Drawn over the sprite while a flash runs; null by default.
  std::shared_ptr<platform::Texture2D> flash_bitmap;
  // The cell sprites; unset while no animation was started.
  std::optional<std::vector<std::unique_ptr<Sprite>>> ani_sprites;
  bool ani_mirror = false;
  platform::Color flash_color;
  int32_t flash_duration = 0;
  int32_t ani_ox = 0;
  int32_t ani_oy = 0;
  bool use_sprite = true;
  // Updates left; four per animation frame.
  int32_t ani_duration = 0;
};
