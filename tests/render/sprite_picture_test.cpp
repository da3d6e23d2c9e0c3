// Picture, minimap and parallax sprites: placement, origin, zoom, rotation and tone of pictures;
// the minimap's window, markers and slide; the parallax grid repeated over the map.
#include <gtest/gtest.h>

#include <memory>

#include "data/rpg_map.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "render/sprite_minimap.h"
#include "render/sprite_picture.h"
#include "render/sprite_wrapped.h"
#include "sprite_fixture.h"
#include "state/game_picture.h"
#include "state/game_switches.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;

namespace {

constexpr Color kRed{220, 40, 40, 255}, kGreen{40, 200, 60, 255}, kBlue{40, 80, 220, 255}, kYellow{240, 220, 40, 255};

}  // namespace

class PictureSpriteTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_map = std::make_shared<Game_Map>();
  }
  void TearDown() override {
    Globals::game_player.reset();
    Globals::game_map.reset();
    Globals::game_switches.reset();
    SpriteTest::TearDown();
  }
};

TEST_F(PictureSpriteTest, PictureOriginZoomRotationAndTone) {
  Game_Picture picture(5);
  picture.show("compass", 1, 96, 80, 100, 100, 255, 0);
  picture.tone = Color(10, 20, 30, 40);
  Sprite_Picture sprite(Rectangle(0, 0, 544, 416), &picture);
  EXPECT_TRUE(sprite.visible);
  EXPECT_EQ(sprite.origin, platform::Vector2(50, 30));
  EXPECT_EQ(sprite.z, 176);
  EXPECT_EQ(sprite.picture_tone, Color(10, 20, 30, 40));
  // Centred on its place, each quadrant where the picture has it.
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(96 - 25, 80 - 15), kRed);
  EXPECT_EQ(Pixel(96 + 25, 80 - 15), kGreen);
  EXPECT_EQ(Pixel(96 - 25, 80 + 15), kBlue);
  EXPECT_EQ(Pixel(96 + 25, 80 + 15), kYellow);
  EXPECT_EQ(Pixel(96 - 52, 80), Color::Transparent());
  // Half size.
  picture.zoom_x = picture.zoom_y = 50;
  sprite.update();
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(96 - 20, 80 - 10), kRed);
  EXPECT_EQ(Pixel(96 - 30, 80), Color::Transparent());
  // A quarter turn clockwise: the top-left quadrant goes to the top right.
  picture.zoom_x = picture.zoom_y = 100;
  picture.angle = 90.7;
  sprite.update();
  EXPECT_EQ(sprite.get_angle(), 90);
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(96 + 10, 80 - 20), kRed);
  EXPECT_EQ(Pixel(96 + 10, 80 + 20), kGreen);
  EXPECT_EQ(Pixel(96 - 10, 80 - 20), kBlue);
  EXPECT_EQ(Pixel(96 - 10, 80 + 20), kYellow);
  // The top-left corner is the origin of a picture with origin 0.
  picture.angle = 0;
  picture.origin = 0;
  sprite.update();
  DrawAlone(sprite);
  EXPECT_EQ(Pixel(96 + 1, 80 + 1), kRed);
  EXPECT_EQ(Pixel(96 - 1, 80 - 1), Color::Transparent());
}

TEST_F(PictureSpriteTest, PicturePlacementSwitchesOpacityAndName) {
  Game_Picture picture(5);
  picture.show("compass", 0, 10, 20, 100, 100, 255, 1);
  Sprite_Picture sprite(Rectangle(), &picture);
  EXPECT_EQ(Point(sprite.x, sprite.y), Point(10, 20));
  EXPECT_EQ(sprite.blend_type, 1);
  // Switch 17: from the screen centre.
  Globals::game_switches->set_Item(17, true);
  sprite.update();
  EXPECT_EQ(Point(sprite.x, sprite.y), Point(10 + 272, 20 + 208));
  // Switch 61 + 5: fixed to the map, following its scroll.
  Globals::game_switches->set_Item(66, true);
  Globals::game_map->display_x = 3 * 256;
  Globals::game_map->display_y = 2 * 256 + 8;
  Globals::game_map->camera_bounds = Rectangle(4, 1, 10, 10);
  sprite.update();
  EXPECT_EQ(Point(sprite.x, sprite.y), Point(4 * 32 - 96, 32 - 65));
  picture.opacity = 128.9;
  sprite.update();
  EXPECT_EQ(sprite.get_opacity(), 128);
  // An erased picture hides the sprite; a missing file keeps the placeholder picture.
  picture.erase();
  sprite.update();
  EXPECT_FALSE(sprite.visible);
  picture.show("no_such_picture", 0, 0, 0, 100, 100, 255, 0);
  sprite.update();
  EXPECT_TRUE(sprite.visible);
  EXPECT_TRUE(sprite.bitmap);
}

TEST_F(PictureSpriteTest, MinimapWindowMarkersAndSlide) {
  Globals::game_player = std::make_shared<Game_Player>();
  Globals::game_map->map_id = Sprite_Minimap::kMapId;
  Sprite_Minimap minimap;
  ASSERT_TRUE(minimap.map_bitmap);
  ASSERT_EQ(Point(minimap.map_bitmap->Width(), minimap.map_bitmap->Height()), Point(512, 384));
  EXPECT_EQ(minimap.window_corner(10, 10), Point(0, 0));
  EXPECT_EQ(minimap.window_corner(200, 150), Point(256, 192));
  EXPECT_EQ(minimap.window_corner(100, 60), Point(72, 24));
  // Hidden at first; ten frames to slide fully in.
  DrawAlone(minimap);
  EXPECT_EQ(SpritesDrawn(), 0);
  minimap.shown = true;
  for (int i = 0; i < 9; ++i) minimap.update();
  EXPECT_LT(minimap.alpha, 1.0f);
  minimap.update();
  EXPECT_EQ(minimap.alpha, 1.0f);

  Globals::game_player->moveto(10, 10);
  minimap.add_pin(30, 15);
  minimap.add_pin(200, 10);  // right of the window
  DrawAlone(minimap);
  const auto& map = *minimap.map_bitmap;
  EXPECT_TRUE(Shows(map, Rectangle(80, 40, 100, 100), Point(80, 40)));
  EXPECT_EQ(Pixel(20, 20), Color(255, 0, 0, 255));
  EXPECT_EQ(Pixel(60, 30), Color(192, 192, 192, 255));
  EXPECT_EQ(SpritesDrawn(), 3);

  // Half way: the window hangs half its height above the screen.
  minimap.shown = false;
  for (int i = 0; i < 5; ++i) minimap.update();
  const int top = int((minimap.alpha - 1) * 192);
  EXPECT_NEAR(top, -96, 1);
  DrawAlone(minimap);
  EXPECT_TRUE(Shows(map, Rectangle(40, -top, 100, 50), Point(40, 0)));
  // Only on its map, and never in battle.
  Globals::game_temp->set_in_battle(true);
  const long long before = SpritesDrawn();
  DrawAlone(minimap);
  EXPECT_EQ(SpritesDrawn(), before);
  minimap.dispose();
  EXPECT_TRUE(minimap.markers.empty());
  EXPECT_FALSE(minimap.map_bitmap);
}

TEST_F(PictureSpriteTest, ParallaxRepeatsFromItsWrappedOrigin) {
  // Every texel its own colour.
  constexpr int kSide = 100;
  auto texture = std::make_shared<platform::Texture2D>(device(), kSide, kSide);
  std::vector<Color> texels;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) texels.emplace_back(uint8_t(x * 2), uint8_t(y * 2), 128, 255);
  texture->SetData(texels.data(), texels.size());
  Globals::screen_width = kWidth;
  Globals::screen_height = kHeight;
  Sprite_Wrapped parallax(Rectangle(0, 0, kWidth, kHeight));
  parallax.bitmap = texture;
  parallax.origin = platform::Vector2(250, -30);
  DrawAlone(parallax);
  const auto drawn = target_->GetData();
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (drawn[size_t(y * kWidth + x)] != texels[size_t((y + 70) % kSide * kSide + (x + 50) % kSide)]) ++wrong;
  EXPECT_EQ(wrong, 0);
  // With a shake offset the copies move right; the first columns stay empty.
  device().Clear(Color::Transparent());
  Begin();
  parallax.Draw(5);
  End();
  EXPECT_EQ(Pixel(4, 10), Color::Transparent());
  EXPECT_EQ(Pixel(5, 10), texels[size_t(80 * kSide + 45)]);
  EXPECT_EQ(Pixel(60, 10), texels[size_t(80 * kSide + 5)]);
}

TEST_F(PictureSpriteTest, ParallaxCoversTheSmallerOfScreenAndMap) {
  EXPECT_EQ(Sprite_Wrapped::covered_area(), Point(544, 416));
  Globals::game_map->map_record = std::make_shared<RPG::Map>(10, 8);
  EXPECT_EQ(Sprite_Wrapped::covered_area(), Point(320, 256));
  Globals::game_temp->set_in_battle(true);
  EXPECT_EQ(Sprite_Wrapped::covered_area(), Point(544, 416));
}
