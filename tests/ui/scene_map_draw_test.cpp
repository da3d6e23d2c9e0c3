// The map scene draws the town through its sprite set, darkened by the screen fade, and the timer
// text of its corner.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "map/game_map.h"
#include "render/spriteset_map.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "scene_map_fixture.h"

namespace scene_map_test {
namespace {

class MapDrawing : public SceneMapTest {
 protected:
  // The scene's pre-draw and draw into a screen-sized target; the pixels of the frame.
  std::vector<platform::Color> Draw(Scene_Map& scene) {
    if (!screen_)
      screen_ = std::make_unique<platform::RenderTarget2D>(device(), Globals::screen_width, Globals::screen_height);
    // The pre-draw renders the tile cache into targets of its own, before the frame's target is set.
    scene.pre_draw();
    Globals::graphics->SetRenderTarget(screen_.get());
    device().Clear(platform::Color::Black());
    scene.draw();
    Globals::graphics->SetRenderTarget(nullptr);
    return screen_->GetData();
  }

  static int Brightness(const std::vector<platform::Color>& pixels) {
    long sum = 0;
    for (platform::Color c : pixels) sum += c.R + c.G + c.B;
    return static_cast<int>(sum / static_cast<long>(pixels.size()));
  }

 private:
  std::unique_ptr<platform::RenderTarget2D> screen_;
};

TEST_F(MapDrawing, TheTownsTilesAndPeopleAreDrawnAndTheFadeDarkensThem) {
  Scene_Map& scene = Open(kTown, 12, 10);
  // The view at the town's top-left corner (the suite's device is too small to centre on it).
  Globals::game_map->display_x = Globals::game_map->display_y = 0;
  scene.spriteset->update();
  const std::vector<platform::Color> town = Draw(scene);
  std::set<uint32_t> colours;
  for (platform::Color c : town) colours.insert(c.PackedValue());
  EXPECT_GT(colours.size(), 10u) << "grass, path, walls and people, not a flat screen";
  // Half way through a fade-out the whole picture is about half as bright.
  Scene_Map::fadeout(30);
  for (int i = 0; i < 15; ++i) Globals::graphics->Update();
  const int half = Brightness(Draw(scene));
  EXPECT_NEAR(half, Brightness(town) / 2, Brightness(town) / 8);
}

TEST(MapTimer, MinutesArePaddedBelowTenMinutesAndSecondsBelowTen) {
  EXPECT_EQ(Scene_Map::timer_text(0), "00:00");
  EXPECT_EQ(Scene_Map::timer_text(65), "01:05");
  EXPECT_EQ(Scene_Map::timer_text(599), "09:59");
  EXPECT_EQ(Scene_Map::timer_text(600), "10:00");
  EXPECT_EQ(Scene_Map::timer_text(3671), "61:11");
}

}  // namespace
}  // namespace scene_map_test
