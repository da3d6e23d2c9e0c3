#pragma once
// A sample map of the built sample game set up as the current map, with the state it reads and
// the resource cache over the sample content, drawn through a map sprite set.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "harness/world_globals.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "platform/image_io.h"
#include "platform/texture.h"
#include "render/spriteset_map.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "tile_fixture.h"
#include "util/random.h"

// Sample maps the tests draw: the old mine (a campfire, lights, a miner) and the harbour (36 x 20:
// water, a fall, walls, shadows, a table; event 1 is a signpost drawn with the tiles at (18, 15)).
inline constexpr int32_t kOldMine = 4;
inline constexpr int32_t kHarbour = 12;

// A pixel's channels summed.
inline int Brightness(platform::Color c) { return c.R + c.G + c.B; }

class SampleMapTest : public tile_test::TileMapTest {
 protected:
  void SetUp() override {
    TileMapTest::SetUp();
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    content_ = std::make_unique<RPG::MyContentManager>(device(), "", false);
    RPG::GameServices services;
    services.graphics_device = &device();
    services.content = content_.get();
    RPG::Cache::initialize(services, nullptr);
    Globals::data_system = std::make_unique<RPG::System>();
    for (auto& table : XnaExtensions::Content_Load_Binary_KR<RPG::ShortTable>("data/Passages"))
      Globals::data_system->passages.push_back(*table);
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_self_switches = std::make_shared<Game_SelfSwitches>();
    Globals::game_system = std::make_shared<Game_System>();
    Globals::random = std::make_unique<Random>(7);
    Globals::presentation_random = std::make_unique<Random>(11);
    Globals::game_player = std::make_shared<Game_Player>();
  }
  void TearDown() override {
    view_target.reset();
    if (spriteset) spriteset->Dispose();
    spriteset.reset();
    TileMap2D::tile_replacements.clear();
    TileMap2D::bitmaps = {};
    harness::ResetWorldGlobals();
    RPG::Cache::Reset();
    platform::TitleContainer::SetRoot(saved_root_);
    TileMapTest::TearDown();
  }

  void Show(int32_t map_id) {
    Globals::game_map->setup(map_id);
    spriteset = std::make_unique<Spriteset_Map>();
  }

  // One update of the sprite set with the view at (x, y) pixels, drawn into view_target the way
  // the map scene draws it.
  void DrawView(int x, int y) {
    Globals::game_map->display_x = x * 8;
    Globals::game_map->display_y = y * 8;
    spriteset->update();
    spriteset->pre_draw();
    if (!view_target)
      view_target = std::make_unique<platform::RenderTarget2D>(device(), Globals::screen_width, Globals::screen_height);
    Globals::graphics->SetRenderTarget(view_target.get());
    device().Clear(platform::Color::Black());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
    spriteset->draw();
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
  }

  // view_target against tests/render/golden/<name>.png: at most 0.5 % of the pixels may differ by
  // more than 8 in a channel. RPG_UPDATE_GOLDEN=1 writes the file first.
  void ExpectViewMatchesGolden(const std::string& name) const {
    const std::vector<platform::Color> pixels = view_target->GetData();
    const int w = view_target->Width(), h = view_target->Height();
    std::vector<uint8_t> rgba;
    for (platform::Color c : pixels) rgba.insert(rgba.end(), {c.R, c.G, c.B, c.A});
    const std::string path = std::string(RPG_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
    if (std::getenv("RPG_UPDATE_GOLDEN")) {
      ASSERT_TRUE(platform::SavePng(path, w, h, rgba.data()));
    }
    platform::Image golden;
    ASSERT_TRUE(platform::LoadImageFile(path, golden)) << "no golden " << path << " (RPG_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(golden.width, w);
    ASSERT_EQ(golden.height, h);
    int differing = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
      if (std::abs(rgba[i] - golden.rgba[i]) > 8 || std::abs(rgba[i + 1] - golden.rgba[i + 1]) > 8 ||
          std::abs(rgba[i + 2] - golden.rgba[i + 2]) > 8)
        ++differing;
    EXPECT_LE(differing, static_cast<int>(pixels.size() / 200)) << name << ": " << differing << " pixels differ";
    // A frame that differs is kept beside the test's other files, to be looked at.
    if (differing > static_cast<int>(pixels.size() / 200))
      platform::SavePng(::testing::TempDir() + "/" + name + ".png", w, h, rgba.data());
  }

  std::unique_ptr<Spriteset_Map> spriteset;
  std::unique_ptr<platform::RenderTarget2D> view_target;

 private:
  std::string saved_root_;
  std::unique_ptr<RPG::MyContentManager> content_;
};
