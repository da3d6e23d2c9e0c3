// The heroes' numbers as a player reads them: each hero of a new game sets out with a weapon of
// their own and a characteristic they are best at, so no status page reads the same number in every
// row; and the experience the results scene says a hero still needs is what the status page says.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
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
#include "data/equip.h"
#include "menus/node_menu_status.h"
#include "play_fixture.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"

namespace heroes_numbers_test {

using platform::Color;
using platform::Keys;
using platform::Rectangle;

constexpr int32_t kStatusPage = 1, kCharacteristics = 8, kMaxHp = 14;

// Where the status page draws the figures of its characteristic rows, from the description's
// corner: each at the right end of its row, the first column's rows from the left, the second's
// 96 pixels on.
struct CellAt {
  int32_t dx, dy;
};
constexpr CellAt kCharacteristicFigures[kCharacteristics] = {{78, 101},  {78, 119},  {174, 101}, {174, 119},
                                                             {78, 143}, {78, 161}, {174, 143}, {174, 161}};
constexpr int32_t kFigureWidth = 32, kFigureHeight = 16;
// The hp figure of a hero's row, from the row's corner.
constexpr CellAt kHpFigure = {176, 46};

class HeroesNumbers : public PlayTest {
 protected:
  HeroesNumbers() : PlayTest("heroes_numbers") {}

  // The strokes of the white figures drawn in a rectangle, on whatever shade of the window's blue
  // lies under them there.
  std::vector<bool> Strokes(const Rectangle& r) const {
    std::vector<bool> strokes;
    for (int y = r.Y; y < r.Bottom(); ++y)
      for (int x = r.X; x < r.Right(); ++x) {
        const Color c = runner->PixelAt(x, y);
        strokes.push_back(c.R > 200 && c.G > 200 && c.B > 200);
      }
    return strokes;
  }
  static int Lit(const std::vector<bool>& strokes) { return int(std::count(strokes.begin(), strokes.end(), true)); }
  // How many different pictures a list holds.
  static size_t Distinct(const std::vector<std::vector<bool>>& pictures) {
    size_t distinct = 0;
    for (auto at = pictures.begin(); at != pictures.end(); ++at) distinct += std::find(pictures.begin(), at, *at) == at;
    return distinct;
  }
};

TEST_F(HeroesNumbers, EachHeroOfANewGameHasAProfileOfTheirOwnOnTheStatusPage) {
  StartOnTheMap();
  ASSERT_NO_FATAL_FAILURE(OpenPage(kStatusPage));
  Nav(Keys::Right);
  const size_t heroes = Globals::game_party->actors.size();
  ASSERT_EQ(heroes, 3u);
  std::set<int32_t> strongest;
  std::set<int32_t> weapons;
  std::map<std::string, int32_t> max_hp;
  std::vector<std::vector<bool>> hp_shown;
  for (size_t i = 0; i < heroes; ++i) {
    if (i > 0) Nav(Keys::Down);
    Settle();
    runner->Step(10);
    const auto* page = dynamic_cast<const Node_Menu_Status::Node_Status*>(&Current());
    ASSERT_NE(page, nullptr) << "hero " << i << ": no status page under the cursor";
    const Game_Actor* hero = page->actor();
    ASSERT_NE(hero, nullptr);
    SCOPED_TRACE(hero->get_name());
    Shot("status_" + hero->get_name());
    const Rectangle description = RowRect(page, 0);
    ASSERT_GT(description.Height, 0) << "the description is not drawn";
    // The figures of the eight characteristic rows as drawn: eight times the same figure, as at
    // 2 in every row, would be eight identical pictures.
    std::vector<std::vector<bool>> figures;
    for (const CellAt& cell : kCharacteristicFigures) {
      const std::vector<bool> figure =
          Strokes({description.X + cell.dx, description.Y + cell.dy, kFigureWidth, kFigureHeight});
      EXPECT_GT(Lit(figure), 10) << "no figure drawn at " << cell.dx << "," << cell.dy;
      figures.push_back(figure);
    }
    EXPECT_GT(Distinct(figures), 1u) << "every characteristic reads the same figure";
    // The numbers the page writes in its characteristic rows.
    std::array<int32_t, kCharacteristics> shown{};
    for (int32_t p = 0; p < kCharacteristics; ++p) shown[size_t(p)] = hero->parameter_value(p);
    EXPECT_FALSE(std::all_of(shown.begin(), shown.end(), [](int32_t v) { return v == 2; }))
        << "every characteristic reads 2";
    const auto best = std::max_element(shown.begin(), shown.end());
    EXPECT_EQ(std::count(shown.begin(), shown.end(), *best), 1) << "no single characteristic stands out";
    strongest.insert(int32_t(best - shown.begin()));
    ASSERT_NE(hero->get_weapon(), nullptr) << "sets out empty-handed";
    weapons.insert(hero->get_weapon()->id);
    // A new hero's hp is whole: the hp figure of its row is its maximum.
    EXPECT_EQ(hero->get_hp(), hero->parameter_value(kMaxHp));
    max_hp[hero->get_game_class()->get_cName()] = hero->parameter_value(kMaxHp);
    const Rectangle row = RowRect(page->parent, int32_t(i));
    ASSERT_GT(row.Height, 0);
    const std::vector<bool> hp = Strokes({row.X + kHpFigure.dx, row.Y + kHpFigure.dy, kFigureWidth, kFigureHeight});
    EXPECT_GT(Lit(hp), 10) << "no hp figure drawn";
    hp_shown.push_back(hp);
  }
  EXPECT_EQ(strongest.size(), heroes) << "two heroes are best at the same characteristic";
  EXPECT_EQ(weapons.size(), heroes) << "two heroes hold the same weapon";
  EXPECT_EQ(Distinct(hp_shown), heroes) << "two heroes' rows show the same hp";
  // The fencer sets out with the most hp, the mage with the least.
  ASSERT_EQ(max_hp.size(), heroes);
  EXPECT_GT(max_hp["Fencer"], max_hp["Ranger"]);
  EXPECT_GT(max_hp["Ranger"], max_hp["Mage"]);
  CloseMenu();
}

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
