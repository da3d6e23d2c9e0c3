#pragma once
// A sample map of the built sample game set up as the current map, with the state it reads and
// the resource cache over the sample content, drawn through a map sprite set.
#include <memory>
#include <string>

#include "app/globals.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "render/spriteset_map.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "tile_fixture.h"
#include "util/random.h"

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
    Globals::random2 = std::make_unique<Random>(11);
    Globals::game_player = std::make_shared<Game_Player>();
  }
  void TearDown() override {
    if (spriteset) spriteset->Dispose();
    spriteset.reset();
    TileMap2D::tile_replacements.clear();
    TileMap2D::bitmaps = {};
    Globals::game_player.reset();
    Globals::game_system.reset();
    Globals::game_self_switches.reset();
    Globals::game_variables.reset();
    Globals::game_switches.reset();
    Globals::random.reset();
    Globals::random2.reset();
    Globals::data_system.reset();
    RPG::Cache::Reset();
    platform::TitleContainer::SetRoot(saved_root_);
    TileMapTest::TearDown();
  }

  void Show(int32_t map_id) {
    Globals::game_map->setup(map_id);
    spriteset = std::make_unique<Spriteset_Map>();
  }

  std::unique_ptr<Spriteset_Map> spriteset;

 private:
  std::string saved_root_;
  std::unique_ptr<RPG::MyContentManager> content_;
};
