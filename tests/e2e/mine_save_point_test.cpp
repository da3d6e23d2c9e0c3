// The old mine's save crystal and loose ceiling played through input: the crystal saves through
// the save screen with word that it did and keeps the place and the lights, the pebbles take hp
// and show it over the party, the collapse ends the game, and three presses on the game-over
// screen bring the party back to the crystal in the lit mine.
// Screenshots are kept in <build>/mine_save_point/.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/graphics_management.h"
#include "data/account_preferences.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "render/autolight_settings.h"
#include "render/gameplay_message.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_gameover.h"
#include "ui/scene_map.h"
#include "util/file_manager.h"

namespace {

using platform::Color;
using platform::Keys;

// The crystal stands at (14, 23), the loose ceiling lies at (10, 23).
constexpr int32_t kCrystalX = 14, kCeilingX = 10;

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

class MineSavePoint : public PlayTest {
 protected:
  MineSavePoint() : PlayTest("mine_save_point") {}

  static int32_t MapId() { return Globals::game_map->get_map_id(); }
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
};

TEST_F(MineSavePoint, TheCeilingEndsTheGameAndTheCrystalBringsTheLitMineBack) {
  Boot("Desktop", 544, 416);
  RPG::Preferences::get_instance()->language = 1;
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 2000));
  NoEncounters();
  runner->Step(30);
  Player().reserve_transfer(kField, kDoorX, kDoorY - 1, 2);
  ASSERT_TRUE(StepUntil([] { return MapId() == kField && !Player().get_transfer(); }, 120));
  runner->Step(40);
  Walk(Keys::Down, 1);
  ASSERT_TRUE(StepUntil([] { return MapId() == kMine; }, 120));
  ASSERT_TRUE(StepUntil([] { return Player().x == kEntryX && Player().y == kEntryY; }, 60));
  runner->Step(60);
  const Autolight_Settings lit = *Globals::autolight_settings;
  ASSERT_TRUE(lit.enabled);

  // The crystal, from the cell west of it: it hums, and saves as the town's and the road's do,
  // through the save screen, with word that the game is kept.
  Walk(Keys::Right, kCrystalX - 1 - Player().x);
  Press(Keys::Right);
  Talk(true);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 120))
      << "the mine crystal offers no save screen";
  Settle();
  Shot("01-crystal-save-screen");
  const std::string file = Scene_File::make_filename(0) + LoadSaveUtilities::kCurrentSuffix;
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(file));
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 120));
  ASSERT_TRUE(StepUntil(MessageUp, 120)) << "no word that the game was saved";
  runner->Step(30);
  Shot("01-crystal-saved");
  EXPECT_NE(TypedText().find("Saved"), std::string::npos) << TypedText();
  EXPECT_TRUE(RPG::FileTools::Saves->FileExists(file)) << "no save file written";
  Talk(false);
  Settle();
  EXPECT_EQ(Globals::game_variables->get_save_map_id(), kMine);
  EXPECT_EQ(Globals::game_variables->get_save_x(), kCrystalX - 1);

  // Pebbles: a loss of hp, shown as a number over the party.
  Walk(Keys::Left, Player().x - kCeilingX);
  Talk(false);
  ASSERT_TRUE(StepUntil([] { return MapScene() && !MapScene()->gameplay_messages.empty(); }, 30));
  Shot("02-pebbles");
  EXPECT_TRUE(AllDigits(MapScene()->gameplay_messages.front()->text)) << MapScene()->gameplay_messages.front()->text;

  // Back onto the loose ceiling: it gives way and the game is over.
  Walk(Keys::Right, 1);
  Walk(Keys::Left, 1);
  Talk(false);
  ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_Gameover*>(Globals::get_scene()) != nullptr; }, 120));
  runner->Step(70);
  Shot("03-game-over");

  // Three presses: back at the crystal, in the mine lit as it was when the crystal was touched.
  for (int i = 0; i < 3 && !MapScene(); ++i) {
    Press(Keys::Enter);
    runner->Step(10);
  }
  ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 60));
  ASSERT_TRUE(StepUntil([] { return !MessageUp() && !Globals::graphics->fading_in; }, 120));
  runner->Step(60);
  Shot("04-continued");
  EXPECT_EQ(MapId(), kMine);
  EXPECT_EQ(Player().x, kCrystalX - 1);
  const Autolight_Settings& now = *Globals::autolight_settings;
  EXPECT_TRUE(now.enabled);
  EXPECT_TRUE(now.player_light);
  EXPECT_EQ(now.ambient_color, lit.ambient_color);
  EXPECT_EQ(now.light_color, lit.light_color);
  EXPECT_EQ(now.obstacle_mode, lit.obstacle_mode);
  // Lit beside the torch.
  EXPECT_GT(CellBrightness(Player().x + 1, Player().y), 60);
}

}  // namespace
