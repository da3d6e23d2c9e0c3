// The main road, played through input alone: the first start with its language choice, a new game
// in the town, the elder's question, the inn and back, the guard's road to the field, and a save in
// the second file at the roadside crystal. A screenshot of every step is kept in <build>/main_road/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../app/game1_fixture.h"
#include "app/globals.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "util/file_manager.h"

namespace {

using platform::Keys;

constexpr int32_t kTown = 1;
constexpr int32_t kInn = 2;
constexpr int32_t kField = 3;
constexpr int32_t kElderSwitch = 1;

class MainRoad : public Game1Test {
 protected:
  void Shot(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(RPG_BINARY_DIR) / "main_road";
    std::filesystem::create_directories(folder);
    runner->SaveFrame((folder / (name + ".png")).string());
  }

  // Steps until the condition holds; false when it has not after `limit` steps.
  template <class Condition>
  bool StepUntil(Condition done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runner->Step();
    }
    return done();
  }

  // The scene sees the input of the step before: hold the key for two steps and let one pass.
  void Press(Keys key) {
    runner->Key(key, true);
    runner->Step(2);
    runner->Key(key, false);
    runner->Step(2);
  }

  static Game_Player& Player() { return *Globals::game_player; }
  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }
  static bool MessageUp() { return Globals::game_message && Globals::game_message->visible; }

  // Holds the key until the player has walked `tiles` tiles and stands still again.
  void Walk(Keys key, int tiles) {
    const int32_t x0 = Player().x, y0 = Player().y;
    runner->Key(key, true);
    StepUntil([&] { return std::abs(Player().x - x0) + std::abs(Player().y - y0) >= tiles; }, 40 * tiles);
    runner->Key(key, false);
    StepUntil([] { return !Player().get_moving(); }, 40);
  }

  // Presses accept until no message is up any more, one press per box (a press while none is up
  // would talk to the one in front again).
  void CloseMessages() {
    for (int i = 0; i < 10; ++i) {
      runner->Step(20);
      if (!MessageUp()) return;
      Press(Keys::Enter);
      StepUntil([] { return !MessageUp(); }, 30);
    }
  }
};

TEST_F(MainRoad, FirstStartNewGameElderInnFieldAndSave) {
  Boot("Desktop");
  // First start: the intro, then the language choice; the first flag is taken.
  ASSERT_TRUE(StepUntil([] { return Globals::get_scene() && !Globals::scene_stack.empty() &&
                                    Globals::scene_stack.size() >= 2; }, 600));
  Shot("01-language");
  Press(Keys::Enter);
  // Loading ends in a new game on the town map.
  ASSERT_TRUE(StepUntil(OnMap, 1500));
  ASSERT_EQ(Globals::game_map->get_map_id(), kTown);
  runner->Step(30);
  Shot("02-town");
  // The town's grass fills the screen around the party.
  for (const platform::Point at : {platform::Point{100, 250}, platform::Point{1040, 780}, platform::Point{300, 600}}) {
    const platform::Color c = runner->PixelAt(at.X, at.Y);
    EXPECT_TRUE(c.G > c.R && c.G > c.B && c.G > 100) << "(" << at.X << ", " << at.Y << ")";
  }

  // To the elder, west along the row, and talk to him.
  Walk(Keys::Left, Player().x - 9);
  ASSERT_EQ(Player().x, 9);
  Press(Keys::Left);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 60));
  runner->Step(30);
  Shot("03-elder");
  // His lines, then the choice: the first answer.
  Press(Keys::Enter);
  runner->Step(30);
  Press(Keys::Enter);
  runner->Step(30);
  Shot("04-elder-choice");
  CloseMessages();
  EXPECT_TRUE(Globals::game_switches->get_Item(kElderSwitch));

  // Into the inn by its door, past the innkeeper's column, and out by the stairs.
  Walk(Keys::Right, 13 - Player().x);
  Walk(Keys::Up, Player().y - 7);
  Walk(Keys::Right, 1);
  Walk(Keys::Up, 1);
  const bool entered = StepUntil([] { return Globals::game_map->get_map_id() == kInn; }, 120);
  Shot("05-inn-door");
  ASSERT_TRUE(entered) << "the player stands at (" << Player().x << ", " << Player().y << ")";
  runner->Step(60);
  CloseMessages();
  Shot("06-inn");
  Walk(Keys::Down, 1);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown; }, 120));
  runner->Step(60);
  Shot("07-back-in-town");

  // East past the innkeeper and down to the guard on the road, who lets the party through now.
  Walk(Keys::Right, 27 - Player().x);
  Walk(Keys::Down, 11 - Player().y);
  ASSERT_EQ(Player().x, 27);
  ASSERT_EQ(Player().y, 11);
  Press(Keys::Right);
  Press(Keys::Enter);
  CloseMessages();
  const bool crossed = StepUntil([] { return Globals::game_map->get_map_id() == kField; }, 300);
  Shot("08-guard");
  ASSERT_TRUE(crossed) << "the player stands at (" << Player().x << ", " << Player().y << ") facing "
                       << Player().direction;
  runner->Step(60);
  Shot("08-field");

  // The roadside crystal stands north-east of the way in: face it and save in the second file.
  Walk(Keys::Right, 18 - Player().x);
  Press(Keys::Up);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 120));
  runner->Step(30);
  Press(Keys::Down);
  Shot("09-save-screen");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(OnMap, 120));
  runner->Step(30);
  Shot("10-saved");
  EXPECT_TRUE(RPG::FileTools::Saves->FileExists(LoadSaveUtilities::account_folder() + "/file2.sav"));
}

}  // namespace
