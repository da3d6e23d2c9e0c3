// The map scene's table of scene requests: which requests stay pending, which become scenes,
// which are dropped, when they are looked at, and the battle transition.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/globals.h"
#include "map/game_player.h"
#include "scene_map_fixture.h"
#include "state/game_temp.h"

namespace scene_map_test {
namespace {

using Requests = SceneMapTest;

// One map scene serves the whole table. A case puts its text into next_scene, calls
// update_scene_change directly and reads three results: the text still pending, the factory calls
// counted in `made`, and the stack size, which is 2 with a scene over the map and 1 with the map
// alone.
TEST_F(Requests, EachRequestStaysBecomesASceneOrIsDropped) {
  struct Case {
    std::string request;
    bool provided;      // the registry has a factory for it
    bool stays;         // still in next_scene after the update
    bool called;        // a scene was called over the map
  };
  // A factory alone does not decide the outcome: "load" stays pending and "skillshop" is dropped
  // although both are marked as provided. "shop" is listed twice because there the factory does
  // decide: with one it becomes a scene, without one it is cleared.
  const Case cases[] = {
      {"load", true, true, false},           {"developer", true, true, false},
      {"menu", true, false, true},           {"save", true, false, true},
      {"shop", true, false, true},           {"classchange", true, false, true},
      {"victory", true, false, true},        {"chat", true, false, true},
      {"arena", true, false, true},          {"ladder", true, false, true},
      {"selectopponent", true, false, true}, {"messages", true, false, true},
      {"benchmark", true, false, true},      {"shop", false, false, false},
      {"skillshop", true, false, false},     {"no such scene", false, false, false},
  };
  Scene_Map& scene = Open(kTown, 5, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    made = 0;
    const std::optional<SceneRequest> kind = SceneRegistry::parse(c.request);
    // When parse finds no kind for the text there is nothing to register a factory under, but the
    // raw text is still put into next_scene below.
    if (kind && c.provided) Provide(*kind);
    Globals::game_temp->set_next_scene(c.request);
    scene.update_scene_change();
    EXPECT_EQ(Globals::game_temp->get_next_scene(), c.stays ? c.request : "");
    EXPECT_EQ(made, c.called ? 1 : 0);
    EXPECT_EQ(Globals::scene_stack.size(), c.called ? 2u : 1u);
    // Takes the called scene off so that the next case starts with the map alone. Clearing the
    // registry then keeps this factory from answering a later case, such as the "shop" without
    // one.
    if (Globals::get_scene() != &scene) Globals::scene_stack_pop_last();
    SceneRegistry::clear();
  }
}

// The load is still in next_scene after a frame, so the menu request replaces it there and the
// following frame makes the menu scene.
TEST_F(Requests, APendingLoadIsOverwrittenByALaterMenuRequest) {
  Provide(SceneRequest::Menu);
  Scene_Map& scene = Open(kTown, 5, 5);
  Request(SceneRequest::Load);
  Frame();
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "load");
  Request(SceneRequest::Menu);
  Frame();
  EXPECT_EQ(made, 1);
  EXPECT_NE(Globals::get_scene(), &scene);
}

TEST_F(Requests, ARequestWaitsUntilThePlayerStandsOnATile) {
  Provide(SceneRequest::Menu);
  Scene_Map& scene = Open(kTown, 5, 5);
  Game_Player& player = *Globals::game_player;
  player.real_x += 128;  // half a tile on the way
  Request(SceneRequest::Menu);
  scene.update_scene_change();
  EXPECT_EQ(made, 0);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "menu");
  // Back on the tile, the request that stayed pending is carried out without being set again.
  player.real_x -= 128;
  scene.update_scene_change();
  EXPECT_EQ(made, 1);
}

// The first frame starts the transition, 29 more leave it running, and the next one makes the
// battle scene: 31 frames from request to battle.
TEST_F(Requests, TheBattleTransitionFreezesTheMapForThirtyUpdatesThenReplacesTheStack) {
  Provide(SceneRequest::Battle);
  Scene_Map& scene = Open(kTown, 5, 5);
  // Starting from zero lets the last check show that a new count was set along the way.
  Globals::game_player->set_encounter_count(0);
  Request(SceneRequest::Battle);
  Frame();
  ASSERT_TRUE(scene.battle_transition_running);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "battle") << "the request stays until the battle starts";
  const float left_start = scene.left_half_position.X;
  // The player's reserved transfer waits: the map does not step while the halves slide.
  Globals::game_player->reserve_transfer(kInn, 3, 3, 2);
  Frame(29);
  EXPECT_TRUE(scene.battle_transition_running);
  EXPECT_EQ(Globals::game_map->map_id, kTown);
  EXPECT_GT(scene.left_half_position.X, left_start);
  EXPECT_LE(scene.left_half_position.X, scene.left_end_x);
  EXPECT_EQ(made, 0);
  Frame();
  EXPECT_EQ(made, 1);
  ASSERT_EQ(Globals::scene_stack.size(), 1u) << "the battle replaces the whole stack";
  EXPECT_NE(dynamic_cast<MarkerScene*>(Globals::get_scene()), nullptr);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
  EXPECT_GE(Globals::game_player->get_encounter_count(), 1) << "a new count to the next encounter";
}

// The 31 frames are the one that starts the transition and its 30 updates.
TEST_F(Requests, WithoutABattleSceneTheTransitionEndsAndTheMapPlaysOn) {
  Scene_Map& scene = Open(kTown, 5, 5);
  Request(SceneRequest::Battle);
  Frame(31);
  EXPECT_FALSE(scene.battle_transition_running);
  EXPECT_EQ(Globals::get_scene(), &scene);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
}

TEST_F(Requests, GameOverAndNullReplaceTheStackOnlyWhenTheirSceneExists) {
  for (SceneRequest kind : {SceneRequest::GameOver, SceneRequest::Null}) {
    SCOPED_TRACE(std::string(SceneRegistry::request_text(kind)));
    Scene_Map& scene = Open(kTown, 5, 5);
    Request(kind);
    scene.update_scene_change();
    EXPECT_EQ(Globals::get_scene(), &scene) << "no scene: the map stays";
    EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
    Provide(kind);
    // The first try cleared the request, so it has to be set again once the factory exists.
    Request(kind);
    scene.update_scene_change();
    ASSERT_EQ(Globals::scene_stack.size(), 1u);
    EXPECT_NE(dynamic_cast<MarkerScene*>(Globals::get_scene()), nullptr);
    // Empties the stack so that the next kind's map scene is again the sole entry.
    Globals::clear_stack();
  }
}

}  // namespace
}  // namespace scene_map_test
