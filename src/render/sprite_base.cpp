/*
 * Runs a database animation on top of a sprite. start_animation fixes the origin, loads the two
 * sheets and creates hidden cell sprites; update then counts ani_duration down, and on every
 * fourth count update_animation places the cells, fires the timings and fades the flash, until the
 * count reaches zero and the cells and sheets are dropped. Draw sends the cells to the batch or
 * the additive list, then draws the sprite and its flash. Scroll and battle flash come through two
 * static hooks that may stay null.
 */
#include "render/sprite_base.h"

#include <algorithm>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/animation.h"
#include "data/cache.h"
#include "map/game_map.h"
#include "platform/texture.h"
#include "state/game_screen.h"
#include "state/game_temp.h"
#include "ui/scene_base.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;

bool Sprite_Base::full_size_cells = false;
Sprite_Base::ScrollSource Sprite_Base::spriteset_scroll = nullptr;
Sprite_Base::BattleFlash Sprite_Base::battle_screen_flash = nullptr;

namespace {

// Cell table fields.
enum CellField { kPattern, kX, kY, kZoom, kAngle, kMirror, kOpacity, kBlend };
// Cell patterns 0 to 99 come from the first sheet, five cells a row; this hides a cell.
constexpr int32_t kHiddenPattern = -1;
constexpr int32_t kPatternsPerSheet = 100;
constexpr int32_t kCellsPerRow = 5;
// The level of animation cells, and the battle scene's type.
constexpr int32_t kCellLevel = 180;
constexpr int32_t kBattleSceneType = 1;
// Above the sprite itself.
constexpr float kFlashDepthStep = 0.0001f;

bool InBattle() { return Globals::game_temp && Globals::game_temp->get_in_battle(); }

// The current sprite set's scroll offset, or (0, 0).
Point ScrollOffset() {
  if (!Sprite_Base::spriteset_scroll) return {};
  return Sprite_Base::spriteset_scroll().value_or(Point());
}

// One step of a linear fade to zero, given the steps left: 200 with 4 left goes to 150, 100, 50
// and 0. `left` must be at least 1, since it is the divisor.
uint8_t Faded(uint8_t value, int32_t left) { return uint8_t(double(left - 1) * value / double(left)); }

}  // namespace

Sprite_Base::Sprite_Base() { Sprite_Base::initialize(); }

Sprite_Base::~Sprite_Base() = default;

void Sprite_Base::initialize() {
  use_sprite = true;
  ani_duration = 0;
}

void Sprite_Base::initialize(const Rectangle& r) {
  viewport = r;
  Sprite_Base::initialize();
}

void Sprite_Base::dispose() {
  flash_bitmap = nullptr;
  bitmap = nullptr;
  dispose_animation();
}

void Sprite_Base::start_animation(const RPG::Animation* a, bool mirror) {
  dispose_animation();
  animation = a;
  if (!a) return;
  ani_mirror = mirror;
  // The extra 1 makes the first update land on a multiple of four, so frame 0 shows at once:
  // frame_max 10 gives 41, and the first update counts to 40.
  ani_duration = a->frame_max * kUpdatesPerFrame + 1;
  load_animation_bitmap();
  // Set even when use_sprite is false: the list then stays empty, but timings still run and
  // dispose_animation, which tests it, still clears `animation`.
  ani_sprites.emplace();
  if (use_sprite) {
    for (int32_t i = 0; i < kCellCount; ++i) {
      auto cell = std::make_unique<Sprite>(viewport);
      cell->visible = false;
      ani_sprites->push_back(std::move(cell));
    }
  }
  if (a->position == RPG::Animation::WholeScreen && !InBattle()) {
    const bool has_viewport = viewport.Width * viewport.Height != 0;
    ani_ox = (has_viewport ? viewport.Width : Globals::screen_width) / 2;
    ani_oy = (has_viewport ? viewport.Height : Globals::screen_height) / 2;
    return;
  }
  // The scroll offset is added here and the current one subtracted on each frame, which ties the
  // origin to the map: a centre at x 100 with scroll 300 is kept as 400, and appears at 60 once
  // the scroll is 340.
  const Point scroll = ScrollOffset();
  ani_ox = x - int32_t(origin.X) + get_width() / 2 + scroll.X;
  ani_oy = y - int32_t(origin.Y) + get_height() / 2 + scroll.Y;
  if (a->position == RPG::Animation::Top) ani_oy -= get_height() / 2;
  if (a->position == RPG::Animation::Bottom) ani_oy += get_height() / 2;
}

void Sprite_Base::load_animation_bitmap() {
  ani_bitmap1 = RPG::Cache::Animation(animation->animation1_name, animation->animation1_hue);
  ani_bitmap2 = RPG::Cache::Animation(animation->animation2_name, animation->animation2_hue);
}

void Sprite_Base::dispose_animation() {
  if (ani_sprites) {
    for (auto& cell : *ani_sprites) cell->dispose();
    // Destroying the cells also takes them off the additive list, through the Sprite destructor.
    ani_sprites.reset();
    animation = nullptr;
  }
  ani_bitmap1 = nullptr;
  ani_bitmap2 = nullptr;
}

void Sprite_Base::update() {
  if (!animation) return;
  --ani_duration;
  if (ani_duration % kUpdatesPerFrame == 0) update_animation();
}

void Sprite_Base::update_animation() {
  if (ani_duration <= 0) {
    dispose_animation();
    return;
  }
  // Adding 3 rounds the division up. With frame_max 10, a count of 40 gives 10 - 43 / 4 = 0, and
  // the last shown count, 4, gives 10 - 7 / 4 = 9.
  const int32_t index = animation->frame_max - (ani_duration + 3) / kUpdatesPerFrame;
  // Content whose frame list is shorter than its frame count shows nothing for the missing frames.
  if (index >= 0 && size_t(index) < animation->frames.size()) animation_set_sprites(animation->frames[size_t(index)]);
  // Matched by index alone, so several timings can fire on one frame, and one fires even where the
  // frame list has no entry.
  for (const RPG::Timing& timing : animation->timings)
    if (timing.frame == index) animation_process_timing(timing);
  update_flash();
}

void Sprite_Base::animation_set_sprites(const RPG::Frame& frame) {
  const Point scroll = ScrollOffset();
  const bool battle = InBattle();
  const size_t cells = std::min<size_t>(kCellCount, ani_sprites ? ani_sprites->size() : 0);
  for (size_t i = 0; i < cells; ++i) {
    Sprite* cell = (*ani_sprites)[i].get();
    if (!cell) continue;
    // One row per cell, one column per field.
    const auto v = [&](CellField f) { return frame.cell_data.get(f, int32_t(i)); };
    const int32_t pattern = v(kPattern);
    if (pattern == kHiddenPattern) {
      cell->visible = false;
      continue;
    }
    cell->bitmap = pattern < kPatternsPerSheet ? ani_bitmap1 : ani_bitmap2;
    cell->visible = true;
    cell->y = ani_oy + v(kY) - scroll.Y;
    // `angle` runs clockwise, so a cell angle of 90 is stored as 270, a quarter turn the other
    // way.
    cell->set_angle(360 - v(kAngle));
    if (!ani_mirror) {
      cell->x = ani_ox + v(kX) - scroll.X;
      cell->set_mirror(v(kMirror) == 1);
    } else {
      // A mirrored animation negates the x offset and inverts the cell's mirror flag.
      cell->x = ani_ox - v(kX) - scroll.X;
      const int32_t d = cell->get_angle();
      cell->set_angle(d < 180 ? 180 - d : 360 - d);
      cell->set_mirror(v(kMirror) == 0);
    }
    // Outside battle each cell has its own level, 180 to 194, so later cells cover earlier ones.
    // In battle they share level 180, and cells drawn in place are ordered by y.
    cell->z = battle ? kCellLevel : kCellLevel + int32_t(i);
    // Pattern 107 is cell 7 of the second sheet: column 107 % 5 = 2, row 7 / 5 = 1. Taking the
    // column from the whole pattern works because 100 is a multiple of 5.
    const int32_t column = pattern % kCellsPerRow;
    const int32_t row = pattern % kPatternsPerSheet / kCellsPerRow;
    const int32_t side = full_size_cells ? kFullCell : kHalfCell;
    cell->src_rect = Rectangle(column * side, row * side, side, side);
    cell->origin = platform::Vector2(float(side / 2));
    const float zoom = float(v(kZoom) * (full_size_cells ? 1 : 2));
    cell->set_zoom_x(zoom);
    cell->set_zoom_y(zoom);
    // Combines both opacities, so the cells fade with the sprite: 128 and 128 give 64. The clamp
    // keeps the conversion to a byte in range.
    cell->set_opacity(uint8_t(std::clamp(double(v(kOpacity)) * get_opacity() / 255.0, 0.0, 255.0)));
    cell->blend_type = v(kBlend);
  }
}

void Sprite_Base::animation_process_timing(const RPG::Timing& timing) {
  if (timing.se) timing.se->play();
  if (timing.flash_scope != RPG::Timing::Screen) return;
  Scene_Base* scene = Globals::get_scene();
  // Screen flashes need a viewport with an area and a current scene; the sound above has already
  // played without either.
  if (viewport.Width * viewport.Height < 1 || !scene) return;
  if (scene->get_scene_type() == kBattleSceneType) {
    const RPG::MyColor& c = timing.flash_color;
    if (battle_screen_flash)
      battle_screen_flash(c.red / 255, c.green / 255, c.blue / 255, c.alpha / 255, timing.flash_duration);
  } else if (Globals::game_map && Globals::game_map->screen) {
    // The map flash gets twice the timing's duration, the battle flash the duration as it is.
    Globals::game_map->screen->start_flash(timing.flash_color.Clone(), timing.flash_duration * 2);
  }
}

void Sprite_Base::update_flash() {
  if (flash_duration < 1) return;
  flash_color = Color(Faded(flash_color.R, flash_duration), Faded(flash_color.G, flash_duration),
                      Faded(flash_color.B, flash_duration), Faded(flash_color.A, flash_duration));
  // Counts down only after all four channels are faded, because each divides by the old count.
  --flash_duration;
}

void Sprite_Base::Draw(int32_t offset_x) {
  if (get_isAnimation() && ani_sprites) {
    const bool battle = InBattle();
    for (auto& cell : *ani_sprites) {
      if (!cell->bitmap) continue;
      // Outside battle, only blend types 0 and 1 are drawn. In battle every cell with a texture
      // goes to Sprite::Draw, which itself skips hidden cells and queues additive ones.
      if (battle || cell->blend_type == 0)
        cell->Draw(offset_x);
      // A cell hidden by its frame keeps its texture: it must not reach the additive pass.
      else if (cell->blend_type == 1 && cell->visible)
        Globals::additive_sprites.push_back(cell.get());
    }
  }
  Sprite::Draw(offset_x);
  if (flash_duration < 1 || !flash_bitmap || !Globals::sprite_batch) return;
  const auto effects = platform::SpriteEffects(get_spriteEffect());
  if (has_src_rect()) {
    Globals::sprite_batch->Draw(flash_bitmap.get(), position, src_rect, flash_color, angle, origin, scale, effects,
                                y_ordered_depth() + kFlashDepthStep);
  } else {
    Globals::sprite_batch->Draw(flash_bitmap.get(), position, std::nullopt, flash_color, angle, origin, scale,
                                effects, float(z) / kLevelsPerDepth);
  }
}
