// The sprites of events named by a script line, taken from the sprite set of the map scene.
#include <gtest/gtest.h>

#include <vector>

#include "data/insights_pool.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/script_keywords.h"
#include "render/sprite_character.h"
#include "render/spriteset_map.h"
#include "scene_map_fixture.h"
#include "state/game_temp.h"

namespace scene_map_test {
namespace {

constexpr int32_t kElder = 1;
constexpr int32_t kGuard = 3;

using ScriptSpriteFinder = SceneMapTest;

TEST_F(ScriptSpriteFinder, EventSpritesComeFromTheMapScenesSpriteSet) {
  Scene_Map& scene = Open(kTown, 5, 5);
  Game_Interpreter interpreter;
  const auto& events = Globals::game_map->events;
  const std::vector<Sprite*> guard = interpreter.find_sprite_events_by_string("guard");
  ASSERT_EQ(guard.size(), 1u);
  EXPECT_EQ(guard[0], scene.spriteset->get_sprite_for_event(events.at(kGuard).get()));
  interpreter.event_id = kElder;
  const std::vector<Sprite*> elder = interpreter.find_sprite_events_by_string(std::string(ScriptKeywords::kThisEvent));
  ASSERT_EQ(elder.size(), 1u);
  EXPECT_EQ(elder[0], scene.spriteset->get_sprite_for_event(events.at(kElder).get()));
  EXPECT_NE(elder[0], guard[0]);
}

TEST_F(ScriptSpriteFinder, DuringABattleNoSpritesAreFoundAndThatIsReported) {
  Open(kTown, 5, 5);
  InsightsPool::Reset();
  Globals::game_temp->set_in_battle(true);
  Game_Interpreter interpreter;
  EXPECT_TRUE(interpreter.find_sprite_events_by_string("guard").empty());
  EXPECT_TRUE(InsightsPool::GetMessage().has_value());
  Globals::game_temp->set_in_battle(false);
  InsightsPool::Reset();
}

}  // namespace
}  // namespace scene_map_test
