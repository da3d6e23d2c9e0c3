// The main road, played through input alone: the first start with its language choice, a new game
// in the town, the elder's question, the inn and back, the guard's road to the field, and a save in
// the second file at the roadside crystal. Then a second run of the program in the same folders,
// started with --developer, loads the second file from the pause menu and finds the party on the
// field with the elder's answer kept. A screenshot of every step is kept in <build>/main_road/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/program_options.h"
#include "map/game_map.h"
#include "play_fixture.h"
#include "state/game_switches.h"
#include "state/save_load_utilities.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "ui/window_action.h"
#include "ui/message_item.h"
#include "ui/window_message.h"
#include "util/file_manager.h"

namespace {

using platform::Keys;

// A menu takes a held direction once per this many updates: the next press waits them out.
constexpr int kMenuRepeatFrames = 15;

class MainRoad : public PlayTest {
 protected:
  MainRoad() : PlayTest("main_road") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    PlayTest::TearDown();
  }

  // A window of the menu area's own size: nothing is scaled, and frames draw and read back fast.
  void BootSmall() { Boot("Desktop", 544, 416); }

  // The program again, in the same folders, with these command-line options.
  void Restart(const std::vector<std::string>& args) {
    TearDown();
    SetUp();
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse(args, error)) << error;
    Scene_Base::developer_mode = options.developer;
    BootSmall();
  }

  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }
  static Scene_File* FileScene() { return dynamic_cast<Scene_File*>(Globals::get_scene()); }

  // Grass fills the screen around the party: the map is drawn from its own tile sheets.
  void ExpectGrass() const {
    for (const platform::Point at : {platform::Point{50, 125}, platform::Point{520, 390}, platform::Point{150, 300}}) {
      const platform::Color c = runner->PixelAt(at.X, at.Y);
      EXPECT_TRUE(c.G > c.R && c.G > c.B && c.G > 100) << "(" << at.X << ", " << at.Y << ")";
    }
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

TEST_F(MainRoad, FirstStartNewGameElderInnFieldSaveThenSecondRunLoads) {
  BootSmall();
  // First start: the intro, then the language choice; the first flag is taken.
  ASSERT_TRUE(StepUntil([] { return Globals::get_scene() && !Globals::scene_stack.empty() &&
                                    Globals::scene_stack.size() >= 2; }, 600));
  Shot("01-language");
  Press(Keys::Enter);
  // Loading ends in a new game on the town map.
  ASSERT_TRUE(StepUntil(OnMap, 1500));
  ASSERT_EQ(Globals::game_map->get_map_id(), kTown);
  NoEncounters();
  Settle();
  Shot("02-town");
  ExpectGrass();  // the town's

  // To the elder, west along the row, and talk to him.
  Walk(Keys::Left, Player().x - 9);
  ASSERT_EQ(Player().x, 9);
  Press(Keys::Left);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(MessageUp, 60));
  runner->Step(30);
  Shot("03-elder");
  // What the box has typed so far is his text, not the keys the event names it by.
  const std::string typed = TypedText();
  const std::string greeting = "Welcome to Brookvale, travellers.";
  EXPECT_GE(typed.size(), 8u) << typed;
  EXPECT_EQ(typed.substr(0, greeting.size()), greeting.substr(0, typed.size())) << typed;
  EXPECT_EQ(typed.find("elder_"), std::string::npos) << typed;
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
  Settle();
  CloseMessages();
  Shot("06-inn");
  Walk(Keys::Down, 1);
  ASSERT_TRUE(StepUntil([] { return Globals::game_map->get_map_id() == kTown; }, 120));
  Settle();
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
  Settle();
  Shot("08-field");

  // The roadside crystal stands north-east of the way in: face it and save in the second file.
  Walk(Keys::Right, 18 - Player().x);
  Press(Keys::Up);
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return FileScene() != nullptr; }, 120));
  Settle();
  Press(Keys::Down);
  Shot("09-save-screen");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(OnMap, 120));
  // The popup that tells the game is kept waits for a key.
  Talk(false);
  Settle();
  Shot("10-saved");
  EXPECT_TRUE(RPG::FileTools::Saves->FileExists(LoadSaveUtilities::account_folder() + "/file2.sav"));
  const int32_t saved_x = Player().x, saved_y = Player().y, saved_direction = Player().direction;

  // The second run. Start-up loads the slot's own saves, not the save screen's files; an autosave
  // may have written them if the first run took longer than its period. Without them, the second
  // run starts a new game in the town and only the load can bring the party back.
  LoadSaveUtilities::clear_slot(LoadSaveUtilities::current_slot());
  Restart({"--developer"});
  ASSERT_TRUE(StepUntil(OnMap, 1500));
  ASSERT_EQ(Globals::game_map->get_map_id(), kTown);
  EXPECT_FALSE(Globals::game_switches->get_Item(kElderSwitch));
  Settle();
  Shot("11-second-start");
  // Pause, the developer's load row, and the load screen, which offers the newest file: the second.
  Press(Keys::P);
  const Window_Action* menu = Scene_Base::get_pause_menu();
  ASSERT_TRUE(menu && menu->visible);
  ASSERT_TRUE(StepUntil([menu] { return menu->get_openness() == 255; }, 60));
  Press(Keys::Down);
  runner->Step(kMenuRepeatFrames);
  Press(Keys::Down);
  ASSERT_EQ(menu->commands[size_t(menu->get_index())], Scene_Base::kDeveloperLoadText);
  Shot("12-pause-menu");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return FileScene() != nullptr; }, 60));
  EXPECT_EQ(FileScene()->index, 1);
  Settle();
  Shot("13-load-screen");
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return OnMap() && Globals::game_map->get_map_id() == kField; }, 120));
  Settle();
  Shot("14-loaded");
  ExpectGrass();  // the field's
  EXPECT_EQ(Player().x, saved_x);
  EXPECT_EQ(Player().y, saved_y);
  EXPECT_EQ(Player().direction, saved_direction);
  EXPECT_TRUE(Globals::game_switches->get_Item(kElderSwitch));
}

}  // namespace
