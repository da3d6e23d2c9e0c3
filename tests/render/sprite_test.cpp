// The sprite model: angle and size properties, the colour drawn, layer depths, the bush band,
// additive sprites and the draw variants, probed in the drawn pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "render/sprite.h"
#include "sprite_fixture.h"

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

TEST(SpriteProperties, AngleIsStoredInSinglePrecisionRadiansAndReadBackTruncated) {
  struct Case {
    int32_t set;
    int32_t read;
  };
  for (const Case c : {Case{90, 90}, Case{10, 9}, Case{1, 0}, Case{180, 180}, Case{360, 360}, Case{-10, -9}}) {
    Sprite sprite;
    sprite.set_angle(c.set);
    EXPECT_EQ(sprite.get_angle(), c.read) << "set " << c.set;
  }
  Sprite sprite;
  sprite.set_angle(90);
  EXPECT_EQ(sprite.angle, 1.5707964f);
}

TEST(SpriteProperties, ZoomMirrorAndSizes) {
  Sprite sprite;
  sprite.src_rect = Rectangle(0, 0, 32, 32);
  sprite.set_zoom_x(200);
  sprite.set_zoom_y(50);
  EXPECT_EQ(sprite.scale, Vector2(2.0f, 0.5f));
  EXPECT_EQ(sprite.get_zoom_x(), 200);
  // Zoom is not applied to the size.
  EXPECT_EQ(sprite.get_width(), 32);
  EXPECT_EQ(sprite.get_height(), 32);
  sprite.set_mirror(true);
  EXPECT_EQ(sprite.get_spriteEffect(), platform::FlipHorizontally);
  sprite.set_mirror(false);
  EXPECT_EQ(sprite.get_spriteEffect(), 0);
  // Without a rectangle or a texture there is no size.
  Sprite empty;
  EXPECT_EQ(empty.get_width(), 0);
  EXPECT_EQ(empty.get_height(), 0);
}

TEST_F(SpriteTest, SizeFallsBackToTheTexture) {
  Sprite sprite;
  sprite.bitmap = Solid(20, 12, Color::White());
  EXPECT_EQ(sprite.get_width(), 20);
  EXPECT_EQ(sprite.get_height(), 12);
  sprite.src_rect = Rectangle(0, 0, 5, 0);
  EXPECT_EQ(sprite.get_width(), 5);
  EXPECT_EQ(sprite.get_height(), 12);
}

TEST_F(SpriteTest, ColourIsTintedByTheScreenAndPremultipliedByOpacity) {
  Sprite sprite;
  sprite.set_bitmapColor(Color(255, 128, 255, 255));
  Globals::screen_tint = Color(255, 255, 128, 255);
  sprite.set_opacity(255);
  EXPECT_TRUE(Near(sprite.get_bitmapColor(), Color(255, 128, 128, 255), 1));
  sprite.set_opacity(128);
  EXPECT_TRUE(Near(sprite.get_bitmapColor(), Color(128, 64, 64, 128), 1));
  sprite.set_opacity(0);
  EXPECT_EQ(sprite.get_bitmapColor(), Color::Transparent());
}

TEST_F(SpriteTest, HigherLevelsAndLowerRowsOfOneLevelDrawOnTop) {
  const Color red(255, 0, 0, 255), blue(0, 0, 255, 255), green(0, 255, 0, 255);
  Sprite lower, upper, level_up;
  for (Sprite* s : {&lower, &upper, &level_up}) s->src_rect = Rectangle(0, 0, 20, 20);
  // Same level: the one further down the screen covers the other.
  lower.bitmap = Solid(20, 20, red);
  lower.x = 10, lower.y = 30, lower.z = 100;
  upper.bitmap = Solid(20, 20, blue);
  upper.x = 20, upper.y = 20, upper.z = 100;
  // One level higher covers both, though it is higher up the screen.
  level_up.bitmap = Solid(20, 20, green);
  level_up.x = 25, level_up.y = 35, level_up.z = 101;
  Begin();
  level_up.Draw(0);
  lower.Draw(0);
  upper.Draw(0);
  End();
  EXPECT_EQ(Pixel(22, 32), red);
  EXPECT_EQ(Pixel(15, 25), Color::Transparent());
  EXPECT_EQ(Pixel(35, 25), blue);
  EXPECT_EQ(Pixel(27, 37), green);
}

TEST_F(SpriteTest, BushBandShowsOnlyTheDimCopyAndTheRectangleComesBack) {
  Sprite sprite;
  sprite.bitmap = Solid(32, 48, Color(200, 100, 40, 255));
  sprite.src_rect = Rectangle(0, 0, 32, 48);
  sprite.bush_depth = 8;
  sprite.z = 100;
  DrawAlone(sprite);
  EXPECT_EQ(sprite.src_rect.Height, 48);
  EXPECT_EQ(Pixel(16, 39), Color(200, 100, 40, 255));
  // The lowest 8 rows: half the colour at alpha 128.
  EXPECT_TRUE(Near(Pixel(16, 40), Color(100, 50, 20, 128)));
  EXPECT_TRUE(Near(Pixel(16, 47), Color(100, 50, 20, 128)));
  EXPECT_EQ(Pixel(16, 48), Color::Transparent());
}

TEST_F(SpriteTest, AdditiveSpritesWaitForTheAdditivePassAndAddUp) {
  Sprite base, glow;
  base.bitmap = Solid(16, 16, Color(100, 0, 0, 255));
  glow.bitmap = Solid(16, 16, Color(0, 80, 0, 255));
  glow.blend_type = 1;
  glow.z = 150;
  Begin();
  glow.Draw(0);
  glow.Draw(5);
  base.Draw(0);
  End();
  // Not drawn in place, but listed once per draw.
  EXPECT_EQ(Pixel(4, 4), Color(100, 0, 0, 255));
  ASSERT_EQ(Globals::additive_sprites.size(), 2u);
  Begin(platform::BlendState::Additive());
  Sprite::DrawAdditiveSprites(0);
  End();
  EXPECT_TRUE(Globals::additive_sprites.empty());
  // Added over what was drawn before, once per listing.
  EXPECT_EQ(Pixel(4, 4), Color(100, 160, 0, 255));
}

TEST_F(SpriteTest, WholeTextureOnlyThroughDraw) {
  Sprite sprite;
  sprite.bitmap = Solid(10, 10, Color::White());
  sprite.x = 5, sprite.y = 5;
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(10, 10), Color::White());
  // The variants always pass the (empty) rectangle: nothing shows.
  device().Clear(Color::Transparent());
  Begin();
  sprite.DrawInstant(Vector2(40, 40), 100, Color::White());
  sprite.DrawClone(Vector2(60, 40), 0, 255);
  sprite.DrawAt(Vector2(80, 40), 0, false, Color::White());
  End();
  for (int x : {40, 60, 80}) EXPECT_EQ(Pixel(x + 2, 42), Color::Transparent()) << x;
  // The alpha variant falls back to the whole texture.
  Begin();
  sprite.DrawAt(Vector2(100, 40), 0, uint8_t(255));
  End();
  EXPECT_EQ(Pixel(102, 42), Color::White());
}

TEST_F(SpriteTest, InstantDrawStandsOnTheTileAndHiddenSpritesStillDrawThroughVariants) {
  Sprite sprite;
  sprite.bitmap = Solid(32, 48, Color(0, 0, 255, 255));
  sprite.src_rect = Rectangle(0, 0, 32, 48);
  sprite.visible = false;
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(2, 2), Color::Transparent());
  Begin();
  // The origin moves to (0, 16): the cell's bottom meets the tile's bottom at (pos.y + 32).
  sprite.DrawInstant(Vector2(50, 50), 100, Color::White());
  End();
  EXPECT_EQ(Pixel(50, 34), Color(0, 0, 255, 255));
  EXPECT_EQ(Pixel(50, 33), Color::Transparent());
  EXPECT_EQ(Pixel(81, 81), Color(0, 0, 255, 255));
  EXPECT_EQ(Pixel(81, 82), Color::Transparent());
}

TEST_F(SpriteTest, RotationTurnsAboutTheMiddleOfTheHeight) {
  Sprite sprite;
  sprite.bitmap = Solid(20, 40, Color::White());
  sprite.src_rect = Rectangle(0, 0, 20, 40);
  sprite.origin = Vector2(10, 40);
  sprite.set_angle(180);
  sprite.createPos(100, 100, sprite.angle);
  // k = 40 - 20: the position moves by k (1 - cos) = 40 up, so the sprite keeps its place.
  EXPECT_NEAR(sprite.position.X, 100, 1e-3);
  EXPECT_NEAR(sprite.position.Y, 60, 1e-3);
  sprite.x = 100, sprite.y = 100;
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(100, 70), Color::White());
  EXPECT_EQ(Pixel(100, 95), Color::White());
  EXPECT_EQ(Pixel(100, 102), Color::Transparent());
}
