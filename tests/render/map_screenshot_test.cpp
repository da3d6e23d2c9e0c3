// Sample maps drawn headless through the map sprite set and compared with golden screenshots (a
// small tolerance), with pixel probes on what each picture must show. Set RPG_UPDATE_GOLDEN=1 to
// write the golden files again after an intended change of the picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "render/spriteset_map.h"
#include "sample_map_fixture.h"

using platform::Color;

namespace {

constexpr int32_t kInn = 2;       // 17 x 13: the whole map fits
constexpr int32_t kMeadow = 5;    // 20 x 15, loops both ways

class MapScreenshotTest : public SampleMapTest {
 protected:
  // Walks the view to (x, y) pixels in steps of 16, drawing every frame, as a scroll would.
  void ScrollTo(int x, int y) {
    int vx = spriteset->ox, vy = spriteset->oy;
    while (vx != x || vy != y) {
      vx += std::clamp(x - vx, -16, 16);
      vy += std::clamp(y - vy, -16, 16);
      DrawView(vx, vy);
    }
    DrawView(x, y);
  }

  Color At(int x, int y) const { return view_target->GetData(platform::Rectangle(x, y, 1, 1))[0]; }
};

}  // namespace

TEST_F(MapScreenshotTest, HarbourScrolledAcrossMaxiTileEdges) {
  Show(kHarbour);
  ScrollTo(200, 40);
  ASSERT_EQ(spriteset->tilemap->draw_mode, 1);
  ExpectViewMatchesGolden("harbour_scrolled");
  // Wall shadow on the plank floor at (11, 4), none one cell further right.
  EXPECT_LT(Brightness(At(11 * 32 + 4 - 200, 4 * 32 + 16 - 40)) * 10, Brightness(At(12 * 32 + 4 - 200, 4 * 32 + 16 - 40)) * 8);
  // The table's left leg hangs into row 7 below its corner at (13, 6).
  EXPECT_LT(Brightness(At(13 * 32 + 3 - 200, 7 * 32 + 2 - 40)), Brightness(At(13 * 32 + 3 - 200, 8 * 32 + 2 - 40)) / 2);
}

TEST_F(MapScreenshotTest, HarbourWaterAnimates) {
  Show(kHarbour);
  ScrollTo(200, 40);
  const Color frame0 = At(22 * 32 + 8 - 200, 6 * 32 + 8 - 40);
  Globals::total_game_time = 5'000'000;  // half a second: the second frame
  DrawView(200, 40);
  Globals::total_game_time = 0;
  ASSERT_EQ(spriteset->tilemap->anim_frame, 1);
  ExpectViewMatchesGolden("harbour_water_frame1");
  EXPECT_NE(At(22 * 32 + 8 - 200, 6 * 32 + 8 - 40), frame0);
}

TEST_F(MapScreenshotTest, DirectDrawMatchesTheCachedPicture) {
  TileMap2D::render_target_cache = false;
  Show(kHarbour);
  ScrollTo(200, 40);
  ASSERT_EQ(spriteset->tilemap->draw_mode, 2);
  ExpectViewMatchesGolden("harbour_scrolled");
}

TEST_F(MapScreenshotTest, LoopingMeadowAcrossItsSeam) {
  Show(kMeadow);
  ScrollTo(20 * 32 - 200, 15 * 32 - 150);
  ExpectViewMatchesGolden("meadow_seam");
}

TEST_F(MapScreenshotTest, InnFitsTheScreenInOnePiece) {
  Show(kInn);
  DrawView(0, 0);
  ASSERT_EQ(spriteset->tilemap->draw_mode, 0);
  ExpectViewMatchesGolden("inn_whole");
}

TEST_F(MapScreenshotTest, ReplacedWaterShowsTheReplacement) {
  TileMap2D::tile_replacements = {{0, 0, 128 + 1}};  // every water shape becomes A5 cell 1
  Show(kHarbour);
  ScrollTo(200, 40);
  ExpectViewMatchesGolden("harbour_replaced");
  const Color water_cell = At(22 * 32 + 8 - 200, 6 * 32 + 8 - 40);
  EXPECT_GT(water_cell.G, water_cell.B) << "grass-like A5 cell instead of water";
}

TEST_F(MapScreenshotTest, TileMapEventIsRenderedIntoTheMaxiTiles) {
  for (bool cache : {true, false}) {
    TileMap2D::render_target_cache = cache;
    Show(kHarbour);
    ScrollTo(200, 200);
    // The signpost at (18, 15) is a magenta-ish object of the B sheet on the grass.
    const Color sign = At(18 * 32 + 16 - 200, 15 * 32 + 18 - 200);
    EXPECT_GT(sign.R, sign.G + 60) << (cache ? "grid" : "direct");
    spriteset->Dispose();
  }
}
