// The cloud copy of a registered player's save, played through input against the local game
// server (its server-file storage): a newer copy uploaded by another device is offered on the map
// and, once accepted, replaces the game; offline the player starts playing at once. Screenshots are
// kept in <build>/cloud_save/.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "data/preferences.h"
#include "online/scene_changer_log.h"
#include "online/web_services.h"
#include "online_play_fixture.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "ui/scene_map.h"
#include "util/file_manager.h"
#include "app/vocab.h"
#include "data/file_tools.h"
#include "online/social_utilities.h"
#include "online/wire_protocol.h"
#include "ui/scene_file.h"
#include "ui/window_action.h"

namespace cloud_save_test {

using platform::Keys;

constexpr int32_t kMarkVariable = 10;

class CloudSave : public OnlinePlayTest {
 protected:
  CloudSave() : OnlinePlayTest("cloud_save") {}
  void SetUp() override {
    OnlinePlayTest::SetUp();
    // The server keeps the save itself: this suite runs no storage emulator.
    RUVev::WebServices::blob_mode = 0;
    // The server's news were seen: the game goes straight to the map.
    Scene_ChangerLog::changelog_done = true;
  }
  void TearDown() override {
    OnlinePlayTest::TearDown();
    RUVev::WebServices::blob_mode = 1;
  }
  static Scene_Map* MapScene() { return dynamic_cast<Scene_Map*>(Globals::get_scene()); }
  static bool Playing() { return MapScene() && !LoadSaveUtilities::get_load_guard() && !MessageUp(); }
  static void SignInAs(const std::string& user) {
    RPG::Preferences::set_username(user);
    RPG::Preferences::set_password("SAMPLE");
  }
  static void Age(const std::string& file, int seconds) {
    auto& saves = LoadSaveUtilities::saves();
    if (!saves.FileExists(file)) return;
    std::filesystem::last_write_time(saves.getWinPath(file), std::filesystem::file_time_type::clock::now() -
                                                                 std::chrono::seconds(seconds));
  }
  // Presses accept until the question is answered with its first choice.
  void AcceptQuestion() {
    for (int i = 0; i < 6 && MessageUp(); ++i) {
      runner->Step(20);
      Press(Keys::Enter);
    }
  }
};

TEST_F(CloudSave, ANewerCopyFromAnotherDeviceIsOfferedOnTheMapAndReplacesTheGame) {
  BootOn(Endpoint());
  SignInAs("yara");
  ASSERT_TRUE(StepWhileWaiting(Playing, 60)) << "the registered player reached the map";

  // "Another device": a safe save with the mark 5 goes to the cloud.
  Globals::game_variables->set_Item(kMarkVariable, 5);
  LoadSaveUtilities::set_last_web_save_date(std::nullopt);
  LoadSaveUtilities::save_safe();
  ASSERT_TRUE(StepWhileWaiting([] { return LoadSaveUtilities::get_last_web_save_date().has_value(); }))
      << "the upload completed";

  // This device plays on from an older game: mark 1, saved an hour before, never uploaded.
  Globals::game_variables->set_Item(kMarkVariable, 1);
  LoadSaveUtilities::save_temp();
  Age(LoadSaveUtilities::get_temp_save_file(), 3600);
  Age(LoadSaveUtilities::get_safe_save_file(), 3600);
  LoadSaveUtilities::saves().DeleteFile(LoadSaveUtilities::kUploadArchive);
  LoadSaveUtilities::set_last_web_save_date(std::nullopt);

  // The periodic check finds the copy newer; the map asks.
  LoadSaveUtilities::refresh_save_time();
  ASSERT_TRUE(StepWhileWaiting(MessageUp)) << "the question came";
  runner->Step(150);
  Shot("1_newer_copy");
  EXPECT_NE(TypedText().find("newer save"), std::string::npos) << TypedText();
  AcceptQuestion();
  ASSERT_TRUE(StepWhileWaiting([] { return Playing() && Globals::game_variables->get_Item(kMarkVariable) == 5; }))
      << "the cloud game was loaded";
  Shot("2_cloud_game");
  EXPECT_TRUE(LoadSaveUtilities::saves().FileExists(
      LoadSaveUtilities::backup_file_name(LoadSaveUtilities::kTemporaryKind, LoadSaveUtilities::current_slot())))
      << "the local game is kept as the backup";
}

TEST_F(CloudSave, OfflineTheRegisteredPlayerStartsWithoutWaitingForTheCloud) {
  BootOn(kOfflineEndpoint);
  SignInAs("yara");
  ASSERT_TRUE(StepWhileWaiting(Playing, 60)) << "a new game on the map";
  EXPECT_FALSE(LoadSaveUtilities::get_cloud_newer());
  runner->Step(30);
  EXPECT_TRUE(Playing()) << "nothing asked";
}

// The cloud copy as `scripts/play --server` keeps it: in the blob store that the server signs for.
class CloudCopy : public CloudSave {
 protected:
  static void SetUpTestSuite() { StartServer(true); }
  void SetUp() override {
    CloudSave::SetUp();
    RUVev::WebServices::blob_mode = 1;
    Scene_Base::developer_mode = true;  // the pause menu's save row opens the save screen
    if (storage_port() <= 0) GTEST_SKIP() << "the storage emulator is not installed (scripts/setup)";
  }
  void TearDown() override {
    Scene_Base::developer_mode = false;
    CloudSave::TearDown();
    device_.reset();
  }
  // Starts the game as `user` and waits for the map.
  void PlayAs(const std::string& user) {
    BootOn(Endpoint());
    UseStorage();
    SignInAs(user);
  }
  // The same account on another device: the game ends, and starts again on an empty save folder.
  void OnAnotherDevice(const std::string& user) {
    runner.reset();
    RPG::FileTools::Reset();
    RPG::Preferences::Reset();
    LoadSaveUtilities::Reset();
    device_.emplace();
    platform::SetFoldersRoot(device_->path());
    PlayAs(user);
  }
  static bool InStore(const std::string& user) {
    std::string xml;
    if (StorageAdmin().ListBlobs(std::string(Wire::kContainerSaves), &xml) != 200) return false;
    // The slot's copy is named after the account, whatever separates the name from the slot.
    return xml.find("<Name>" + user + "_") != std::string::npos || xml.find("<Name>" + user + "/") != std::string::npos;
  }
  // Pause, the save row, and the save screen's first offer, as a player saves at a crystal.
  void SaveOnTheSaveScreen() {
    Press(Keys::P);
    const Window_Action* menu = Scene_Base::get_pause_menu();
    ASSERT_TRUE(menu && menu->visible);
    ASSERT_TRUE(StepUntil([menu] { return menu->get_openness() == 255; }, 60));
    const auto on_save_row = [menu] {
      return menu->commands[size_t(menu->get_index())] == Scene_Base::kDeveloperSaveText;
    };
    for (size_t i = 0; i < menu->commands.size() && !on_save_row(); ++i) {
      Press(Keys::Down);
      runner->Step(kRepeatFrames);
    }
    ASSERT_TRUE(on_save_row());
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return dynamic_cast<Scene_File*>(Globals::get_scene()) != nullptr; }, 60));
    Settle();
    Press(Keys::Enter);
    ASSERT_TRUE(StepUntil([] { return MapScene() != nullptr; }, 60));
  }

  std::optional<harness::TempDir> device_;
};

TEST_F(CloudCopy, AGameSavedOnTheSaveScreenIsInTheStoreAndRecoversOnAnotherDevice) {
  PlayAs("yara");
  const bool playing = StepWhileWaiting(Playing, 60);
  ASSERT_TRUE(playing) << "the registered player reached the map: " << TypedText();
  Globals::game_variables->set_Item(kMarkVariable, 7);
  ASSERT_NO_FATAL_FAILURE(SaveOnTheSaveScreen());
  ASSERT_TRUE(StepWhileWaiting([] { return InStore("yara"); }, 20)) << "the save did not reach the store";
  Shot("3_saved_to_the_cloud");

  // No local save on the new device: the start takes the cloud copy.
  OnAnotherDevice("yara");
  ASSERT_TRUE(StepWhileWaiting(Playing, 60)) << "the new device did not reach the map: " << TypedText();
  EXPECT_EQ(Globals::game_variables->get_Item(kMarkVariable), 7) << "the game saved on the other device";
  Shot("4_recovered");
}

TEST_F(CloudCopy, RecoveringASlotWithNoCloudCopyTellsThePlayer) {
  PlayAs("vera");
  ASSERT_TRUE(StepWhileWaiting(Playing, 60));
  SocialUtilities::connesso = true;  // what the scheduler's ping sets once the server answers
  NoEncounters();
  Globals::game_variables->set_Item(kMarkVariable, 3);
  // Options, Advanced, "Recover cloud save", and the answer that recovers.
  ASSERT_NO_FATAL_FAILURE(OpenPage(kOptionsPage));
  Nav(Keys::Right);
  for (int i = 0; i < 12 && Current().text != Vocab::advanced_options_1; ++i) Nav(Keys::Down);
  ASSERT_EQ(Current().text, Vocab::advanced_options_1);
  Nav(Keys::Right);
  for (int i = 0; i < 12 && Current().text != Vocab::advanced_options_2; ++i) Nav(Keys::Down);
  ASSERT_EQ(Current().text, Vocab::advanced_options_2);
  Nav(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting(MessageUp)) << "the recovery asks first";
  // The answers come once the question is written out: the second one recovers.
  for (int i = 0; i < 10 && !(Globals::get_message_window() && Globals::get_message_window()->active); ++i) {
    runner->Step(20);
    Press(Keys::Enter);
  }
  ASSERT_TRUE(Globals::get_message_window()->active) << "no answers to choose from";
  Press(Keys::Down);
  Press(Keys::Enter);
  ASSERT_TRUE(StepWhileWaiting([] { return TypedText().find(Vocab::cloud_none.substr(0, 20)) != std::string::npos; }))
      << "the player is told there is no copy: " << TypedText();
  runner->Step(60);
  Shot("5_no_cloud_copy");
  EXPECT_EQ(Globals::game_variables->get_Item(kMarkVariable), 3) << "the game goes on as it was";
  SocialUtilities::connesso = false;
}

}  // namespace cloud_save_test
