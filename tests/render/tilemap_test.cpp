// The tile map renderer: choice of draw mode, the maxi-tile grid rotating as the view scrolls (a
// looping map too), wall shadows, tile replacements and the animation clocks.
#include <gtest/gtest.h>

#include "data/insights_pool.h"
#include "render/autolight_settings.h"
#include "tile_fixture.h"

using namespace tile_test;

namespace {

constexpr int kA5 = 1536;

// A5 cell of the ground at column x: the cell index is x mod 8 plus 8 per row of the map, so that
// the drawn sheet cell names the map cell it came from.
int GroundAt(int x, int y) { return kA5 + (x % 8) + 8 * (y % 16); }

// Where on the A5 sheet the ground of map cell (x, y) comes from, at pixel (px, py) of the tile.
Source GroundSource(int x, int y, int px = 0, int py = 0) {
  return {(x % 8) * 32 + (px / 16) * 16, (y % 16) * 32 + (py / 16) * 16, 4};
}

class TileMapRendererTest : public TileMapTest {
 protected:
  void Patterned(RPG::Map& map) {
    for (int x = 0; x < map.width; ++x)
      for (int y = 0; y < map.height; ++y) map.data.set(x, y, 0, GroundAt(x, y));
  }
  // The map cell shown at a screen pixel, checked on the drawn frame.
  void ExpectShows(int sx, int sy, int map_x, int map_y, const char* what) {
    const int px = (sx + tilemap->view_x) % 32, py = (sy + tilemap->view_y) % 32;
    EXPECT_EQ(ScreenSource(sx, sy), GroundSource(map_x, map_y, px, py)) << what;
  }
};

}  // namespace

TEST_F(TileMapRendererTest, DrawModeFollowsMapSizeBattleAndCacheOption) {
  const struct {
    int width, height;
    bool battle, cache;
    int mode;
  } cases[] = {
      {17, 13, false, true, 0}, {20, 13, false, true, 1}, {40, 30, true, true, 0}, {40, 30, false, false, 2}};
  for (const auto& c : cases) {
    MakeMap(c.width, c.height, kA5);
    Globals::game_temp->set_in_battle(c.battle);
    TileMap2D::render_target_cache = c.cache;
    ViewAt(0, 0);
    EXPECT_EQ(tilemap->draw_mode, c.mode) << c.width << " x " << c.height;
  }
}

TEST_F(TileMapRendererTest, ScrollingRendersOnlyTheColumnOrRowThatComesIntoView) {
  Patterned(MakeMap(40, 30, 0));
  ViewAt(0, 0);
  ASSERT_EQ(TileMap2D::grid_width, 6);
  ASSERT_EQ(TileMap2D::grid_height, 5);

  const struct {
    int x, y;
    int64_t rendered;  // maxi-tiles rendered by the step (lower and upper count apart)
    int origin_x, origin_y;
  } steps[] = {
      {127, 0, 0, 0, 0},     // still inside the first maxi-tile
      {128, 0, 10, 1, 0},    // one column of 5 cells
      {160, 40, 0, 1, 0},
      {160, 130, 12, 1, 1},  // one row of 6 cells
      {32, 130, 10, 0, 1},   // back left
      {600, 130, 60, 4, 1},  // a jump renders the whole grid (both layers) at the new origin
  };
  for (const auto& step : steps) {
    const int64_t before = TileMap2D::maxi_tiles_rendered;
    ViewAt(step.x, step.y);
    EXPECT_EQ(TileMap2D::maxi_tiles_rendered - before, step.rendered) << "view " << step.x << ", " << step.y;
    EXPECT_EQ(tilemap->grid_origin_x, step.origin_x);
    EXPECT_EQ(tilemap->grid_origin_y, step.origin_y);
  }
}

TEST_F(TileMapRendererTest, ScrolledGridShowsTheMapUnderTheView) {
  Patterned(MakeMap(40, 30, 0));
  // Scroll step by step to the right and down, across maxi-tile edges, as a walk would.
  for (int v = 0; v <= 300; v += 20) ViewAt(v, v / 2);
  DrawScreen();
  ExpectShows(0, 0, 300 / 32, 150 / 32, "top left");
  ExpectShows(100, 200, 400 / 32, 350 / 32, "middle");
  ExpectShows(543, 415, 843 / 32, 565 / 32, "bottom right");
}

// The cache's targets go when the screen is rebuilt (a resize, full screen) or grow with a wider
// screen, and a transfer moves the view by more than a maxi-tile: the next frame shows the map.
TEST_F(TileMapRendererTest, TilesShowAgainAfterTheCacheIsDroppedTheScreenChangesOrTheViewJumps) {
  const struct {
    const char* what;
    int width;  // of the screen after the change
    bool drop;  // the screen's targets are rebuilt
    int to_x, to_y;
  } cases[] = {
      {"screen rebuilt", 544, true, 200, 100},
      {"wider screen", 800, false, 200, 100},
      {"wider screen, rebuilt", 800, true, 200, 100},
      {"view jumps", 544, false, 700, 450},
  };
  for (const auto& c : cases) {
    Globals::screen_width = 544;
    Patterned(MakeMap(60, 30, 0));
    for (int v = 0; v <= 200; v += 20) ViewAt(v, v / 2);
    Globals::screen_width = c.width;
    if (c.drop) TileMap2D::InvalidateRTs();
    ViewAt(c.to_x, c.to_y);
    DrawScreen();
    for (const auto& [sx, sy] : {std::pair{5, 5}, {300, 200}, {c.width - 1, 415}})
      ExpectShows(sx, sy, (sx + c.to_x) / 32, (sy + c.to_y) / 32, c.what);
    // And back to the first size.
    Globals::screen_width = 544;
    if (c.drop) TileMap2D::InvalidateRTs();
    ViewAt(c.to_x, c.to_y);
    DrawScreen();
    ExpectShows(543, 415, (543 + c.to_x) / 32, (415 + c.to_y) / 32, c.what);
  }
}

TEST_F(TileMapRendererTest, LoopingMapGoesOnAcrossItsSeamInEveryMode) {
  const struct {
    int width, height, scroll_type, to_x, to_y;
  } maps[] = {
      {30, 20, 2, 860, 0},    // loops across; the view ends 100 pixels before the seam
      {20, 15, 3, 440, 330},  // loops both ways and is hardly bigger than the screen
  };
  for (const auto& m : maps) {
    for (bool cache : {true, false}) {
      TileMap2D::render_target_cache = cache;
      Patterned(MakeMap(m.width, m.height, 0, m.scroll_type));
      for (int v = 0; v <= 20; ++v) ViewAt(m.to_x * v / 20, m.to_y * v / 20);
      DrawScreen();
      for (const auto& [sx, sy] : {std::pair{10, 10}, {120, 10}, {210, 160}, {500, 300}, {543, 415}}) {
        const int px = (sx + m.to_x) % (32 * m.width), py = (sy + m.to_y) % (32 * m.height);
        EXPECT_EQ(ScreenSource(sx, sy), GroundSource(px / 32, py / 32, px % 32, py % 32))
            << m.width << " x " << m.height << (cache ? " grid" : " direct") << " at " << sx << ", " << sy;
      }
    }
  }
}

TEST_F(TileMapRendererTest, WallShadowFallsOnFloorRightOfWallsUnlessLightsAreOn) {
  constexpr int kWall = 5888 + 8 * 48;  // A4 wall side
  constexpr int kFloor = 2816;          // A2 ground, shape 0
  for (bool lights : {false, true}) {
    for (bool cache : {true, false}) {
      RPG::Map& map = MakeMap(17, 13, kFloor);
      map.data.set(2, 2, 0, kWall);
      map.data.set(2, 3, 0, kWall);
      Globals::autolight_settings = std::make_shared<Autolight_Settings>(lights, false, 1);
      TileMap2D::render_target_cache = cache;
      ViewAt(0, 0);
      DrawScreen();
      // (3, 3): wall on the left and up-left. (3, 2): the wall above-left is missing.
      // The floor's top-left quarter is cell (32, 64) of the A2 sheet; the shadow is (32, 96) of B.
      const Source floor{32, 64, 1}, shadow{32, 96, 5};
      EXPECT_EQ(ScreenSource(3 * 32 + 4, 3 * 32 + 4), lights ? floor : shadow)
          << (lights ? "lights" : "no lights") << (cache ? ", cached" : ", direct");
      EXPECT_EQ(ScreenSource(3 * 32 + 4, 2 * 32 + 4), floor);
    }
  }
  Globals::autolight_settings.reset();
}

TEST_F(TileMapRendererTest, ReplacementTurnsEveryShapeOfAKindIntoOneTile) {
  RPG::Map& map = MakeMap(17, 13, 2048 + 48 + 5);  // A1 kind 1, shape 5
  map.data.set(1, 0, 0, 2048 + 48 + 46);
  map.data.set(2, 0, 0, 2048 + 5);  // another kind stays
  map.data.set(3, 0, 1, 7);         // B tile 7 becomes 9
  const std::vector<std::vector<int32_t>> rules = {{0, 1, 128 + 3}, {1, 7, 9}};
  tilemap->reptiles(&rules);
  EXPECT_EQ(map.data.get(0, 0, 0), kA5 + 3);
  EXPECT_EQ(map.data.get(1, 0, 0), kA5 + 3);
  EXPECT_EQ(map.data.get(2, 0, 0), 2048 + 5);
  EXPECT_EQ(map.data.get(3, 0, 1), 9);
  ViewAt(0, 0);
  DrawScreen();
  EXPECT_EQ(ScreenSource(40, 5), (Source{96, 0, 4}));
  tilemap->reptiles(nullptr);  // nothing
}

TEST_F(TileMapRendererTest, StarTilesGoToTheUpperMaxiTile) {
  RPG::Map& map = MakeMap(20, 13, 0);
  map.data.set(1, 1, 2, 40);
  Globals::game_map->passages.set(40, 0, 0, 0x10);
  ViewAt(0, 0);
  const auto& cell = TileMap2D::grid[0][0];
  EXPECT_TRUE(cell[0]->empty);
  ASSERT_FALSE(cell[1]->empty);
  EXPECT_EQ(cell[1]->rect, platform::Rectangle(32, 32, 32, 32));
  EXPECT_TRUE(TileMap2D::grid[1][0][1]->empty);
}

TEST_F(TileMapRendererTest, AnimationClocksFollowTheGameTime) {
  MakeMap(17, 13, kA5);
  const struct {
    double seconds;
    int anim, light;
  } cases[] = {{0, 0, 0},       {0.21, 0, 1}, {0.41, 0, 2}, {0.51, 1, 2},
               {0.61, 1, 1},    {0.81, 1, 0}, {1.01, 2, 1}, {1.51, 0, 1}};
  for (const auto& c : cases) {
    Globals::total_game_time = static_cast<int64_t>(c.seconds * 1e7 + 0.5);
    tilemap->Update();
    EXPECT_EQ(tilemap->anim_frame, c.anim) << c.seconds;
    EXPECT_EQ(tilemap->light_frame, c.light) << c.seconds;
  }
  Globals::total_game_time = 0;
}

TEST_F(TileMapRendererTest, WaterMaxiTilesShowTheCurrentFrame) {
  MakeMap(20, 13, 2048);  // water everywhere, shape 0
  ViewAt(0, 0);
  for (int frame = 0; frame < 3; ++frame) {
    tilemap->anim_frame = frame;
    DrawScreen();
    EXPECT_EQ(ScreenSource(4, 4), (Source{64 * frame + 32, 64, 0})) << "frame " << frame;
  }
}

TEST_F(TileMapRendererTest, TileIdsOutsideTheSheetsDrawNothingAndAreReportedOncePerMap) {
  const struct {
    int layer, id;
  } cases[] = {{0, -3}, {0, 1024}, {0, 1700}, {0, 8192}, {0, 30000}, {1, 9000}, {1, -200},
               {2, 1536}, {2, 2048}, {2, 30000}, {2, -1}};
  for (const bool cache : {true, false}) {
    for (const auto& c : cases) {
      const std::string what = "id " + std::to_string(c.id) + " on layer " + std::to_string(c.layer) +
                               (cache ? ", cached" : ", direct");
      InsightsPool::Reset();
      TileMap2D::ForgetReportedTiles();
      RPG::Map& map = MakeMap(17, 13, 0);
      Globals::game_map->map_id = 9;
      map.data.set(3, 2, 0, GroundAt(3, 2));
      map.data.set(3, 2, c.layer, c.id);
      map.data.set(8, 6, c.layer, c.id);
      TileMap2D::render_target_cache = cache;
      ViewAt(0, 0);
      DrawScreen();
      DrawScreen();
      EXPECT_EQ(ScreenSource(8 * 32 + 8, 6 * 32 + 8), Source()) << what;
      if (c.layer != 0) {
        EXPECT_EQ(ScreenSource(3 * 32 + 8, 2 * 32 + 8), GroundSource(3, 2)) << what;
      }
      int reports = 0;
      while (auto message = InsightsPool::GetMessage()) {
        ++reports;
        try {
          std::rethrow_exception(message->get_Exception());
        } catch (const std::exception& error) {
          EXPECT_NE(std::string(error.what()).find("map 9"), std::string::npos) << what << ": " << error.what();
        }
      }
      EXPECT_EQ(reports, 1) << what;
    }
  }
  // Another map reports its own.
  MakeMap(17, 13, 30000);
  Globals::game_map->map_id = 10;
  ViewAt(0, 0);
  DrawScreen();
  EXPECT_TRUE(InsightsPool::GetMessage().has_value());
  TileMap2D::ForgetReportedTiles();
}
