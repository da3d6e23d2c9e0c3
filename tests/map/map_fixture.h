#pragma once
// A map set up from the built sample game, with the state it reads: switches, variables, self
// switches, the system state, the passage tables, a player and the two random generators.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globals.h"
#include "data/common_event.h"
#include "data/rpg_map.h"
#include "data/short_table.h"
#include "data/system.h"
#include "harness/world_globals.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "util/random.h"

namespace map_test {

// Sample maps and files used by the tests, as the sample game writes them.
inline constexpr int32_t kTown = 1;    // 30 x 22, one camera area over the whole town
inline constexpr int32_t kField = 3;   // 40 x 30, loops horizontally
inline constexpr int32_t kMeadow = 5;  // 20 x 15, loops both ways: bushes, arch, fences, pond
inline constexpr int32_t kHall = 6;    // 40 x 30: camera areas, counters, performers
inline constexpr const char* kPassagesFile = "data/Passages";

// A sample map record, as the resource cache gives it: loaded and digested.
inline std::shared_ptr<RPG::Map> LoadSampleMap(int32_t id) {
  char file[16];
  std::snprintf(file, sizeof file, "Map%03d", static_cast<int>(id));
  auto map = std::make_shared<RPG::Map>(
      XnaExtensions::Content_Load_Binary1<RPG::Map>("maps/" + std::to_string(id / 100) + "/" + file));
  map->DigestParameters();
  return map;
}

class MapFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    Globals::data_system = std::make_unique<RPG::System>();
    for (auto& table : XnaExtensions::Content_Load_Binary_KR<RPG::ShortTable>(kPassagesFile))
      Globals::data_system->passages.push_back(*table);
    Globals::data_common_events.clear();
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::game_self_switches = std::make_shared<Game_SelfSwitches>();
    Globals::game_system = std::make_shared<Game_System>();
    Globals::random = std::make_unique<Random>(7);
    Globals::presentation_random = std::make_unique<Random>(11);
    Globals::screen_width = 544;
    Globals::screen_height = 416;
    Globals::game_map = std::make_shared<Game_Map>();
    Globals::game_set = Globals::game_map;
    Globals::game_player = std::make_shared<Game_Player>();
  }

  void TearDown() override {
    harness::ResetWorldGlobals();
    platform::TitleContainer::SetRoot(saved_root_);
  }

  Game_Map& map() { return *Globals::game_map; }
  Game_Player& player() { return *Globals::game_player; }

  void Setup(int32_t id) { map().setup(id, LoadSampleMap(id)); }

  Game_Event& Event(int32_t id) { return *map().events.at(id); }

  // Runs n frames of the map and the player.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      map().need_refresh = true;
      map().update();
      player().update();
    }
  }

 private:
  std::string saved_root_;
};

}  // namespace map_test
