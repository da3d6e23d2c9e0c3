// The game-over screen in the running game: three presses bring the party back to the save point
// in a new map scene, and without a save point the return is refused. And the null scene the game
// can be parked in, which BACK leaves for a fresh map scene.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "battle/game_battler.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "scene_file_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "ui/scene_gameover.h"
#include "ui/scene_null.h"

using platform::Keys;

class SceneGameoverTest : public CoreSceneTest {
 protected:
  // The game-over screen as the battle and the map show it: alone on the stack.
  Scene_Gameover* ShowGameOver() {
    Globals::clear_stack();
    auto scene = std::make_unique<Scene_Gameover>();
    Scene_Gameover* shown = scene.get();
    Globals::scene_stack_push(std::move(scene));
    EXPECT_TRUE(runner->Step());
    return shown;
  }
  static void StoreSavePoint(int32_t map_id) {
    Game_Variables& v = *Globals::game_variables;
    v.set_Item(Scene_Gameover::kSavePointXVariable, 16);
    v.set_Item(Scene_Gameover::kSavePointYVariable, 13);
    v.set_Item(Scene_Gameover::kSavePointMapVariable, map_id);
    v.set_Item(Scene_Gameover::kSavePointDirectionVariable, 8);
  }
};

TEST_F(SceneGameoverTest, ThreePressesBringThePartyBackToTheSavePoint) {
  StoreSavePoint(1);
  // The hero fell in the battle that ended the game.
  Game_Actor& hero = *Globals::game_party->get_actor_members().at(0);
  hero.set_hp(0);
  if (!hero.state(Game_Battler::kDeathState)) hero.add_state(Game_Battler::kDeathState, 1, nullptr);
  ASSERT_TRUE(hero.state(Game_Battler::kDeathState));
  Scene_Gameover* scene = ShowGameOver();
  EXPECT_TRUE(Globals::graphics->fading_in);
  for (int32_t i = 0; i < 10; ++i) {
    ASSERT_TRUE(runner->Step());
    EXPECT_LE(std::abs(scene->bobbing_sprite.y - 208), 4);
  }
  EXPECT_EQ(scene->progress, Scene_Gameover::kStartProgress) << "the caption is still invisible";

  // A press during the fade-in ends it; the first two presses keep the screen.
  Press(Keys::Enter);
  EXPECT_FALSE(Globals::graphics->fading_in);
  EXPECT_EQ(scene->progress, 42);
  Press(Keys::Enter);
  EXPECT_EQ(scene->progress, 72);
  EXPECT_EQ(Globals::get_scene(), scene);

  Press(Keys::Enter);
  // A new map scene over the game-over screen, which stays below it.
  ASSERT_EQ(Globals::scene_stack.size(), 2u);
  EXPECT_NE(dynamic_cast<PlainScene*>(Globals::get_scene()), nullptr);
  EXPECT_EQ(Globals::game_map->get_map_id(), 1);
  EXPECT_EQ(Globals::game_player->x, 16);
  EXPECT_EQ(Globals::game_player->y, 13);
  EXPECT_EQ(Globals::game_player->direction, 8);
  EXPECT_EQ(hero.get_hp(), hero.get_maxhp());
  EXPECT_FALSE(hero.state(Game_Battler::kDeathState)) << "a hero back on its feet still counts as dead";
}

TEST_F(SceneGameoverTest, TheScreenSaysHowToGoOnAndTakesTheCancelKeyAlike) {
  StoreSavePoint(1);
  Scene_Gameover* scene = ShowGameOver();
  ASSERT_TRUE(runner->Step(Scene_Gameover::kFadeInSteps + 5));
  // The prompt's white letters on the dark screen, along its line near the bottom.
  int32_t lit = 0;
  for (int32_t y = 355; y < 375; ++y)
    for (int32_t x = 40; x < 504; x += 2) lit += Virtual(x, y).R > 200 && Virtual(x, y).B > 200;
  EXPECT_GT(lit, 40) << "no text tells the player what to do";
  Press(Keys::Escape);
  EXPECT_EQ(scene->progress, 42);
  Press(Keys::Enter);
  EXPECT_EQ(scene->progress, 72);
}

TEST_F(SceneGameoverTest, WithoutASavePointTheReturnIsRefusedAndNothingChanges) {
  StoreSavePoint(0);
  const int32_t x = Globals::game_player->x, y = Globals::game_player->y;
  Game_Actor& hero = *Globals::game_party->get_actor_members().at(0);
  hero.set_hp(1);
  Scene_Gameover* scene = ShowGameOver();
  for (int32_t press = 0; press < 3; ++press) Press(Keys::Enter);
  EXPECT_EQ(scene->progress, Scene_Gameover::kContinueProgress);
  ASSERT_EQ(Globals::scene_stack.size(), 1u);
  EXPECT_EQ(Globals::get_scene(), scene);
  EXPECT_EQ(Globals::game_player->x, x);
  EXPECT_EQ(Globals::game_player->y, y);
  EXPECT_EQ(hero.get_hp(), 1);
}

TEST_F(SceneGameoverTest, TheNullSceneWaitsForBackAndThenStartsAFreshMap) {
  Globals::clear_stack();
  auto parked = std::make_unique<Scene_Null>();
  const Scene_Base* null_scene = parked.get();
  Globals::scene_stack_push(std::move(parked));
  Press(Keys::Enter);
  Press(Keys::S);
  EXPECT_EQ(Globals::get_scene(), null_scene);
  Press(Keys::X);
  ASSERT_EQ(Globals::scene_stack.size(), 1u);
  EXPECT_NE(dynamic_cast<PlainScene*>(Globals::get_scene()), nullptr);
}
