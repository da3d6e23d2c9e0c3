#include "render/star_trail_generator.h"

#include <cmath>
#include <numbers>

#include "app/globals.h"
#include "data/cache.h"
#include "render/moving_sprite.h"
#include "ui/window_base.h"
#include "util/random.h"

namespace {

// (x, y) turned about the screen's z axis by whole degrees; positive turns +x toward +y.
platform::Vector2 Turn(float x, float y, int32_t degrees) {
  const double radians = double(Moving_Sprite::Radians(degrees));
  const float c = float(std::cos(radians));
  const float s = float(std::sin(radians));
  return {x * c - y * s, x * s + y * c};
}

// The direction of flight, or zero while the source stands still (a zero vector has no
// direction, and normalising it would give stars with no position at all).
platform::Vector3 Direction(const platform::Vector3& v) {
  const float length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
  if (length == 0 || !std::isfinite(length)) return {};
  return {v.X / length, v.Y / length, v.Z / length};
}

}  // namespace

StarTrailGenerator::StarTrailGenerator(Moving_Sprite* source_, float, int32_t icon_index_)
    : source(source_), icon_index(icon_index_) {}

StarTrailGenerator::~StarTrailGenerator() = default;

platform::Rectangle StarTrailGenerator::star_rect() const {
  const int32_t side = Window_Base::kIconSide;
  const int32_t columns = Window_Base::kIconColumns;
  return {(icon_index % columns) * side, (icon_index / columns) * side, side, side};
}

void StarTrailGenerator::update(float t) {
  for (int32_t k = 0; k < Globals::presentation_random->Next(3); ++k) emit(t);
  std::erase_if(stars, [](const auto& star) { return star->get_opacity() < kMinOpacity; });
  for (const auto& star : stars) {
    star->set_opacity(uint8_t(star->get_opacity() - kFadeStep));
    star->update(t);
  }
}

void StarTrailGenerator::emit(float t) {
  Random& random = *Globals::presentation_random;
  const int32_t r1 = random.Next(10);
  const int32_t r2 = random.Next(60);
  const int32_t r3 = random.Next(90);
  const int32_t r4 = random.Next(10);
  const platform::Vector3 u = Direction(source->velocity);
  // 10 pixels behind the source, then 10 to 19 more, turned by up to 30 degrees either way.
  const float back = -10.0f - float(r1);
  const platform::Vector2 w = Turn(u.X * back, u.Y * back, r2 - 30);
  const platform::Vector3 start(float(source->x) - 10 * u.X + w.X, float(source->y) - 10 * u.Y + w.Y,
                                float(source->z) - 10 * u.Z + u.Z * back);
  auto star = std::make_unique<Moving_Sprite>(kStarLabel, start, 0.0f, t);
  star->bitmap = RPG::Cache::System(Window_Base::kIconSheetName);
  star->src_rect = star_rect();
  const platform::Vector2 drift = Turn(source->velocity.X * 0.5f, source->velocity.Y * 0.5f, r3 - 45);
  star->velocity = {-drift.X, -drift.Y, -(source->velocity.Z * 0.5f)};
  star->rotation_speed = float(r4 * 90 - 450);
  star->origin = {float(star->src_rect.Width / 2), float(star->src_rect.Height / 2)};
  star->set_zoom_x(75);
  star->set_zoom_y(75);
  stars.push_back(std::move(star));
}

void StarTrailGenerator::draw() {
  for (const auto& star : stars) star->Draw(0);
}

void StarTrailGenerator::dispose() {
  for (const auto& star : stars) star->dispose();
  stars.clear();
}
