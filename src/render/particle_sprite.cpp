/*
 * Builds particles from their records and moves them in map pixels, so that they stay with the map
 * as it scrolls. Each update turns the map position into a screen place using the engine's current
 * sprite set, or a scroll of 0 without one.
 */
#include "render/particle_sprite.h"

#include <algorithm>
#include <cmath>

#include "data/cache.h"
#include "data/particle_data.h"
#include "platform/texture.h"
#include "render/particle_engine.h"
#include "render/spriteset_map.h"
#include "ui/window_base.h"

namespace {

// The drawn opacity of an unclamped one.
uint8_t OpacityByte(float value) {
  // Clamping lets NaN through, and converting NaN to an integer is undefined.
  if (std::isnan(value)) return 0;
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace

Particle_Sprite::Particle_Sprite(int32_t icon_index) {
  bitmap = RPG::Cache::System(Window_Base::kIconSheetName);
  src_rect = Window_Base::icon_cell(icon_index);
  origin = {src_rect.Width / 2.0f, src_rect.Height / 2.0f};
}

Particle_Sprite::Particle_Sprite(const std::string& picture_name) {
  bitmap = RPG::Cache::Picture(kPicturePrefix + picture_name);
  if (bitmap) origin = {float(bitmap->Width() / 2), float(bitmap->Height() / 2)};
}

std::unique_ptr<Particle_Sprite> Particle_Sprite::from_data(const RPG::Particle_Data& d) {
  auto p = d.icon_index == kNoIcon ? std::make_unique<Particle_Sprite>(d.graphic_name)
                                   : std::make_unique<Particle_Sprite>(d.icon_index);
  p->life = d.life.generate();
  // Drawn in its own statement to keep x ahead of y in the order of draws.
  const float ax = d.acceleration_x.generate();
  p->acceleration = {ax, d.acceleration_y.generate()};
  p->set_local_opacity(d.opacity.generate());
  p->fade = d.opacity_change.generate();
  p->blend_type = d.int_a;
  p->min_y = d.floor_y;
  return p;
}

void Particle_Sprite::set_local_opacity(float value) {
  // The unclamped value is what fades: from 300 with a fade of -10 the particle stays at full
  // opacity for four updates and drops to 250 at the fifth.
  local_opacity_ = value;
  set_opacity(OpacityByte(value));
}

void Particle_Sprite::update() {
  // Velocity changes first, so from rest an acceleration of 1 moves the particle 1, then 2, then 3
  // pixels.
  velocity.X += acceleration.X;
  velocity.Y += acceleration.Y;
  map_pos.X += velocity.X;
  map_pos.Y += velocity.Y;
  set_local_opacity(local_opacity_ + fade);
  const Spriteset_Map* set = Particle_Engine::spriteset;
  const int32_t ox = set ? set->ox : 0;
  const int32_t oy = set ? set->oy : 0;
  x = static_cast<int32_t>(map_pos.X) - ox;
  // Only the drawn line is limited: with min_y 100, a map line of 80 and a scroll of 30 the
  // particle shows at 70, while map_pos keeps its 80.
  y = std::max(static_cast<int32_t>(map_pos.Y), min_y) - oy;
  if (life > 0) life -= 1;
}
