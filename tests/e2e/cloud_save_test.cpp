// The cloud copy of a registered player's save, played through input against the local game
// server (its server-file storage): a newer copy uploaded by another device is offered on the map
// and, once accepted, replaces the game; offline the player starts playing at once. Screenshots are
// kept in <build>/cloud_save/.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "data/preferences.h"
#include "online/scene_changer_log.h"
#include "online/web_services.h"
#include "online_play_fixture.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "ui/scene_map.h"
#include "util/file_manager.h"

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

}  // namespace cloud_save_test
