// The sprites of events named by a script line, taken from the sprite set of the map scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/insights_pool.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "map/script_keywords.h"
#include "data/particle_data.h"
#include "data/particle_generator_data.h"
#include "render/particle_engine.h"
#include "render/particle_generator.h"
#include "render/sprite_character.h"
#include "render/spriteset_map.h"
#include "scene_map_fixture.h"
#include "state/game_temp.h"

namespace scene_map_test {
namespace {

// Keys of two events in the town map's event table; the tests use them to fetch the expected
// sprites.
constexpr int32_t kElder = 1;
constexpr int32_t kGuard = 3;

using ScriptSpriteFinder = SceneMapTest;

// Both lookups are compared by pointer with what the sprite set returns for the event, so a copy
// or a second sprite for the same event would fail.
TEST_F(ScriptSpriteFinder, EventSpritesComeFromTheMapScenesSpriteSet) {
  Scene_Map& scene = Open(kTown, 5, 5);
  Game_Interpreter interpreter;
  const auto& events = Globals::game_map->events;
  const std::vector<Sprite*> guard = interpreter.find_sprite_events_by_string("guard");
  ASSERT_EQ(guard.size(), 1u);
  EXPECT_EQ(guard[0], scene.spriteset->get_sprite_for_event(events.at(kGuard).get()));
  // The keyword for "this event" carries no name, so the interpreter must know its own event
  // before the lookup.
  interpreter.event_id = kElder;
  const std::vector<Sprite*> elder = interpreter.find_sprite_events_by_string(std::string(ScriptKeywords::kThisEvent));
  ASSERT_EQ(elder.size(), 1u);
  EXPECT_EQ(elder[0], scene.spriteset->get_sprite_for_event(events.at(kElder).get()));
  EXPECT_NE(elder[0], guard[0]);
}

// Script lines put generators on the sprites of the named events and take them off again.
TEST_F(ScriptSpriteFinder, ParticleLinesAttachGeneratorsToTheEventsSpritesAndRemoveThem) {
  // Two script lines each put one generator on the guard, the first naming its records and the
  // second giving their ids. The removal line then takes both off at once, since it names just the
  // event.
  Scene_Map& scene = Open(kTown, 5, 5);
  Game_Interpreter interpreter;
  Sprite* guard = scene.spriteset->get_sprite_for_event(Globals::game_map->events.at(kGuard).get());
  // Generators are matched by their parent sprite, because the engine's list is shared and may
  // hold others.
  const auto on_guard = [&] {
    return std::count_if(Particle_Engine::generators.begin(), Particle_Engine::generators.end(),
                         [&](const auto& g) { return g->parent == guard; });
  };
  auto ember = std::make_unique<RPG::Particle_Data>();
  ember->id = 1;
  // The record is called "Ember" while the script line says "ember", so the lookup by name has to
  // ignore case.
  ember->name = "Ember";
  Globals::data_particles.push_back(std::move(ember));
  auto campfire = std::make_unique<RPG::Particle_Generator_Data>();
  campfire->id = 1;
  campfire->name = "Campfire";
  Globals::data_particle_generators.push_back(std::move(campfire));

  // The size before the test is the reference for both later checks: two more after the attach
  // lines, and the same again after the removal, which shows that no other generator was taken
  // away.
  const size_t before = Particle_Engine::generators.size();
  interpreter.ParseScriptLine(std::string(ScriptKeywords::kParticles) + "guard campfire ember");
  interpreter.ParseScriptLine(std::string(ScriptKeywords::kParticles) + "guard 1 1");
  EXPECT_EQ(on_guard(), 2);
  EXPECT_EQ(Particle_Engine::generators.size(), before + 2);
  interpreter.ParseScriptLine(std::string(ScriptKeywords::kNoParticles) + "guard");
  EXPECT_EQ(on_guard(), 0);
  EXPECT_EQ(Particle_Engine::generators.size(), before);
  Globals::data_particles.clear();
  Globals::data_particle_generators.clear();
}

// The map scene and its guard are present, so the battle flag is what makes the lookup come back
// empty.
TEST_F(ScriptSpriteFinder, DuringABattleNoSpritesAreFoundAndThatIsReported) {
  Open(kTown, 5, 5);
  // Emptied first, so that the message found below was reported by this lookup.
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
