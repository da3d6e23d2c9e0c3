// The old mine drawn headless with its lights on: lantern, wall torches, the campfire and the
// player's torch light the rock around them, the rest stays in the dark, and walls throw shadows
// away from the lights.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "map/game_player.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "render/spriteset_map.h"
#include "sample_map_fixture.h"

using platform::Color;

namespace {

constexpr int32_t kCampfireVariable = 40;
// The view: the mine's west and middle galleries.
constexpr int kViewX = 0, kViewY = 96;

class LightMineTest : public SampleMapTest {
 protected:
  void SetUp() override {
    SampleMapTest::SetUp();
    Globals::autolight_settings = std::make_shared<Autolight_Settings>(true, false, 1);
    Globals::game_variables->set_Item(kCampfireVariable, 96);
  }
  void TearDown() override {
    Globals::autolight_settings.reset();
    SampleMapTest::TearDown();
  }

  // The mine with the player standing at (x, y); loop_x makes it loop horizontally.
  void ShowMine(int x, int y, bool loop_x = false) {
    Globals::game_map->setup(kOldMine);
    if (loop_x) Globals::game_map->map_record->scroll_type = 2;
    Globals::game_player->moveto(x, y);
    spriteset = std::make_unique<Spriteset_Map>();
  }

  void Frame(int x, int y) {
    view_x_ = x;
    view_y_ = y;
    DrawView(x, y);
  }

  // The brightness at a point of the map, in map pixels.
  int MapBrightness(int x, int y) const {
    return Brightness(view_target->GetData(platform::Rectangle(x - view_x_, y - view_y_, 1, 1))[0]);
  }

  void ExpectLit(int x, int y, const char* what) const { EXPECT_GT(MapBrightness(x, y), 40) << what; }
  void ExpectDark(int x, int y, const char* what) const { EXPECT_LT(MapBrightness(x, y), 12) << what; }

  int view_x_ = 0, view_y_ = 0;
};

// Map pixels of a cell's centre.
constexpr int C(int cell) { return cell * 32 + 16; }

}  // namespace

TEST_F(LightMineTest, LightsShineAroundThemselvesAndWallsCastShadows) {
  Globals::game_variables->set_Item(kCampfireVariable, 128);  // four tiles
  ShowMine(20, 20);
  Frame(kViewX, kViewY);
  ExpectViewMatchesGolden("mine_lights");
  ExpectLit(C(5), C(4), "right of the lantern at (4, 4)");
  ExpectLit(C(5), C(10) + 86, "below the torch at (5, 10)");
  ExpectLit(C(12) - 100, C(12) - 10, "left of the campfire at (12, 12)");
  ExpectDark(C(16), C(5), "between the lights");
  // The torch is below the wall along row 8, the campfire left of the pillar at (14, 11)-(14, 12).
  ExpectDark(C(5), C(10) - 86, "above the wall, away from the torch");
  ExpectDark(C(12) + 100, C(12) - 10, "right of the pillar, away from the fire");
  Frame(400, 0);
  ExpectLit(C(21), C(1), "right of the torch at (20, 1)");
}

TEST_F(LightMineTest, PlayerCarriesATorchDrawnIntoTheSameTarget) {
  Globals::autolight_settings->player_light = true;
  Globals::autolight_settings->light_color = Color(255, 230, 200, 255);
  ShowMine(9, 5);
  Frame(kViewX, kViewY);
  ExpectLit(C(10), C(5), "beside the player");
  // The torch falls on the mine's rock floor: a grey, not the green of grass.
  const platform::Color floor = view_target->GetData(platform::Rectangle(C(10) - view_x_, C(5) - view_y_ + 10, 1, 1))[0];
  EXPECT_LE(floor.G, floor.R) << int(floor.R) << " " << int(floor.G) << " " << int(floor.B);
  const platform::Texture2D* torch = spriteset->tilemap->player_light_texture.get();
  ASSERT_NE(torch, nullptr);
  Globals::game_player->moveto(10, 4);
  Frame(kViewX, kViewY);
  ExpectLit(C(11), C(4), "beside the player after a step");
  EXPECT_EQ(spriteset->tilemap->player_light_texture.get(), torch);
  EXPECT_FALSE(torch->IsDisposed());
}

TEST_F(LightMineTest, CampfireFollowsItsRadiusVariable) {
  ShowMine(20, 20);
  Frame(kViewX, kViewY);
  const int x = C(12), y = C(12) - 112;  // three and a half tiles above the fire
  ExpectDark(x, y, "beyond three tiles");
  Globals::game_variables->set_Item(kCampfireVariable, 160);
  Frame(kViewX, kViewY);
  ExpectLit(x, y, "within five tiles");
  EXPECT_EQ(spriteset->tilemap->light_sources[1].radius, 5);
}

TEST_F(LightMineTest, LoopingMapShowsLightsAgainAcrossTheSeam) {
  for (bool loop : {false, true}) {
    ShowMine(20, 20, loop);
    Frame(25 * 32 - 300, 0);
    // The lantern at (4, 4), one map width further right.
    const int x = 25 * 32 + C(5), y = C(4);
    if (loop)
      ExpectLit(x, y, "copy of the lantern");
    else
      ExpectDark(x, y, "no copy");
    spriteset->Dispose();
  }
}
