/*
 * Checks how Globals::Initialize turns a back buffer size into a virtual screen of 32-pixel tiles,
 * with its scale, its place on the back buffer, the bars around it and the matrices for touches,
 * menu and map. Layout gives each case a fresh hub on the fixture's graphics device. The 544 x 416
 * menu area, 17 x 13 tiles, is centred on wider screens, and so is a map smaller than the screen.
 * The last tests cover drawing without a render target, overscan, a rebuild for a new size and
 * what a reset leaves behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/globals.h"
#include "app/hub_services.h"
#include "app/virtual_screen.h"
#include "data/preferences.h"
#include "data/rpg_map.h"
#include "map/game_battle.h"
#include "map/game_map.h"
#include "platform/graphics_fixture.h"
#include "platform/texture.h"
#include "state/game_temp.h"
#include "util/random.h"

using platform::Matrix;
using platform::Rectangle;
using platform::Vector2;

namespace {

class ScreenGeometryTest : public GraphicsTest {
 protected:
  void SetUp() override { Layout(64, 64); }
  void TearDown() override {
    Globals::Reset();
    // Each layout sets the options' base input scale from the screen size.
    RPG::Preferences::Reset();
    // Resetting the hub does not touch the size of the device, so the size is put back by hand.
    device().ResizeBackBuffer(64, 64);
  }

  // The virtual screen laid out afresh for a back buffer of that size.
  static void Layout(int width, int height) {
    // The order matters: Reset drops the device pointer, so it is set again afterwards, and the
    // back buffer gets its size before Initialize derives the layout from it.
    Globals::Reset();
    Globals::graphics_device = &device();
    device().ResizeBackBuffer(width, height);
    Globals::Initialize(false);
  }
};

// One back buffer size and the layout it must give; columns and rows are tiles, while present and
// bars are in back buffer pixels.
struct Expected {
  int back_width, back_height;
  int columns, rows;
  float scale;
  Rectangle present;
  std::vector<Rectangle> bars;
};

// The scale is the smaller of the two ratios. For 1136 x 640, 13 rows leave room for 13 * 1136 /
// 640 = 23 columns, so the screen is 736 x 416; 640 / 416 = 1.5385 is below 1136 / 736, the
// picture is 1132 wide and a bar of 2 stays on each side. The columns stay between 17 and 25: 2000
// x 400 would have room for 65 and gets 25, while 600 x 1000 would have room for 7 and gets 17,
// with bars above and below.
const Expected kCases[] = {
    {1136, 640, 23, 13, 1.5385f, {2, 0, 1132, 640}, {{0, 0, 2, 640}, {1134, 0, 2, 640}}},
    {1024, 768, 17, 13, 1.8462f, {10, 0, 1004, 768}, {{0, 0, 10, 768}, {1014, 0, 10, 768}}},
    {960, 640, 19, 13, 1.5385f, {12, 0, 935, 640}, {{0, 0, 12, 640}, {948, 0, 12, 640}}},
    {480, 320, 19, 13, 0.7692f, {6, 0, 467, 320}, {{0, 0, 6, 320}, {474, 0, 6, 320}}},
    {1088, 832, 17, 13, 2.0f, {0, 0, 1088, 832}, {}},
    {2000, 400, 25, 13, 0.9615f, {615, 0, 769, 400}, {{0, 0, 615, 400}, {1385, 0, 615, 400}}},
    {600, 1000, 17, 13, 1.1029f, {0, 271, 600, 458}, {{0, 0, 600, 271}, {0, 729, 600, 271}}},
};

TEST_F(ScreenGeometryTest, BackBufferSizesGiveTheirTilesScaleAndBars) {
  for (const Expected& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.back_width << " x " << c.back_height);
    Layout(c.back_width, c.back_height);
    EXPECT_EQ(Globals::screen_width, c.columns * 32);
    EXPECT_EQ(Globals::screen_height, c.rows * 32);
    EXPECT_EQ(Globals::screen_size, platform::Point(c.columns * 32, c.rows * 32));
    EXPECT_NEAR(Globals::present_matrix.M[0], c.scale, 0.0001f);
    EXPECT_EQ(Globals::present_rect, c.present);
    EXPECT_EQ(Globals::letterbox, c.bars);
    ASSERT_TRUE(Globals::render_target);
    EXPECT_EQ(Globals::render_target->Width(), Globals::screen_width);
    EXPECT_EQ(Globals::render_target->Height(), Globals::screen_height);
    EXPECT_TRUE(Globals::initialized);
  }
}

TEST_F(ScreenGeometryTest, TouchesMapIntoTheMenuAreaOnEveryScreen) {
  for (const Expected& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.back_width << " x " << c.back_height);
    Layout(c.back_width, c.back_height);
    // The menu area's corners on the back buffer come back as (0, 0) and (544, 416).
    const float s = Globals::present_matrix.M[0];
    // Half the spare virtual width, scaled, is added to the origin of the presented picture. For
    // 1136 x 640 that is 2 + (736 - 544) / 2 * 1.5385, about 149.7. The origin is the rounded one,
    // so the input matrix has to start from the same whole pixel to stay within 0.01.
    const Vector2 corner(float(c.present.X) + float((Globals::screen_width - 544) / 2) * s,
                         float(c.present.Y) + float((Globals::screen_height - 416) / 2) * s);
    const Vector2 top_left = platform::Transform(corner, Globals::input_matrix);
    const Vector2 bottom_right = platform::Transform(corner + Vector2(544 * s, 416 * s), Globals::input_matrix);
    EXPECT_NEAR(top_left.X, 0, 0.01f);
    EXPECT_NEAR(top_left.Y, 0, 0.01f);
    EXPECT_NEAR(bottom_right.X, 544, 0.05f);
    EXPECT_NEAR(bottom_right.Y, 416, 0.05f);
  }
}

TEST_F(ScreenGeometryTest, ContextsCentreTheMenuAreaAndTheMapView) {
  Layout(1136, 640);
  // The screen is 736 wide and the menu area 544, so (736 - 544) / 2 = 96 pixels are left of it;
  // both are 416 high, so nothing is added vertically.
  EXPECT_EQ(Globals::context0_matrix, Matrix::CreateTranslation(96, 0, 0));
  // Before any map the map view is the screen, cut to the back buffer.
  EXPECT_EQ(Globals::context1_matrix, Matrix::Identity());
  EXPECT_EQ(Globals::context_matrix(static_cast<DrawContext>(5)), Matrix::Identity());
  EXPECT_EQ(Globals::context_matrix(DrawContext::Screen), Matrix::Identity());
}

TEST_F(ScreenGeometryTest, AMapNarrowerOrLowerThanTheScreenIsCentred) {
  struct Case {
    int back_width, back_height;
    int map_width, map_height;  // tiles; 0 for a map record without the dimension
    platform::Point size;
    int offset_x, offset_y;
  };
  // On each axis the visible size is the smaller of map and screen, and the offset is half of what
  // is left. A map of 10 x 5 tiles is 320 x 160, which on 736 x 416 sits at (736 - 320) / 2 = 208
  // and (416 - 160) / 2 = 128. A record without dimensions counts as 17 x 13 tiles.
  const Case cases[] = {
      // A wide device (736 x 416): the inn is centred, the town fills the screen.
      {1136, 640, 17, 13, {544, 416}, 96, 0},
      {1136, 640, 30, 22, {736, 416}, 0, 0},
      {1136, 640, 10, 5, {320, 160}, 208, 128},
      {1136, 640, 0, 0, {544, 416}, 96, 0},
      // The default window (544 x 416).
      {1088, 832, 17, 13, {544, 416}, 0, 0},
      {1088, 832, 30, 22, {544, 416}, 0, 0},
      {1088, 832, 10, 5, {320, 160}, 112, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.back_width << " x " << c.back_height << ", map " << c.map_width << " x "
                                    << c.map_height);
    Layout(c.back_width, c.back_height);
    Globals::game_map = std::make_shared<Game_Map>();
    Globals::game_map->map_record = std::make_shared<RPG::Map>(c.map_width, c.map_height);
    // Layout already initialised once, but without a map to centre; the offsets follow the map
    // only when the layout is done again.
    Globals::Initialize(false);
    EXPECT_EQ(Globals::getMapSize(), c.size);
    EXPECT_EQ(Globals::map_matrix, Matrix::CreateTranslation(float(c.offset_x), float(c.offset_y), 0));
    Globals::game_map.reset();
  }
}

TEST_F(ScreenGeometryTest, InBattleTheBattleMapIsCentredInsteadOfTheMap) {
  // A wide device (736 x 416): the town fills the screen, the battlefield is centred on it.
  Layout(1136, 640);
  Globals::game_temp = std::make_shared<Game_Temp>();
  Globals::game_map = std::make_shared<Game_Map>();
  Globals::game_map->map_record = std::make_shared<RPG::Map>(30, 22);
  Globals::game_battle = std::make_shared<Game_Battle>();
  // This flag, not the mere presence of a battle object, decides which map is centred.
  Globals::game_temp->set_in_battle(true);
  Globals::Initialize(false);
  // Before its set-up the battle map takes the whole screen.
  EXPECT_EQ(Globals::getBattleSize(), platform::Point(736, 416));
  EXPECT_EQ(Globals::map_matrix, Matrix::Identity());
  // 17 x 13 tiles are 544 x 416, so the battlefield starts at (736 - 544) / 2 = 96.
  Globals::game_battle->map = std::make_unique<RPG::Map>(17, 13);
  Globals::Initialize(false);
  EXPECT_EQ(Globals::getBattleSize(), platform::Point(544, 416));
  EXPECT_EQ(Globals::map_matrix, Matrix::CreateTranslation(96.0f, 0.0f, 0.0f));
  // The size of the town's map is still told apart from the battle's: 30 x 22 tiles, cut to the
  // screen.
  EXPECT_EQ(Globals::getMapSize(), platform::Point(736, 416));
  // The battle object is still there; clearing the flag and laying out again is enough to return
  // to the town's matrix.
  Globals::game_temp->set_in_battle(false);
  Globals::Initialize(false);
  EXPECT_EQ(Globals::map_matrix, Matrix::Identity());
  Globals::game_battle.reset();
  Globals::game_map.reset();
  Globals::game_temp.reset();
}

TEST_F(ScreenGeometryTest, DrawingStraightToTheBackBufferFoldsTheScaleIntoTheContexts) {
  Globals::Reset();
  Globals::graphics_device = &device();
  Globals::render_to_target = false;
  device().ResizeBackBuffer(1136, 640);
  Globals::Initialize(false);
  EXPECT_FALSE(Globals::render_target);
  // With no render target there is no later pass that scales the finished picture, so each context
  // matrix has to carry the present matrix itself.
  EXPECT_EQ(Globals::context0_matrix, Globals::menu_matrix * Globals::present_matrix);
  EXPECT_EQ(Globals::context1_matrix, Globals::map_matrix * Globals::present_matrix);
}

TEST_F(ScreenGeometryTest, OverscanShrinksTheSafeArea) {
  Globals::Reset();
  Globals::graphics_device = &device();
  Globals::overscan = true;
  // The percentage is taken off at each edge: 5 % of 1000 is 50 and 5 % of 800 is 40, which leaves
  // 900 x 720.
  RPG::Preferences::set_overscanSizePercent(5);
  device().ResizeBackBuffer(1000, 800);
  Globals::Initialize(false);
  RPG::Preferences::Reset();
  EXPECT_EQ(Globals::safe_area, Rectangle(50, 40, 900, 720));
  // The tiles are chosen for the safe area's share of the back buffer.
  EXPECT_EQ(Globals::screen_width, 17 * 32);
}

TEST_F(ScreenGeometryTest, RebuildReplacesTheRenderTargetForANewSize) {
  Layout(1088, 832);
  // Holding a second pointer keeps the old target's object alive, so that it can still be asked
  // whether it was disposed after the hub has let go of it.
  const auto old_target = Globals::render_target;
  device().ResizeBackBuffer(1136, 640);
  // No Reset comes before this call, unlike in Layout, so the hub still owns a target of the old
  // size when it starts.
  Globals::Initialize(true);
  EXPECT_TRUE(old_target->IsDisposed());
  EXPECT_EQ(Globals::render_target->Width(), 736);
}

TEST_F(ScreenGeometryTest, FillTexturesAreWhiteAndARampOfEighths) {
  ASSERT_TRUE(Globals::fill_textures_ready);
  EXPECT_EQ(Pixel(*Globals::white_texture, 0, 0), platform::Color::White());
  EXPECT_EQ(Globals::gradient_texture->Width(), 8);
  EXPECT_EQ(Pixel(*Globals::gradient_texture, 0, 0), platform::Color(0, 0, 0, 0));
  // Pixel 4 of 8 is half strength in all four channels, alpha included, so the colour is already
  // multiplied by its alpha.
  EXPECT_EQ(Pixel(*Globals::gradient_texture, 4, 0), platform::Color(128, 128, 128, 128));
}

// What one game laid out and set up is gone when the next starts: the screen is the start
// screen again and no device, texture or generator of the first game is reachable.
TEST_F(ScreenGeometryTest, AResetLeavesTheNextGameTheStartScreenAndNoServices) {
  // A size far from the start screen, with 25 columns and two bars, so that anything left over
  // would show.
  Layout(2000, 400);
  Globals::random = std::make_unique<Random>(7);
  Globals::screen_tint = platform::Color(10, 20, 30, 255);
  ASSERT_TRUE(Globals::render_target);
  Globals::Reset();

  const VirtualScreen start;
  const VirtualScreen& screen = Globals::screen();
  // Equal addresses prove that the Globals name is an alias for a member of the current screen
  // object, and that it still refers to the right object after the reset.
  EXPECT_EQ(&Globals::screen_width, &screen.screen_width);
  EXPECT_EQ(screen.max_columns, start.max_columns);
  EXPECT_EQ(screen.screen_size, start.screen_size);
  EXPECT_TRUE(screen.letterbox.empty());
  EXPECT_FALSE(screen.render_target || screen.white_texture || screen.shadow_texture);
  EXPECT_FALSE(screen.fill_textures_ready);
  EXPECT_EQ(Globals::screen_tint, platform::Color::White());
  const HubServices& services = Globals::services();
  EXPECT_EQ(&Globals::random, &services.random);
  EXPECT_FALSE(services.graphics_device || services.random || services.sprite_batch);
}

}  // namespace
