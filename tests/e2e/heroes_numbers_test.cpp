// The heroes' numbers as a player reads them: the experience the results scene says a hero still
// needs is what the status page says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/scene_new_victory.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_target_enemy.h"
#include "map/game_map.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "menus/node_menu_status.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_party.h"

namespace heroes_numbers_test {

using platform::Keys;

constexpr int32_t kStatusPage = 1;

class HeroesNumbers : public PlayTest {
 protected:
  HeroesNumbers() : PlayTest("heroes_numbers") {}
};

// The results' "Next" once the count is done reads the status page's "To next Level" for each hero.
TEST_F(HeroesNumbers, TheResultsNextIsTheStatusPagesToNextLevelOnceTheCountIsDone) {
  StartOnTheMap();
  Globals::game_system->encounter_disabled = false;
  SeedRules(20261219);
  Player().reserve_transfer(kField, 20, 12, 6);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kField && !Player().get_transfer(); }, 120));
  Settle();
  ASSERT_TRUE(WalkUntilAnEncounter()) << "no encounter on the field";
  const auto battle_scene = [] { return dynamic_cast<Scene_Battle*>(Globals::get_scene()); };
  const auto results = [] { return dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()); };
  ASSERT_TRUE(StepUntil([&] { return battle_scene() != nullptr; }, 300));
  // Plain attacks on the first foe until the battle is over.
  Scene_Battle& battle = *battle_scene();
  for (int frame = 0; frame < 30000 && battle_scene(); ++frame) {
    if (!battle.command_window->active || battle.get_animation() || battle.wait_count) {
      runner->Step();
      continue;
    }
    Press(Keys::Enter);
    if (battle.target_enemy_window->visible) {
      runner->Step(kRepeatFrames);
      Press(Keys::Enter);
    }
  }
  ASSERT_TRUE(StepUntil([&] { return results() != nullptr; }, 600)) << "the battle was not won";
  KR::Scene_NewVictory& scene = *results();
  const std::vector<Game_Actor*> heroes = Globals::game_party->get_actor_members();
  const auto counted = [&] {
    for (size_t i = 0; i < heroes.size(); ++i)
      if (scene.shown_exp[i] < static_cast<float>(heroes[i]->exp)) return false;
    return true;
  };
  ASSERT_TRUE(StepUntil([&] { return results() != &scene || counted(); }, 3000))
      << "the experience never stops counting";
  ASSERT_EQ(results(), &scene) << "the results went by before their count was read";
  runner->Step(2);
  ASSERT_EQ(results(), &scene);
  Shot("results_counted");
  std::vector<std::string> next;
  for (size_t i = 0; i < heroes.size(); ++i) next.push_back(std::to_string(scene.shown_to_next(i)));
  // On through the results (level-up points to whatever the cursor stands on) to the field.
  for (int press = 0; press < 200 && !MapScene(); ++press) {
    Press(press % 4 == 3 ? Keys::Down : Keys::Enter);
    runner->Step(12);
  }
  ASSERT_NE(MapScene(), nullptr) << "the results never gave way to the field";
  Settle();
  NoEncounters();
  ASSERT_NO_FATAL_FAILURE(OpenPage(kStatusPage));
  Nav(Keys::Right);
  for (size_t i = 0; i < heroes.size(); ++i) {
    if (i > 0) Nav(Keys::Down);
    const auto* page = dynamic_cast<const Node_Menu_Status::Node_Status*>(&Current());
    ASSERT_NE(page, nullptr);
    const Game_Actor* hero = page->actor();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(next.at(size_t(hero->get_index())), hero->get_next_rest_exp_s()) << hero->get_name();
  }
  CloseMenu();
}

}  // namespace heroes_numbers_test
