// The old mine played through input, from a new game put before the mine's door on the field: the
// way in lights the mine and the player's torch, the campfire smokes and glows with particles, the
// foreman gives the cave-in quest, the lever clears the cave-in once the mine is made again, two
// lumps of ore settle the quest and the side quest's collect objective, and the way out puts the
// lights off. A screenshot of every step is kept in <build>/mine_scripts/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/graphics_management.h"
#include "data/account_preferences.h"
#include "data/rpg_map.h"
#include "map/game_map.h"
#include "battle_ui/scene_new_victory.h"
#include "play_fixture.h"
#include "render/autolight_settings.h"
#include "render/particle_engine.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/quest_log.h"
#include "ui/scene_map.h"
#include "util/local_dictionary.h"

namespace {

using platform::Color;
using platform::Keys;

// The foreman stands at (12, 20), the lever at (15, 21), the ore vein at (8, 21); the cave-in fills
// columns 16 and 17 from row 17 down, and the lever turns it into the mine's ground.
constexpr int32_t kCaveInX = 16, kCaveInY = 21;
constexpr int32_t kGround = 1632;
constexpr const char* kQuest = "cave_in";
constexpr const char* kSideQuest = "ore_run";

class MineScripts : public PlayTest {
 protected:
  MineScripts() : PlayTest("mine_scripts") {}

  static int32_t MapId() { return Globals::game_map->get_map_id(); }



  static const Quest_Log* Quest() {
    for (const auto& log : Globals::game_party->quest_logs)
      if (log && log->name == kQuest) return log.get();
    return nullptr;
  }

  // The frame's colour at the centre of a grid of cells around the player.
  std::vector<Color> FieldCells() const {
    std::vector<Color> cells;
    const Game_Map& map = *Globals::game_map;
    for (int32_t dy = -5; dy <= 5; dy += 2)
      for (int32_t dx = -7; dx <= 7; dx += 2)
        cells.push_back(runner->PixelAt(std::clamp((Player().x + dx) * 32 + 16 - map.display_x / 8, 0, 543),
                                        std::clamp((Player().y + dy) * 32 + 16 - map.display_y / 8, 0, 415)));
    return cells;
  }

  static std::vector<int32_t> StepIds(const Quest_Log& log) {
    std::vector<int32_t> ids;
    for (const auto& step : log.steps)
      if (step) ids.push_back(step->id);
    return ids;
  }
};

TEST_F(MineScripts, LightsParticlesQuestsAndTheCaveInOnOneVisit) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 2000));
  NoEncounters();
  runner->Step(30);

  // Put before the door on the field, the player walks in.
  Player().reserve_transfer(kField, kDoorX, kDoorY - 1, 2);
  ASSERT_TRUE(StepUntil([] { return MapId() == kField && !Player().get_transfer(); }, 120));
  runner->Step(40);
  EXPECT_FALSE(Globals::autolight_settings->get_enabled()) << "a new game starts unlit";
  const std::vector<Color> field_before = FieldCells();
  Walk(Keys::Down, 1);
  ASSERT_TRUE(StepUntil([] { return MapId() == kMine; }, 120)) << "at (" << Player().x << ", " << Player().y << ")";
  ASSERT_TRUE(StepUntil([] { return Player().x == kEntryX && Player().y == kEntryY; }, 60));
  runner->Step(60);
  Shot("01-mine");

  // The lights and the torch are on; the player's cell is lit, a far corner of the view dark.
  EXPECT_TRUE(Globals::autolight_settings->get_enabled());
  EXPECT_TRUE(Globals::autolight_settings->player_light);
  EXPECT_GT(CellBrightness(kEntryX + 1, kEntryY), 60) << "beside the torch";
  EXPECT_LT(CellBrightness(kEntryX + 7, kEntryY - 6), 30) << "far from every light";
  // Embers and smoke over the fire.
  EXPECT_EQ(Particle_Engine::generators.size(), 2u);
  EXPECT_FALSE(Particle_Engine::particles.empty());

  // The foreman starts the cave-in quest at its first step, whose text the quest table has.
  Walk(Keys::Up, 2);
  Talk();
  Shot("02-foreman");
  const Quest_Log* quest = Quest();
  ASSERT_NE(quest, nullptr);
  EXPECT_TRUE(quest->get_isStarted());
  EXPECT_EQ(StepIds(*quest), std::vector<int32_t>{1});
  ASSERT_TRUE(quest->steps[0]);
  ASSERT_NE(Globals::quest_dictionary, nullptr);
  EXPECT_TRUE(Globals::quest_dictionary->contains(quest->steps[0]->text)) << quest->steps[0]->text;

  // The lever: the mine is made again on the same spot, with the cave-in turned into ground.
  Walk(Keys::Right, 2);
  Press(Keys::Right);
  runner->Step(10);
  const int cave_in = CellBrightness(kCaveInX, kCaveInY);
  const int ground = CellBrightness(kCaveInX - 4, kCaveInY);
  Shot("03-lever");
  Talk();
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map()->data.get(kCaveInX, kCaveInY, 0) == kGround; }, 120));
  ASSERT_TRUE(StepUntil([] { return !Player().get_transfer(); }, 60));
  runner->Step(60);
  Shot("04-cave-in-cleared");
  EXPECT_EQ(Player().x, kCaveInX - 2);
  EXPECT_EQ(MapId(), kMine);
  EXPECT_NE(CellBrightness(kCaveInX, kCaveInY), cave_in);
  EXPECT_NEAR(CellBrightness(kCaveInX, kCaveInY), ground, 40) << "lit like the ground as far from the torch";
  EXPECT_EQ(Particle_Engine::generators.size(), 2u) << "the fire burns on after the mine is made again";

  // The foreman asks for ore; two lumps from the vein settle the quest and the side quest's
  // collect objective, and the results he shows read the side quests again.
  Walk(Keys::Left, 2);
  Press(Keys::Up);
  Talk();
  EXPECT_EQ(StepIds(*Quest()), (std::vector<int32_t>{1, 2}));
  Walk(Keys::Left, 3);
  Press(Keys::Left);
  Talk();
  Talk();
  Walk(Keys::Right, 3);
  Press(Keys::Up);
  Talk();
  runner->Step(5);
  Shot("05-ore-delivered");
  EXPECT_EQ(StepIds(*Quest()), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(Quest()->get_isCompleted());
  const auto& quests = Globals::game_sidequests;
  const auto ore_run = std::find_if(quests.begin(), quests.end(), [](const auto& q) { return q->name == kSideQuest; });
  ASSERT_NE(ore_run, quests.end());
  const size_t index = size_t((*ore_run)->index);
  ASSERT_LT(index, Globals::game_party->sidequest_completion.size());
  // Two bats still to hunt: the ore (2 of 5) and the visit (1 of 5) are done.
  EXPECT_FLOAT_EQ(Globals::game_party->sidequest_completion[index], 0.6f);

  // The foreman shows the results, which settle the side quests; accept leaves them.
  StepUntil([] { return dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()) != nullptr; }, 60);
  for (int press = 0; press < 40 && dynamic_cast<KR::Scene_NewVictory*>(Globals::get_scene()); ++press) {
    Press(Keys::Enter);
    runner->Step(10);
  }
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }, 120));
  // The foreman's thanks come after the results.
  Talk(false);
  runner->Step(30);

  // Out by the way back: the lights go off before the field is shown.
  Walk(Keys::Down, 2);
  Walk(Keys::Down, 1);
  ASSERT_TRUE(StepUntil([] { return MapId() == kField && !Player().get_transfer(); }, 120));
  runner->Step(40);
  Shot("06-field");
  EXPECT_FALSE(Globals::autolight_settings->get_enabled());
  EXPECT_FALSE(Globals::autolight_settings->player_light);
  // The field's own tiles are drawn, not the sky backdrop behind the map, in their own colours:
  // the mine's dimming has gone with it. The player stands where the field was first seen, so
  // the cells around are the same ground as then (a townsperson may have walked onto one).
  ASSERT_TRUE(StepUntil([] { return Globals::graphics->can_pause(); }, 120)) << "the fade-in ends";
  EXPECT_EQ(Player().x, kDoorX);
  EXPECT_EQ(Player().y, kDoorY - 1);
  const std::vector<Color> field_after = FieldCells();
  int grass = 0, same = 0;
  for (size_t i = 0; i < field_after.size(); ++i) {
    const Color c = field_after[i], was = field_before[i];
    grass += c.G > c.R && c.G > c.B && c.G > 100;
    same += std::abs(c.R - was.R) <= 8 && std::abs(c.G - was.G) <= 8 && std::abs(c.B - was.B) <= 8;
  }
  const int cells = int(field_after.size());
  EXPECT_GT(grass * 2, cells) << grass << " of " << cells << " cells show bright grass";
  EXPECT_GE(same * 10, cells * 9) << same << " of " << cells << " cells as bright and coloured as before the mine";
}

}  // namespace
