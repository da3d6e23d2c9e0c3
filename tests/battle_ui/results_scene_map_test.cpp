// The map's results request (what the "level results" script line asks for) calls the results
// scene in its compact form over the map.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "battle_ui/battle_results.h"
#include "battle_ui/scene_new_victory.h"
#include "ui/scene_map_fixture.h"

namespace results_scene_map_test {

using MapResults = scene_map_test::SceneMapTest;

TEST_F(MapResults, TheResultsRequestCallsTheCompactResultsOverTheMap) {
  KR::register_victory_scene_factory();
  // No battle was won in this game: drops an earlier test's battle left name items of its database.
  KR::BattleResults::shared().Clear();
  Scene_Map& map_scene = Open(scene_map_test::kTown, 5, 5);
  Request(SceneRequest::Victory);
  Frame();
  ASSERT_EQ(Globals::scene_stack.size(), 2u);
  EXPECT_EQ(Globals::scene_stack.front().get(), &map_scene);
  auto* results = dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene());
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->compact);
  EXPECT_EQ(results->gold_window, nullptr);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
  KR::BattleResults::shared().Clear();
}

}  // namespace results_scene_map_test
