/*
 * Moves a sprite by the time passed since its last update and keeps an attached one in step with
 * its parent. Between updates x, y, z and angle hold the absolute place, while the stored fields
 * hold the place relative to the parent. An attached update therefore restores the relative place,
 * moves it, and stores it again with the parent's place added.
 */
#include "render/moving_sprite.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "render/star_trail_generator.h"

Moving_Sprite::Moving_Sprite(std::string label_, platform::Vector3 position_, float angle_, float time)
    : label(std::move(label_)), last_time(time) {
  x = static_cast<int32_t>(position_.X);
  y = static_cast<int32_t>(position_.Y);
  z = static_cast<int32_t>(position_.Z);
  this->angle = Radians(static_cast<int32_t>(angle_));
}

// Defined here because the header only declares the trail's class, and deleting it through the
// unique_ptr needs the full type.
Moving_Sprite::~Moving_Sprite() = default;

// Whole degrees stored as single-precision radians come back a hair short about half the time;
// truncating them would turn a still sprite by a degree at every update, so they are rounded.
int32_t Moving_Sprite::WholeDegrees(float radians) {
  return static_cast<int32_t>(std::lround(double(radians) / std::numbers::pi * 180.0));
}

float Moving_Sprite::Radians(int32_t degrees) { return float(double(float(degrees) / 180.0f) * std::numbers::pi); }

void Moving_Sprite::update(float t) {
  if (posType_ == Free) {
    UpdatePosition(t);
  } else if (posType_ == Attached) {
    RestorePosition();
    UpdatePosition(t);
    StorePosition();
  }
}

void Moving_Sprite::UpdatePosition(float t) {
  if (!halted) {
    const float d = t - last_time;
    // The place is whole pixels, so the fraction is carried over: at velocity 2.5 and d = 1 the
    // sprite moves 2 and keeps 0.5, then moves 3 and keeps 0.
    const platform::Vector3 m(velocity.X * d + remainder.X, velocity.Y * d + remainder.Y,
                              velocity.Z * d + remainder.Z);
    x += static_cast<int32_t>(m.X);
    y += static_cast<int32_t>(m.Y);
    z += static_cast<int32_t>(m.Z);
    angle = Radians(static_cast<int32_t>(d * rotation_speed) + WholeDegrees(angle));
    remainder = {std::fmod(m.X, 1.0f), std::fmod(m.Y, 1.0f), std::fmod(m.Z, 1.0f)};
  }
  if (animation) {
    --ani_duration;
    if (ani_duration % kUpdatesPerFrame == 0) update_animation();
  }
  // Advances while halted too, so a sprite that is released does not jump by the time it stood
  // still.
  last_time = t;
  if (trail) trail->update(t);
}

void Moving_Sprite::ShiftCells(int32_t sign) {
  if (!get_isAnimation() || !parent_ || !ani_sprites) return;
  for (const auto& cell : *ani_sprites) {
    if (!cell->bitmap) continue;
    cell->x += sign * parent_->x;
    cell->y += sign * parent_->y;
    cell->z += sign * parent_->z;
  }
}

void Moving_Sprite::StorePosition() {
  ShiftCells(1);
  // Kept before the parent is added, so that restoring needs no subtraction and still works after
  // the parent has moved.
  stored_x = x;
  stored_y = y;
  stored_z = z;
  stored_angle = WholeDegrees(angle);
  if (parent_) {
    x += parent_->x;
    y += parent_->y;
    z += parent_->z;
    angle = Radians(WholeDegrees(parent_->angle) + WholeDegrees(angle));
  }
  stored = true;
}

void Moving_Sprite::RestorePosition() {
  if (!stored) return;
  x = stored_x;
  y = stored_y;
  z = stored_z;
  angle = Radians(stored_angle);
  ShiftCells(-1);
}

void Moving_Sprite::set_posType(int32_t value) {
  posType_ = value;
  // The place held now becomes the relative one: x = 10 with a parent at 100 turns into 110.
  if (value == Attached) StorePosition();
}

void Moving_Sprite::set_parent(Sprite* value) {
  // Must come before the change, since the cells are shifted back by the old parent's place.
  RestorePosition();
  parent_ = value;
  if (posType_ == Attached) StorePosition();
}

void Moving_Sprite::Draw(int32_t offset_x) {
  Sprite_Base::Draw(offset_x);
  if (trail) trail->draw();
}

void Moving_Sprite::dispose() {
  if (trail) trail->dispose();
  Sprite_Base::dispose();
}
