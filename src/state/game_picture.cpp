/*
 * Holds a picture's current values beside their targets and closes the gap frame by frame. Showing
 * sets both sides alike, while moving and tone changes set only targets and a frame count, which
 * update then works off. Each step is a weighted mean of value and target, so the last frame lands
 * on the target. An empty name stops update altogether, and a finished fade-out ends by emptying
 * it. Saving keeps the counters and targets too, so a movement goes on after loading where it
 * stopped.
 */
#include "state/game_picture.h"

#include <algorithm>
#include <cmath>

#include "data/xna_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

namespace {

constexpr double kFadeStep = 25;

// One frame of a byte moving toward its target with `frames` left, in 32-bit integer arithmetic.
uint8_t StepByte(uint8_t value, uint8_t target, int32_t frames) {
  // From 100 to 200 with 4 frames left the steps are 125, 150, 175 and 200; fractions are cut off.
  // frames must be at least 1, which update checks before calling.
  const auto sum = static_cast<int32_t>(uint32_t{value} * static_cast<uint32_t>(frames - 1) + target);
  return static_cast<uint8_t>(sum / frames);
}

}  // namespace

void Game_Picture::show(const std::string& name_, int32_t origin_, int32_t x_, int32_t y_, int32_t zoom_x_,
                        int32_t zoom_y_, int32_t opacity_, int32_t blend_type_) {
  this->name = name_;
  this->origin = origin_;
  this->x = target_x = x_;
  this->y = target_y = y_;
  this->zoom_x = target_zoom_x = static_cast<float>(zoom_x_);
  this->zoom_y = target_zoom_y = static_cast<float>(zoom_y_);
  this->opacity = target_opacity = opacity_;
  this->blend_type = blend_type_;
  duration = 0;
  tone = tone_target = platform::Color(0, 0, 0, 0);
  tone_duration = 0;
  angle = 0;
  rotate_speed = 0;
}

// The current place, zoom and opacity are left alone; update carries them over while duration is
// at least 1. A duration of 1 reaches the targets on the next update.
void Game_Picture::move(int32_t origin_, int32_t x_, int32_t y_, int32_t zoom_x_, int32_t zoom_y_, int32_t opacity_,
                        int32_t blend_type_, int32_t duration_) {
  this->origin = origin_;
  this->blend_type = blend_type_;
  target_x = x_;
  target_y = y_;
  target_zoom_x = static_cast<float>(zoom_x_);
  target_zoom_y = static_cast<float>(zoom_y_);
  target_opacity = opacity_;
  this->duration = duration_;
}

void Game_Picture::start_tone_change(platform::Color tone_, int32_t duration_) {
  tone_target = tone_;
  tone_duration = duration_;
}

void Game_Picture::update() {
  // While the name is empty the counters and fade flags stand still, so a fade flag set earlier
  // takes effect once a picture is shown.
  if (name.empty()) return;
  if (fade_in) {
    // The exact comparison works because the step is capped at 255. From 0 the opacity is 250
    // after ten updates and 255 after the eleventh, and the twelfth drops the flag. If both flags
    // are set, fading in goes first.
    if (opacity == 255)
      fade_in = false;
    else
      opacity = std::min(255.0, opacity + kFadeStep);
  } else if (fade_out) {
    // Zero is noticed one update after it is reached, so the picture spends a frame at opacity 0
    // before its name is cleared.
    if (opacity == 0) {
      fade_out = false;
      name.clear();
      return;
    }
    opacity = std::max(0.0, opacity - kFadeStep);
  }
  // This runs after the fade and also sets opacity, so on the last frame of a movement
  // target_opacity wins over the fade. From 0 to 100 in 4 frames x takes the values 25, 50, 75 and
  // 100.
  if (duration >= 1) {
    const int32_t d = duration;
    x = (x * (d - 1) + target_x) / d;
    y = (y * (d - 1) + target_y) / d;
    zoom_x = (zoom_x * static_cast<float>(d - 1) + target_zoom_x) / static_cast<float>(d);
    zoom_y = (zoom_y * static_cast<float>(d - 1) + target_zoom_y) / static_cast<float>(d);
    opacity = (opacity * (d - 1) + target_opacity) / d;
    duration = d - 1;
  }
  if (tone_duration >= 1) {
    const int32_t d = tone_duration;
    tone = platform::Color(StepByte(tone.R, tone_target.R, d), StepByte(tone.G, tone_target.G, d),
                           StepByte(tone.B, tone_target.B, d), StepByte(tone.A, tone_target.A, d));
    tone_duration = d - 1;
  }
  if (rotate_speed != 0) {
    // A speed of 3 adds 1.5 degrees: 359.5 becomes 361 and is wrapped to 1 below. A speed of -3
    // takes 1 to -0.5, which comes back as 359.5.
    angle += rotate_speed * 0.5;
    // Far below zero, one step gives what adding 360 again and again would (every sum is exact),
    // without looping for ages on a damaged save's angle.
    if (angle < -360) angle = std::fmod(angle, 360.0) + 360;
    while (angle < 0) angle += 360;
    angle = std::fmod(angle, 360.0);
  }
}

// binary_read relies on this exact order and on these widths: the zooms are single precision, the
// place, opacity and angle double.
void Game_Picture::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(number);
  writer.WriteString(name);
  writer.WriteInt32(origin);
  writer.WriteDouble(x);
  writer.WriteDouble(y);
  writer.WriteSingle(zoom_x);
  writer.WriteSingle(zoom_y);
  writer.WriteDouble(opacity);
  writer.WriteInt32(blend_type);
  XnaExtensions::WriteColor(writer, tone);
  writer.WriteDouble(angle);
  writer.WriteInt32(duration);
  writer.WriteDouble(target_x);
  writer.WriteDouble(target_y);
  writer.WriteSingle(target_zoom_x);
  writer.WriteSingle(target_zoom_y);
  writer.WriteDouble(target_opacity);
  XnaExtensions::WriteColor(writer, tone_target);
  writer.WriteInt32(tone_duration);
  writer.WriteInt32(rotate_speed);
  writer.WriteBoolean(fade_in);
  writer.WriteBoolean(fade_out);
}

void Game_Picture::binary_read(Common::BinaryReader& reader) {
  number = reader.ReadInt32();
  name = reader.ReadString();
  origin = reader.ReadInt32();
  x = reader.ReadDouble();
  y = reader.ReadDouble();
  zoom_x = reader.ReadSingle();
  zoom_y = reader.ReadSingle();
  opacity = reader.ReadDouble();
  blend_type = reader.ReadInt32();
  tone = XnaExtensions::ReadColor(reader);
  angle = reader.ReadDouble();
  duration = reader.ReadInt32();
  target_x = reader.ReadDouble();
  target_y = reader.ReadDouble();
  target_zoom_x = reader.ReadSingle();
  target_zoom_y = reader.ReadSingle();
  target_opacity = reader.ReadDouble();
  tone_target = XnaExtensions::ReadColor(reader);
  tone_duration = reader.ReadInt32();
  rotate_speed = reader.ReadInt32();
  fade_in = reader.ReadBoolean();
  fade_out = reader.ReadBoolean();
}
