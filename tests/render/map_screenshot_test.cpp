// Sample maps drawn headless through the map sprite set and compared with golden screenshots (a
// small tolerance), with pixel probes on what each picture must show. Set RPG_UPDATE_GOLDEN=1 to
// write the golden files again after an intended change of the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/globals.h"
#include "platform/image_io.h"
#include "render/spriteset_map.h"
#include "sample_map_fixture.h"

using platform::Color;

namespace {

constexpr int32_t kInn = 2;       // 17 x 13: the whole map fits
constexpr int32_t kMeadow = 5;    // 20 x 15, loops both ways
constexpr int32_t kHarbour = 12;  // 36 x 20: water, fall, walls, shadows, a table

std::string GoldenPath(const std::string& name) {
  return std::string(RPG_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
}

int Brightness(Color c) { return c.R + c.G + c.B; }

class MapScreenshotTest : public SampleMapTest {
 protected:
  // Walks the view to (x, y) pixels in steps of 16, drawing every frame, as a scroll would.
  void ScrollTo(int x, int y) {
    int vx = spriteset->ox, vy = spriteset->oy;
    while (vx != x || vy != y) {
      vx += std::clamp(x - vx, -16, 16);
      vy += std::clamp(y - vy, -16, 16);
      Frame(vx, vy);
    }
    Frame(x, y);
  }

  void Frame(int x, int y) {
    Globals::game_map->display_x = x * 8;
    Globals::game_map->display_y = y * 8;
    spriteset->update();
    spriteset->pre_draw();
    if (!screen_)
      screen_ = std::make_unique<platform::RenderTarget2D>(device(), Globals::screen_width, Globals::screen_height);
    Globals::graphics->SetRenderTarget(screen_.get());
    device().Clear(Color::Black());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    spriteset->draw();
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
  }

  Color At(int x, int y) const { return screen_->GetData(platform::Rectangle(x, y, 1, 1))[0]; }

  // The last frame against its golden file: at most 0.5 % of the pixels may differ by more than 8
  // in a channel.
  void ExpectGolden(const std::string& name) const {
    const std::vector<Color> pixels = screen_->GetData();
    const int w = screen_->Width(), h = screen_->Height();
    const std::string path = GoldenPath(name);
    if (std::getenv("RPG_UPDATE_GOLDEN")) {
      std::vector<uint8_t> rgba;
      for (Color c : pixels) rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      ASSERT_TRUE(platform::SavePng(path, w, h, rgba.data()));
    }
    platform::Image golden;
    ASSERT_TRUE(platform::LoadImageFile(path, golden)) << "no golden " << path << " (RPG_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(golden.width, w);
    ASSERT_EQ(golden.height, h);
    int differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const uint8_t* g = &golden.rgba[i * 4];
      const Color c = pixels[i];
      if (std::abs(c.R - g[0]) > 8 || std::abs(c.G - g[1]) > 8 || std::abs(c.B - g[2]) > 8) ++differing;
    }
    EXPECT_LE(differing, static_cast<int>(pixels.size() / 200)) << name << ": " << differing << " pixels differ";
    if (differing > static_cast<int>(pixels.size() / 200)) {
      std::vector<uint8_t> rgba;
      for (Color c : pixels) rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
      platform::SavePng(::testing::TempDir() + "/" + name + ".png", w, h, rgba.data());
    }
  }

  std::unique_ptr<platform::RenderTarget2D> screen_;
};

}  // namespace

TEST_F(MapScreenshotTest, HarbourScrolledAcrossMaxiTileEdges) {
  Show(kHarbour);
  ScrollTo(200, 40);
  ASSERT_EQ(spriteset->tilemap->draw_mode, 1);
  ExpectGolden("harbour_scrolled");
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
  Frame(200, 40);
  Globals::total_game_time = 0;
  ASSERT_EQ(spriteset->tilemap->anim_frame, 1);
  ExpectGolden("harbour_water_frame1");
  EXPECT_NE(At(22 * 32 + 8 - 200, 6 * 32 + 8 - 40), frame0);
}

TEST_F(MapScreenshotTest, DirectDrawMatchesTheCachedPicture) {
  TileMap2D::render_target_cache = false;
  Show(kHarbour);
  ScrollTo(200, 40);
  ASSERT_EQ(spriteset->tilemap->draw_mode, 2);
  ExpectGolden("harbour_scrolled");
}

TEST_F(MapScreenshotTest, LoopingMeadowAcrossItsSeam) {
  Show(kMeadow);
  ScrollTo(20 * 32 - 200, 15 * 32 - 150);
  ExpectGolden("meadow_seam");
}

TEST_F(MapScreenshotTest, InnFitsTheScreenInOnePiece) {
  Show(kInn);
  Frame(0, 0);
  ASSERT_EQ(spriteset->tilemap->draw_mode, 0);
  ExpectGolden("inn_whole");
}

TEST_F(MapScreenshotTest, ReplacedWaterShowsTheReplacement) {
  TileMap2D::tile_replacements = {{0, 0, 128 + 1}};  // every water shape becomes A5 cell 1
  Show(kHarbour);
  ScrollTo(200, 40);
  ExpectGolden("harbour_replaced");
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
