#pragma once
// An animated sprite that moves by itself on its owner's clock: a velocity in x, y and drawing
// level, a rotation speed in whole degrees, and either a free position or one kept relative to a
// parent sprite. The battle stage shows weapons with it; a star trail may follow it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math_types.h"
#include "render/sprite_base.h"

class StarTrailGenerator;

class Moving_Sprite : public Sprite_Base {
 public:
  enum PositionType : int32_t { Attached = 0, Free = 1 };

  // At the position (truncated) and angle (truncated to whole degrees), at time `time`. The
  // owner sets the texture afterwards.
  Moving_Sprite(std::string label, platform::Vector3 position, float angle, float time);
  ~Moving_Sprite() override;

  // Free: moves. Attached: back to the relative place, moves, then out to the parent's place
  // plus the relative one. Any other position type: nothing.
  void update(float t);
  void UpdatePosition(float t);
  // Relative to absolute: adds the parent's place and angle.
  void StorePosition();
  // Absolute to relative, once a relative place has been stored.
  void RestorePosition();

  void Draw(int32_t offset_x) override;
  void dispose() override;

  int32_t get_posType() const { return posType_; }
  void set_posType(int32_t value);
  Sprite* get_parent() const { return parent_; }
  void set_parent(Sprite* value);

  std::string label;
  std::unique_ptr<StarTrailGenerator> trail;
  // While set, neither the place nor the angle advances.
  bool halted = false;
  // Pixels (levels for Z) per time unit.
  platform::Vector3 velocity;
  // Degrees per time unit.
  float rotation_speed = 0;
  float last_time = 0;
  int32_t stored_x = 0;
  int32_t stored_y = 0;
  int32_t stored_z = 0;
  int32_t stored_angle = 0;
  bool stored = false;
  // Fractions of a pixel carried to the next update.
  platform::Vector3 remainder;

  // Whole degrees of an angle in radians, to the nearest degree.
  static int32_t WholeDegrees(float radians);
  // Radians of whole degrees, as the sprite keeps them.
  static float Radians(int32_t degrees);

 private:
  // Adds `sign` times the parent's place to every animation cell that has a texture.
  void ShiftCells(int32_t sign);

  // Not owned.
  Sprite* parent_ = nullptr;
  int32_t posType_ = Free;
};
