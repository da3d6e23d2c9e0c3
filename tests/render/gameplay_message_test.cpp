// Floating gameplay messages: lifetimes, where balloons and animated characters go over a
// message's life, balloons kept on screen, icon cells, and a balloon drawn with its tail.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "data/cache.h"
#include "platform/sprite_font.h"
#include "platform/texture.h"
#include "render/gameplay_message.h"
#include "sprite_fixture.h"

using platform::Point;
using platform::Vector2;

namespace {

// Every character 10 pixels wide, 20 high.
Vector2 Monospace(std::string_view text) { return {10.0f * float(text.size()), 20}; }

const Point kCentre(272, 208);
constexpr int32_t kSkinHeight = 48;

GameplayMessage Animated(std::string text, int32_t behaviour, float t, Vector2 at = {100, 200}) {
  GameplayMessage m(std::move(text), 1.0f, at, 0, behaviour);
  m.Update(t);
  return m;
}

GameplayMessage Balloon(int32_t behaviour, float t, Vector2 at = {100, 200}) {
  GameplayMessage m("Hello", 0, 1.0f, platform::Color(0, 0, 139), at);
  m.behaviour = behaviour;
  m.Update(t);
  return m;
}

}  // namespace

TEST(GameplayMessage, LivesUntilItsLifetimeHasPassed) {
  GameplayMessage m("Hi", 0, 0.8f, platform::Color(0, 0, 139), Vector2(10, 10));
  for (int i = 0; i < 8; ++i) m.Update(0.1f);
  EXPECT_TRUE(m.alive) << "elapsed " << m.elapsed << " is not above the lifetime";
  m.Update(0.1f);
  EXPECT_FALSE(m.alive);
  EXPECT_TRUE(m.get_isBalloon());
  EXPECT_FALSE(Animated("12", 2, 0).get_isBalloon());
}

TEST(GameplayMessage, AnimatedCharactersRiseAndFadeInOneAfterAnother) {
  const auto glyphs = Animated("123", 2, 0).layout_glyphs(Monospace, kCentre);
  ASSERT_EQ(glyphs.size(), 3u);
  // c = t + 0.05 for the first character, then 0.05 less for each: only the first shows at t = 0.
  EXPECT_EQ(glyphs[0].alpha, uint8_t(0.05f * 255));
  EXPECT_EQ(glyphs[1].alpha, 0);
  EXPECT_EQ(glyphs[2].alpha, 0);
  // The characters are shifted 16 code points down and laid out from x - half the width.
  EXPECT_EQ(glyphs[0].text, "!");
  EXPECT_FLOAT_EQ(glyphs[0].point.X, 100 - 15);
  EXPECT_FLOAT_EQ(glyphs[2].point.X, 100 + 20 - 15);
  EXPECT_FLOAT_EQ(glyphs[0].point.Y, 200 - 48 * std::sin(std::numbers::pi_v<float> * 0.05f / 2));

  // Each character arrives 0.05 of the life after the one before: a tenth past the end, all three
  // have risen 48 pixels at full opacity.
  for (const auto& g : Animated("123", 2, 1.1f).layout_glyphs(Monospace, kCentre)) {
    EXPECT_EQ(g.alpha, 255);
    EXPECT_NEAR(g.point.Y, 152, 0.05f);
  }
  // At (0, 0) the text is laid out at the centre.
  EXPECT_FLOAT_EQ(Animated("1", 5, 0, {0, 0}).layout_glyphs(Monospace, kCentre)[0].point.X, 272 - 5);
}

TEST(GameplayMessage, GrowingTextReachesFullOpacityThenFullSize) {
  const struct {
    float t;
    uint8_t alpha;
    float scale;
  } cases[] = {{0, 0, 0.5f}, {0.0625f, 127, 0.625f}, {0.125f, 255, 0.75f}, {0.25f, 255, 1}, {0.9f, 255, 1}};
  for (const auto& c : cases) {
    const auto glyphs = Animated("45", 0, c.t).layout_glyphs(Monospace, kCentre);
    EXPECT_EQ(glyphs[1].alpha, c.alpha) << c.t;
    EXPECT_FLOAT_EQ(glyphs[1].scale, c.scale) << c.t;
    // Characters spread as they grow: the second one is 1.3 s p apart from the text's middle.
    EXPECT_FLOAT_EQ(glyphs[1].point.X, 100 + std::trunc(1.3f * c.scale * 10) - 10) << c.t;
  }
}

TEST(GameplayMessage, BouncingTextDriftsLeftOrRight) {
  // Behaviour 3 ends at x + 8, behaviour 4 starts at x - 8 (character 1 at t = 0, no bounce yet).
  const auto left = Animated("789", 3, 0).layout_glyphs(Monospace, kCentre);
  EXPECT_FLOAT_EQ(left[1].point.X, 100 + 10 - 30 + 8);
  EXPECT_FLOAT_EQ(left[1].point.Y, 200);
  const auto right = Animated("789", 4, 0).layout_glyphs(Monospace, kCentre);
  EXPECT_FLOAT_EQ(right[1].point.X, 100 + 10 - 8);
  // Half-way the first character has drifted v (16 - 8 v) with v = 0.6 and bounces at
  // 32 |e^-3 sin(1.8 pi)|.
  const auto later = Animated("789", 4, 0.5f).layout_glyphs(Monospace, kCentre);
  EXPECT_NEAR(later[0].point.X, 100 - 8 + 0.6f * (16 - 4.8f), 1e-4);
  EXPECT_NEAR(later[0].point.Y, 200 - 32 * std::abs(std::exp(-3.0f) * std::sin(1.8f * std::numbers::pi_v<float>)), 1e-4);
}

TEST(GameplayMessage, BalloonsMoveAndFadeByBehaviour) {
  const struct {
    int32_t behaviour;
    float t;
    Vector2 at;
    Vector2 anchor;
    uint8_t alpha;
  } cases[] = {
      {1, 0.5f, {100, 200}, {106, 200 - 100 - 20}, 255},
      {1, 0.5f, {0, 0}, {272 + 6, 208 * 0.6f - 20}, 255},
      {3, 0, {100, 200}, {106, 180}, 255},
      {5, 0.3f, {100, 200}, {106, 200 - kSkinHeight - 20}, 255},
      {5, 0.3f, {0, 0}, {278, 188}, 255},
      {0, 0, {100, 200}, {106, 200 - kSkinHeight - 20}, 255},
      {2, 0.5f, {100, 200}, {106, 200 - kSkinHeight - 20}, uint8_t(std::sin(0.75f * std::numbers::pi_v<float>) * 255)},
  };
  for (const auto& c : cases) {
    const auto placed = Balloon(c.behaviour, c.t, c.at).balloon_placement(kCentre, kSkinHeight);
    EXPECT_NEAR(placed.anchor.X, c.anchor.X, 1e-3) << c.behaviour << " at " << c.t;
    EXPECT_NEAR(placed.anchor.Y, c.anchor.Y, 1e-3) << c.behaviour << " at " << c.t;
    EXPECT_EQ(placed.alpha, c.alpha) << c.behaviour << " at " << c.t;
  }
  // A fading balloon is transparent at the end of its life.
  EXPECT_LE(Balloon(0, 1.0f).balloon_placement(kCentre, kSkinHeight).alpha, 1);

  // Over a sprite the anchor follows the sprite and moves by its size.
  Sprite npc;
  npc.x = 300;
  npc.y = 250;
  npc.src_rect = {0, 0, 32, 64};
  GameplayMessage over("Hey", 0, 1.0f, platform::Color(0, 0, 139), &npc);
  const auto placed = over.balloon_placement(kCentre, kSkinHeight);
  EXPECT_FLOAT_EQ(placed.anchor.X, 300 + 12);
  EXPECT_FLOAT_EQ(placed.anchor.Y, 250 - kSkinHeight - 40);
  over.dispose();
  EXPECT_EQ(over.sprite, nullptr);
}

TEST(GameplayMessage, BalloonBoxesStayOnScreen) {
  EXPECT_EQ(GameplayMessage::balloon_box({540, 100}, {60, 20}, 544), Point(484, 90));
  EXPECT_EQ(GameplayMessage::balloon_box({10, 100}, {60, 20}, 544), Point(0, 90));
  EXPECT_EQ(GameplayMessage::balloon_box({200.7f, 100.9f}, {61, 21}, 544), Point(170, 90));
}

TEST(GameplayMessage, IconCells) {
  EXPECT_EQ(GameplayMessage::icon_rect(1030), platform::Rectangle(6 * 24 + 384, 0, 24, 24));
  EXPECT_EQ(GameplayMessage::icon_rect(17), platform::Rectangle(24, 24, 24, 24));
  EXPECT_EQ(GameplayMessage::icon_rect(1041), platform::Rectangle(24 + 384, 24, 24, 24));
}

// Drawn through the game's batch with the sample's balloon skin and a font of the sample.
class GameplayMessageDrawTest : public SpriteTest {};

TEST_F(GameplayMessageDrawTest, ABalloonNearTheRightEdgeKeepsItsTailAtTheAnchor) {
  auto font = RPG::Cache::Font("body");
  ASSERT_TRUE(font);
  GameplayMessage m("Hi there", 0, 1.0f, platform::Color(0, 0, 139), Vector2(10, 10));
  Globals::screen_width = kWidth;
  const Vector2 size = font->MeasureString(m.text);
  const Vector2 anchor(float(kWidth - 6), 60);
  Begin();
  m.drawBalloon(m.text, *font, anchor, 1, 255);
  End();
  const int box_top = int(anchor.Y - size.Y / 2);
  const int box_bottom = box_top + int(size.Y);
  // The box is pushed left to end at the screen edge; the tail hangs below at the anchor.
  EXPECT_GT(Pixel(kWidth - 2, box_top + 2).A, 200) << "the box reaches the screen edge";
  EXPECT_GT(Pixel(int(anchor.X), box_bottom + 10).A, 200) << "the tail under the anchor";
  EXPECT_EQ(Pixel(int(anchor.X) - 12, box_bottom + 20).A, 0) << "nothing beside the tail";
}
