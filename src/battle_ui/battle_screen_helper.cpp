/*
 * Holds the flash and shake as static state, so there is one of each for the whole program. A
 * start call replaces the running effect's settings, and the update calls then move it one frame
 * at a time.
 */
#include "battle_ui/battle_screen_helper.h"

#include <cstdlib>

#include "render/sprite_base.h"

BattleScreenHelper::Colour BattleScreenHelper::flash_colour_{};
BattleScreenHelper::Colour BattleScreenHelper::flash_current_{};
int32_t BattleScreenHelper::flash_frames_ = 0;
int32_t BattleScreenHelper::shake_power_ = 0;
int32_t BattleScreenHelper::shake_speed_ = 0;
int32_t BattleScreenHelper::shake_frames_ = 0;
int32_t BattleScreenHelper::shake_direction_ = 1;
float BattleScreenHelper::shake_offset_ = 0;

void BattleScreenHelper::install() {
  Sprite_Base::battle_screen_flash = [](float r, float g, float b, float a, int32_t frames) {
    start_flash({r, g, b, a}, frames);
  };
}

void BattleScreenHelper::start_flash(Colour colour, int32_t frames) {
  flash_colour_ = colour;
  flash_frames_ = frames;
}

void BattleScreenHelper::update_flash() {
  if (flash_frames_ <= 0) return;
  // The share is taken from the stored colour, not from the last result: four frames give 3/4,
  // 2/3, 1/2 and then 0.
  const float fade = float(flash_frames_ - 1) / float(flash_frames_);
  for (size_t i = 0; i < flash_current_.size(); ++i) flash_current_[i] = flash_colour_[i] * fade;
  --flash_frames_;
}

void BattleScreenHelper::start_shake(int32_t power, int32_t speed, int32_t frames) {
  shake_power_ = std::abs(power);
  shake_speed_ = speed;
  shake_frames_ = frames;
  shake_direction_ = shake_power_ > 0 ? 1 : 0;
}

void BattleScreenHelper::update_shake() {
  if (shake_frames_ <= 0 && shake_offset_ == 0) return;
  const float delta = float(shake_power_ * shake_speed_ * shake_direction_) / 20.0f;
  // Once the frames run out, the swing goes on until a step would cross the middle, and that step
  // lands on 0. From 0.5 with a step of -1 the product is negative, so the offset becomes 0.
  if (shake_frames_ <= 1 && shake_offset_ * (shake_offset_ + delta) < 0)
    shake_offset_ = 0;
  else
    shake_offset_ += delta;
  if (shake_offset_ > float(shake_power_)) shake_direction_ = -1;
  if (shake_offset_ < -float(shake_power_)) shake_direction_ = 1;
  if (shake_frames_ > 0) --shake_frames_;
}

void BattleScreenHelper::reset() {
  flash_colour_ = flash_current_ = {};
  flash_frames_ = 0;
  shake_power_ = shake_speed_ = shake_frames_ = 0;
  shake_direction_ = 1;
  shake_offset_ = 0;
}
