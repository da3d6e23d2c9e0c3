// A save through the pause menu on a full disk, played through input: the player reads why the
// game could not be saved, hears the buzzer, and plays on; the file saved before keeps its bytes
// and nothing half-written is left beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "data/file_tools.h"
#include "data/sound_manager.h"
#include "harness/faulty_storage.h"
#include "play_fixture.h"
#include "state/save_load_utilities.h"
#include "ui/message_item.h"
#include "ui/scene_file.h"
#include "ui/scene_map.h"
#include "ui/window_action.h"
#include "ui/window_message.h"
#include "util/file_manager.h"

namespace {

using platform::Keys;

class SaveOnAFullDisk : public PlayTest {
 protected:
  SaveOnAFullDisk() : PlayTest("save_full_disk") {}
  void TearDown() override {
    Scene_Base::developer_mode = false;
    PlayTest::TearDown();
  }

  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }
  static Scene_File* FileScene() { return dynamic_cast<Scene_File*>(Globals::get_scene()); }


  // Pause, the save row, the save screen (on the slot given, else on the one it offers), and
  // accept there. The file the screen saved to.
  std::string SaveThroughThePauseMenu(int32_t slot = -1) {
    Press(Keys::P);
    const Window_Action* menu = Scene_Base::get_pause_menu();
    EXPECT_TRUE(menu && menu->visible);
    if (!menu) return {};
    EXPECT_TRUE(StepUntil([menu] { return menu->get_openness() == 255; }, 60));
    // The menu keeps the row chosen last; down to the save row (a held direction repeats only
    // after a while, so each press waits that out).
    const auto on_save_row = [menu] { return menu->commands[size_t(menu->get_index())] == Scene_Base::kDeveloperSaveText; };
    for (size_t i = 0; i < menu->commands.size() && !on_save_row(); ++i) {
      Press(Keys::Down);
      runner->Step(15);
    }
    EXPECT_TRUE(on_save_row());
    Press(Keys::Enter);
    EXPECT_TRUE(StepUntil([] { return FileScene() != nullptr; }, 60));
    if (!FileScene()) return {};
    Settle();
    for (int i = 0; i < 4 && slot >= 0 && FileScene()->index != slot; ++i) {
      Press(Keys::Up);
      runner->Step(15);
    }
    const std::string file = Scene_File::make_filename(FileScene()->index) + LoadSaveUtilities::kCurrentSuffix;
    Press(Keys::Enter);
    return file;
  }
};

TEST_F(SaveOnAFullDisk, ThePlayerIsToldHearsTheBuzzerAndPlaysOnAndTheSavedFileKeepsItsBytes) {
  Scene_Base::developer_mode = true;
  Boot("Desktop", 544, 416);
  // First start: the language choice, then a new game in the town.
  ASSERT_TRUE(StepUntil([] { return Globals::scene_stack.size() >= 2; }, 600));
  Press(Keys::Enter);
  ASSERT_TRUE(StepUntil(OnMap, 1500));
  Settle();

  // A first save goes through.
  const std::string saved = SaveThroughThePauseMenu();
  ASSERT_FALSE(saved.empty());
  ASSERT_TRUE(StepUntil(OnMap, 120));
  // Back at the pause menu it was chosen from; the player resumes.
  const Window_Action* menu = Scene_Base::get_pause_menu();
  ASSERT_TRUE(StepUntil([menu] { return menu && menu->visible && menu->get_openness() == 255; }, 120));
  Press(Keys::P);
  ASSERT_TRUE(StepUntil([] { return !Globals::get_scene()->get_paused(); }, 60));
  Settle();
  ASSERT_TRUE(RPG::FileTools::Saves->FileExists(saved));
  const std::vector<uint8_t> bytes = RPG::FileTools::Saves->getBytes(saved);

  // The disk fills up; the next save through the menu goes over the same file.
  auto disk = std::make_shared<harness::FaultyStorage>(RPG::FileTools::Saves->getWinPath(""));
  disk->space_left = 0;
  RPG::FileTools::setSaveManager(disk);
  const RPG::SoundManager& sound = *RPG::SoundManager::get_instance();
  const int32_t buzzes = sound.system_sound_plays("buzzer");
  EXPECT_EQ(SaveThroughThePauseMenu(0), saved);

  // Back on the map, out of the pause, the message says why.
  const std::string told = "The game could not be saved: No space left on device";
  ASSERT_TRUE(StepUntil([&] { return OnMap() && TypedText().find(told) != std::string::npos; }, 600))
      << "on screen: " << TypedText();
  EXPECT_FALSE(Globals::get_scene()->get_paused());
  Shot("full-disk-message");
  EXPECT_EQ(sound.system_sound_plays("buzzer"), buzzes + 1);
  EXPECT_EQ(disk->getBytes(saved), bytes);
  EXPECT_TRUE(disk->GetFiles(LoadSaveUtilities::account_folder(), "*.new").empty());

  // The message closes and the party walks on.
  for (int i = 0; i < 5 && MessageUp(); ++i) {
    Press(Keys::Enter);
    StepUntil([] { return !MessageUp(); }, 30);
  }
  ASSERT_FALSE(MessageUp());
  const int32_t x0 = Player().x, y0 = Player().y;
  Walk(Keys::Down, 1);
  if (Player().x == x0 && Player().y == y0) Walk(Keys::Up, 1);
  EXPECT_NE(std::abs(Player().x - x0) + std::abs(Player().y - y0), 0) << "the party walks";
  EXPECT_TRUE(OnMap());
  Shot("played-on");
}

}  // namespace
