// Moving sprites on their owner's clock (free and attached, whole-degree rotation) and the star
// trails behind them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "app/globals.h"
#include "render/moving_sprite.h"
#include "render/star_trail_generator.h"
#include "sprite_fixture.h"
#include "util/random.h"

namespace {

int32_t Degrees(const Sprite& s) { return Moving_Sprite::WholeDegrees(s.angle); }

class MovingSpriteTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Globals::presentation_random = std::make_unique<Random>(3);
  }
  void TearDown() override {
    Globals::presentation_random.reset();
    SpriteTest::TearDown();
  }
};

// A source flying right at 10 pixels per time unit with a trail, updated every 0.1 units.
struct Flight {
  explicit Flight(platform::Vector3 velocity = {10, 0, 0}) : source("sword", {100, 100, 50}, 0, 0) {
    source.velocity = velocity;
    source.trail = std::make_unique<StarTrailGenerator>(&source, 0, 17);
  }
  void Step() {
    time += 0.1f;
    source.update(time);
  }
  StarTrailGenerator& trail() { return *source.trail; }

  Moving_Sprite source;
  float time = 0;
};

}  // namespace

TEST_F(MovingSpriteTest, AFreeSpriteCarriesFractionsOfAPixel) {
  Moving_Sprite s("blade", {10.7f, 20, 5}, 45.9f, 0);
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(Degrees(s), 45);
  s.velocity = {3, 0, 0};
  s.update(0.5f);
  EXPECT_EQ(s.x, 11);  // 1.5: one pixel, a half carried
  s.update(1.0f);
  EXPECT_EQ(s.x, 13);  // 1.5 + 0.5
  EXPECT_FLOAT_EQ(s.remainder.X, 0);

  // Backwards the fractions keep their sign.
  s.velocity = {-3, 0, 0};
  s.update(1.5f);
  EXPECT_EQ(s.x, 12);
  EXPECT_FLOAT_EQ(s.remainder.X, -0.5f);

  // A halted sprite keeps its place but its clock moves on.
  s.halted = true;
  s.update(3.0f);
  EXPECT_EQ(s.x, 12);
  s.halted = false;
  s.update(3.5f);
  EXPECT_EQ(s.x, 10);
}

TEST_F(MovingSpriteTest, RotationAdvancesInWholeDegreesPerUpdate) {
  Moving_Sprite slow("slow", {0, 0, 0}, 0, 0);
  slow.rotation_speed = 90;
  for (int i = 1; i <= 100; ++i) slow.update(0.01f * float(i));
  EXPECT_EQ(Degrees(slow), 0) << "0.9 degrees an update never adds up";

  // Every whole degree survives its trip through single-precision radians: a sprite that does not
  // turn keeps its angle.
  for (int32_t degrees = -360; degrees <= 360; degrees += 7) {
    Moving_Sprite still("still", {0, 0, 0}, float(degrees), 0);
    for (int i = 1; i <= 5; ++i) still.update(float(i));
    EXPECT_EQ(Degrees(still), degrees);
  }

  Moving_Sprite fast("fast", {0, 0, 0}, 10, 0);
  fast.rotation_speed = 90;
  fast.update(0.5f);
  EXPECT_EQ(Degrees(fast), 55);
  fast.rotation_speed = -90;
  fast.update(1.5f);
  EXPECT_EQ(Degrees(fast), -35);
}

TEST_F(MovingSpriteTest, AnAttachedSpriteFollowsItsParent) {
  Sprite hand;
  hand.x = 200;
  hand.y = 150;
  hand.z = 10;
  hand.set_angle(30);
  Moving_Sprite blade("blade", {5, -8, 2}, 15, 0);
  blade.set_parent(&hand);
  EXPECT_EQ(blade.x, 5) << "free: a parent alone does not move it";
  blade.set_posType(Moving_Sprite::Attached);
  EXPECT_EQ(blade.x, 205);
  EXPECT_EQ(blade.y, 142);
  EXPECT_EQ(blade.z, 12);
  EXPECT_EQ(Degrees(blade), 45);

  // Setting the parent again restores the relative place first: no second offset.
  blade.set_parent(&hand);
  EXPECT_EQ(blade.x, 205);
  EXPECT_EQ(Degrees(blade), 45);

  // The parent moves 10 pixels right: so does the blade at its next update, with no velocity.
  hand.x += 10;
  blade.update(0.1f);
  EXPECT_EQ(blade.x, 215);
  EXPECT_EQ(blade.y, 142);

  // Its own velocity moves the relative place.
  blade.velocity = {0, 20, 0};
  blade.update(0.6f);
  EXPECT_EQ(blade.y, 152);
  EXPECT_EQ(blade.stored_y, 2);
}

TEST_F(MovingSpriteTest, AnUnknownPositionTypeFreezesSpriteAndTrail) {
  Flight flight;
  flight.Step();
  flight.source.set_posType(2);
  const int32_t x = flight.source.x;
  const size_t stars = flight.trail().stars.size();
  for (int i = 0; i < 5; ++i) flight.Step();
  EXPECT_EQ(flight.source.x, x);
  EXPECT_EQ(flight.trail().stars.size(), stars);
}

TEST_F(MovingSpriteTest, AStarLivesSixteenUpdatesFadingFrom240To15) {
  Flight flight;
  while (flight.trail().stars.empty()) flight.Step();
  // Follow the first star until it is gone.
  const Moving_Sprite* first = flight.trail().stars.front().get();
  const auto alive = [&flight, first] {
    for (const auto& star : flight.trail().stars)
      if (star.get() == first) return true;
    return false;
  };
  std::vector<int> opacities;
  while (alive()) {
    opacities.push_back(first->get_opacity());
    flight.Step();
  }
  std::vector<int> expected;
  for (int o = 240; o >= 15; o -= 15) expected.push_back(o);
  EXPECT_EQ(opacities, expected);
  ASSERT_FALSE(flight.trail().stars.empty());
  const Moving_Sprite& star = *flight.trail().stars.front();
  EXPECT_EQ(star.src_rect, platform::Rectangle(24, 24, 24, 24));
  EXPECT_FLOAT_EQ(star.get_zoom_x(), 75);
  EXPECT_FLOAT_EQ(star.origin.X, 12);
  EXPECT_EQ(StarTrailGenerator(nullptr, 0).star_rect(), platform::Rectangle(336, 408, 24, 24));
}

TEST_F(MovingSpriteTest, StarsBreakAwayBehindTheSource) {
  for (int32_t seed = 1; seed <= 20; ++seed) {
    Globals::presentation_random = std::make_unique<Random>(seed);
    Flight flight;
    while (flight.trail().stars.empty()) flight.Step();
    const Moving_Sprite& star = *flight.trail().stars.back();
    // Started 20 to 29 pixels behind, turned by at most 30 degrees, then moved once.
    const float dx = float(star.x) - float(flight.source.x), dy = float(star.y - flight.source.y);
    EXPECT_LE(dx, -10 - 10 * std::cos(30 * std::numbers::pi_v<float> / 180) + 1) << seed;
    EXPECT_GE(dx, -31) << seed;
    EXPECT_LE(std::abs(dy), 15) << seed;
    // Half the source's speed, backwards within 45 degrees, and a whole number of quarter turns.
    EXPECT_NEAR(std::hypot(star.velocity.X, star.velocity.Y), 5, 1e-4) << seed;
    EXPECT_LE(star.velocity.X, -5 * std::cos(45 * std::numbers::pi_v<float> / 180) + 1e-4) << seed;
    EXPECT_EQ(std::fmod(star.rotation_speed, 90.0f), 0) << seed;
    EXPECT_GE(star.rotation_speed, -450) << seed;
    EXPECT_LE(star.rotation_speed, 360) << seed;
  }
}

TEST_F(MovingSpriteTest, ATrailIsTheSameForTheSameSeed) {
  const auto fly = [](int32_t seed) {
    Globals::presentation_random = std::make_unique<Random>(seed);
    Flight flight({7, -4, 1});
    std::vector<std::array<float, 6>> stars;
    for (int i = 0; i < 30; ++i) {
      flight.Step();
      for (const auto& s : flight.trail().stars)
        stars.push_back({float(s->x), float(s->y), float(s->z), s->velocity.X, s->velocity.Y, s->rotation_speed});
    }
    return stars;
  };
  EXPECT_EQ(fly(9), fly(9));
  EXPECT_NE(fly(9), fly(10));
}

TEST_F(MovingSpriteTest, ATrailBehindAStillSourceStaysFinite) {
  Flight flight({0, 0, 0});
  for (int i = 0; i < 20; ++i) flight.Step();
  ASSERT_FALSE(flight.trail().stars.empty());
  for (const auto& star : flight.trail().stars) {
    EXPECT_TRUE(std::isfinite(star->velocity.X) && std::isfinite(star->velocity.Y) && std::isfinite(star->velocity.Z));
    EXPECT_TRUE(std::isfinite(star->remainder.X) && std::isfinite(star->remainder.Y));
    // With no direction of flight the stars start on the source and stay there, spinning.
    EXPECT_EQ(star->x, flight.source.x);
    EXPECT_EQ(star->y, flight.source.y);
  }
  // Drawing and disposing the source takes its stars with it.
  Begin();
  flight.source.Draw(0);
  End();
  flight.source.dispose();
  EXPECT_TRUE(flight.trail().stars.empty());
}
