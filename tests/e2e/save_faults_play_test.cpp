// Saves under faults, played through input: a save at the pause menu's save row on a full disk
// shows its error over the map and keeps the earlier save and the game; a start whose current save
// is gone asks, offers the backup, loads it on the player's answer and autosaves again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/file_tools.h"
#include "harness/faulty_storage.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "online/offline_scheduler.h"
#include "play_fixture.h"
#include "state/game_party.h"
#include "state/save_load_utilities.h"
#include "ui/scene_base.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "ui/window.h"
#include "ui/window_action.h"
#include "ui/window_base.h"
#include "util/file_manager_storage_folder.h"

namespace {

using platform::Keys;
using LSU = LoadSaveUtilities;

constexpr int kMenuRepeatFrames = 15;

class SaveFaultsPlay : public PlayTest {
 protected:
  SaveFaultsPlay() : PlayTest("save_faults") {}
  void TearDown() override {
    Scene_Base::invalidatePauseMenu();
    Scene_Base::developer_mode = false;
    PlayTest::TearDown();
    Window::Reset();
    Window_Base::Reset();
  }

  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }
  static Scene_File* FileScene() { return dynamic_cast<Scene_File*>(Globals::get_scene()); }
  static std::string Text() {
    std::string text;
    for (const std::string& line : Globals::game_message->text_lines) text += line + "\n";
    return text;
  }

  // A first start in developer mode up to the map of a new game.
  void StartOnMap() {
    Scene_Base::developer_mode = true;
    Boot("Desktop", 544, 416);
    ASSERT_TRUE(StepUntil([] { return Globals::scene_stack.size() >= 2; }, 600));
    Press(Keys::Enter);  // the language
    ASSERT_TRUE(StepUntil(OnMap, 1500));
    ASSERT_TRUE(StepUntil([] { return Globals::graphics->can_pause(); }, 120));
  }

  // The pause menu's developer save row, then the first slot of the save screen.
  void SaveFromPauseMenu() {
    Press(Keys::P);
    const Window_Action* menu = Scene_Base::get_pause_menu();
    ASSERT_TRUE(menu && menu->visible);
    ASSERT_TRUE(StepUntil([menu] { return menu->get_openness() == 255; }, 60));
    for (int i = 0; i < 10 && menu->commands[size_t(menu->get_index())] != Scene_Base::kDeveloperSaveText; ++i) {
      Press(Keys::Down);
      runner->Step(kMenuRepeatFrames);
    }
    ASSERT_EQ(menu->commands[size_t(menu->get_index())], Scene_Base::kDeveloperSaveText);
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return FileScene() != nullptr; }, 60));
    ASSERT_TRUE(StepUntil([] { return !FileScene()->transition_in; }, 60));
    for (int i = 0; i < 100 && FileScene()->index != 0; ++i) {
      Press(Keys::Up);
      runner->Step(kMenuRepeatFrames);
    }
    ASSERT_EQ(FileScene()->index, 0);
    Press(Keys::Enter);
  }
};

TEST_F(SaveFaultsPlay, ASaveOnAFullDiskShowsItsErrorAndKeepsTheEarlierSaveAndTheGame) {
  StartOnMap();
  const std::string file = Scene_File::make_filename(0) + LSU::kCurrentSuffix;
  Globals::game_party->gold = 10;
  SaveFromPauseMenu();
  ASSERT_TRUE(StepUntil(OnMap, 120));
  const auto saved = RPG::FileTools::Saves->getBytes(file);

  // The disk fills up.
  auto& folder = dynamic_cast<FileManager_StorageFolder&>(*RPG::FileTools::Saves);
  auto full = std::make_shared<harness::FaultyStorage>(folder.baseFolder());
  full->space_left = 0;
  RPG::FileTools::setSaveManager(full);
  Globals::game_party->gold = 20;
  SaveFromPauseMenu();
  ASSERT_TRUE(StepUntil([] { return OnMap() && Globals::game_message->visible; }, 120));
  runner->Step(30);
  Shot("01-save-failed");
  EXPECT_NE(Text().find("could not be saved"), std::string::npos) << Text();
  EXPECT_NE(Text().find("No space left on device"), std::string::npos) << Text();
  EXPECT_EQ(full->getBytes(file), saved);
  EXPECT_FALSE(full->FileExists(Scene_File::make_filename(0) + LSU::kNewSuffix));

  // The message closes and the game goes on.
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil([] { return !Globals::game_message->visible; }, 60));
  const int32_t x = Player().x;
  Walk(x > 3 ? Keys::Left : Keys::Right, 1);
  EXPECT_NE(Player().x, x);
}

TEST_F(SaveFaultsPlay, AStartWithoutTheCurrentSaveOffersTheBackupLoadsItAndAutosaves) {
  StartOnMap();
  Globals::game_party->gold = 55;
  ASSERT_TRUE(LSU::save_temp());
  Globals::game_party->gold = 66;
  ASSERT_TRUE(LSU::save_temp());
  const std::string current = LSU::get_temp_save_file();
  RPG::FileTools::Saves->DeleteFile(current);

  // The program again, in the same folders.
  TearDown();
  SetUp();
  Boot("Desktop", 544, 416);
  ASSERT_TRUE(StepUntil([] { return Globals::game_message && Globals::game_message->visible &&
                                    Globals::game_message->choice_count > 0; }, 1500));
  runner->Step(30);
  Shot("02-backup-offered");
  EXPECT_FALSE(OnMap()) << "no new game before the player answers";
  EXPECT_NE(Text().find(LSU::kBackupChoice), std::string::npos) << Text();
  const int32_t count = Globals::game_message->choice_count;
  for (int32_t i = 1; i < count; ++i) Press(Keys::Down);  // the backup is the last choice
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(OnMap, 300));
  Shot("03-backup-loaded");
  EXPECT_EQ(Globals::game_party->gold, 55);

  // The session began with a load: the autosave runs all the same.
  ASSERT_TRUE(Globals::offline_scheduler);
  EXPECT_FALSE(Globals::offline_scheduler->paused());
  Globals::game_party->gold = 77;
  Globals::offline_scheduler->Request(OfflineScheduler::kAutosaveTask);
  ASSERT_TRUE(RPG::FileTools::Saves->FileExists(current));
  LSU::load_complete(current);
  EXPECT_EQ(Globals::game_party->gold, 77);
}

}  // namespace
