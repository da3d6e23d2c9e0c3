// The choice between the local save and the cloud copy, with no server: the local times and the
// margins, the periodic check, the questions, and what a download that succeeds or fails does to
// the local files.
#include <chrono>
#include <filesystem>

#include "app/vocab.h"
#include "data/preferences.h"
#include "online/proc_factory.h"
#include "online/procedure_data.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "save_fixture.h"
#include "util/zip_manager.h"

namespace SaveCloudTest {

using Data = std::shared_ptr<ProcedureData>;
using Params = LoadSaveUtilities::SaveBlobParams;

const auto kBase = std::chrono::sys_seconds(std::chrono::seconds(1'700'000'000));

class SaveCloud : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    Vocab::Initialize();  // the built-in texts of the questions
    LoadSaveUtilities::set_scenes(scenes_);
    Globals::game_temp->set_next_scene("");
  }
  void TearDown() override {
    RPG::Preferences::set_username("");
    SaveGameTest::TearDown();
  }

  // A player with an online account; safe saves then make the upload archive.
  static void Register() {
    RPG::Preferences::set_username("keeper");
    LoadSaveUtilities::is_registered = [] { return true; };
  }
  static std::string SafeFile() { return LoadSaveUtilities::get_safe_save_file(); }

  // A save of the running game in a slot file of that kind, written at `seconds` after the base time.
  static void SaveAt(const char* kind, int seconds) {
    const std::string file = LoadSaveUtilities::save_new(LoadSaveUtilities::account_folder(), kind, 0);
    std::filesystem::last_write_time(Saves().getWinPath(file),
                                     std::chrono::file_clock::from_sys(kBase + std::chrono::seconds(seconds)));
  }
  static Common::DateTimeOffset At(int seconds) {
    return Common::DateTimeOffset::FromUtc(kBase + std::chrono::seconds(seconds));
  }
  static Data TimeReply(int seconds, const std::string& digest) {
    auto data = std::make_shared<ProcedureData>();
    data->set(ProcFactory::kCloudSaveTime, static_cast<int32_t>(At(seconds).ToUnixTimeSeconds()));
    data->set(ProcFactory::kCloudSaveDigest, digest);
    return data;
  }
  static Data Failure(const std::string& text) {
    auto data = std::make_shared<ProcedureData>();
    data->set(ProcedureData::kReplyText, text);
    return data;
  }
  static bool LoadRequested() { return Globals::game_temp->get_next_scene() == Scene_Loading::kLoadRequest; }

  std::shared_ptr<FakeSaveScenes> scenes_ = std::make_shared<FakeSaveScenes>();
};

}  // namespace SaveCloudTest

using namespace SaveCloudTest;

TEST_F(SaveCloud, TheNewerLocalFileCountsAndTheCloudNeedsItsMarginOnlyAtStartUp) {
  const struct {
    int temp, safe;  // seconds; negative: no such file
    bool temp_chosen;
  } files[] = {{0, 0, false}, {5, 0, true}, {0, 5, false}, {-1, 3, false}, {3, -1, true}};
  for (const auto& f : files) {
    LoadSaveUtilities::clear_slot(0);
    if (f.temp >= 0) SaveAt(LoadSaveUtilities::kTemporaryKind, f.temp);
    if (f.safe >= 0) SaveAt(LoadSaveUtilities::kSafeKind, f.safe);
    LoadSaveUtilities::RefreshLocalSaveTimes();
    EXPECT_EQ(LoadSaveUtilities::get_local_save_file(), f.temp_chosen ? TempFile() : SafeFile())
        << f.temp << " " << f.safe;
    EXPECT_EQ(LoadSaveUtilities::get_local_save_time(), At(std::max(f.temp, f.safe)));
  }

  // Local save at +3; a cloud copy 29 s later is newer only for a time check, 31 s later for both.
  for (const auto& [cloud, at_start_up] : {std::pair{32, false}, std::pair{34, true}}) {
    LoadSaveUtilities::set_last_web_save_date(Params{At(cloud), "d", true});
    LoadSaveUtilities::RefreshLocalSaveTimes();
    EXPECT_EQ(LoadSaveUtilities::get_cloud_newer(), at_start_up) << cloud;
    LoadSaveUtilities::ApplySaveTime(TimeReply(cloud, "d"));
    EXPECT_TRUE(LoadSaveUtilities::get_cloud_newer()) << cloud;
  }
}

TEST_F(SaveCloud, APeriodicCheckChangesNothingWithinTenSecondsAndComparesDigestsBeyond) {
  Register();
  LoadSaveUtilities::save_safe();  // makes the upload archive
  const std::string mine = *LoadSaveUtilities::getMd5Url(LoadSaveUtilities::kUploadArchive);
  LoadSaveUtilities::set_last_web_save_date(Params{At(100), mine, true});

  LoadSaveUtilities::scheduled_refresh_cloud_time_completed(true, TimeReply(110, "other"));
  EXPECT_FALSE(LoadSaveUtilities::get_cloud_newer());
  EXPECT_EQ(LoadSaveUtilities::get_last_web_save_date()->date, At(100));

  LoadSaveUtilities::scheduled_refresh_cloud_time_completed(true, TimeReply(200, mine));
  EXPECT_FALSE(LoadSaveUtilities::get_cloud_newer()) << "our own upload";
  EXPECT_EQ(LoadSaveUtilities::get_last_web_save_date()->date, At(200));

  LoadSaveUtilities::scheduled_refresh_cloud_time_completed(true, TimeReply(300, "other"));
  EXPECT_TRUE(LoadSaveUtilities::get_cloud_newer());

  LoadSaveUtilities::scheduled_refresh_cloud_time_completed(false, Failure("ERROR:down"));
  EXPECT_EQ(LoadSaveUtilities::get_last_web_save_date()->date, At(300)) << "a failed check changes nothing";
}

TEST_F(SaveCloud, OfflineTheRegisteredPlayerGetsTheLocalGameAndTheUnregisteredNeverWaits) {
  Play();
  LoadSaveUtilities::save_temp();
  Globals::game_variables->set_Item(10, 99);
  for (bool registered : {false, true}) {
    SCOPED_TRACE(registered);
    if (registered) Register();
    LoadSaveUtilities::set_last_web_save_date(Params{At(200'000'000), "d", true});
    LoadSaveUtilities::ApplySaveTime(TimeReply(200'000'000, "d"));  // the cloud copy is newer
    Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
    bool loaded = LoadSaveUtilities::determine_load_file();
    // Offline the cloud is skipped once: the request stays for the next frame, which loads.
    EXPECT_EQ(loaded, !registered);
    if (!loaded) {
      EXPECT_TRUE(LoadRequested());
      EXPECT_TRUE(LoadSaveUtilities::get_skip_cloud());
      EXPECT_FALSE(LoadSaveUtilities::get_load_guard());
      loaded = LoadSaveUtilities::determine_load_file();
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(Globals::game_variables->get_Item(10), 3);
    Globals::game_variables->set_Item(10, 99);
  }
}

TEST_F(SaveCloud, AnInstalledDownloadKeepsTheLocalFilesAsBackupsAndIsLoadedNext) {
  Register();
  Play();
  LoadSaveUtilities::save_temp();
  // The cloud copy: a save of the same game with another value, zipped as an upload.
  Globals::game_variables->set_Item(10, 42);
  const std::string upload =
      LoadSaveUtilities::save_new(LoadSaveUtilities::account_folder(), LoadSaveUtilities::kUploadKind, 0);
  RPG::FileTools::ZipSaves->packFile(RUVev::WebServices::kSaveDownloadFile, upload);
  Saves().DeleteFile(upload);
  const std::vector<uint8_t> local = Bytes(TempFile());

  Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
  LoadSaveUtilities::on_save_downloaded(true, std::make_shared<ProcedureData>());
  EXPECT_FALSE(LoadSaveUtilities::get_load_guard());
  EXPECT_FALSE(Saves().FileExists(TempFile()));
  EXPECT_EQ(Bytes(TempBackup()), local);
  RunLoadRequest();
  EXPECT_EQ(Globals::game_variables->get_Item(10), 42);
}

// The cloud copy comes from outside: a valid archive may hold anything. Only a save that loads is
// installed, and only a local copy that loads takes the place of a backup.
TEST_F(SaveCloud, ADownloadKeepsAGoodBackupAndInstallsOnlyASaveThatLoads) {
  Register();
  Play();
  LoadSaveUtilities::save_temp();
  LoadSaveUtilities::save_temp();
  const std::vector<uint8_t> good_backup = Bytes(TempBackup());
  std::vector<uint8_t> cut = Bytes(TempFile());
  cut.resize(cut.size() / 2);
  Write(TempFile(), cut);
  const std::string entry = LoadSaveUtilities::cloud_archive_entry(0);
  const auto Download = [&](const std::string& file) {
    RPG::FileTools::ZipSaves->packFile(RUVev::WebServices::kSaveDownloadFile, file);
    Saves().DeleteFile(file);
    Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
    LoadSaveUtilities::on_save_downloaded(true, std::make_shared<ProcedureData>());
    Saves().DeleteFile(RUVev::WebServices::kSaveDownloadFile);
  };

  // Garbage under the right name: nothing is installed and the local files stay as they were.
  Write(entry, std::vector<uint8_t>(4000, 0x5A));
  Download(entry);
  EXPECT_FALSE(Saves().FileExists(SafeFile()));
  EXPECT_FALSE(Saves().FileExists(entry));
  EXPECT_EQ(Bytes(TempFile()), cut);
  EXPECT_EQ(Bytes(TempBackup()), good_backup);

  // A cloud save that loads is installed; the cut local file is kept aside, not as the backup.
  Globals::game_variables->set_Item(10, 42);
  Download(LoadSaveUtilities::save_new(LoadSaveUtilities::account_folder(), LoadSaveUtilities::kUploadKind, 0));
  EXPECT_TRUE(Saves().FileExists(SafeFile()));
  EXPECT_EQ(Bytes(TempBackup()), good_backup);
  EXPECT_EQ(Bytes(TempFile() + LoadSaveUtilities::kUnloadedSuffix), cut);
  RunLoadRequest();
  EXPECT_EQ(Globals::game_variables->get_Item(10), 42);
}

TEST_F(SaveCloud, AFailedDownloadNeverTouchesTheLocalGame) {
  Register();
  Play();
  LoadSaveUtilities::save_temp();
  const std::vector<uint8_t> local = Bytes(TempFile());

  // The player asked for the cloud copy in play: the download fails, the game goes on.
  LoadSaveUtilities::ApplySaveTime(TimeReply(200'000'000, "d"));
  LoadSaveUtilities::cloudNewerChoiceMade(0);
  EXPECT_TRUE(LoadRequested());
  LoadSaveUtilities::on_save_downloaded(false, Failure("ERROR:timeout"));
  EXPECT_FALSE(LoadRequested());
  EXPECT_EQ(scenes_->errors, std::vector<std::string>{Vocab::cloud_download_failed});
  EXPECT_EQ(Bytes(TempFile()), local);
  EXPECT_FALSE(LoadSaveUtilities::get_cloud_newer());

  // The server has no copy: the cloud is skipped for the next choice, nothing is asked.
  const std::string missing = "ERROR:" + std::string(Wire::kBlobMissingStatus) + " Not Found";
  LoadSaveUtilities::on_save_downloaded(false, Failure(missing));
  EXPECT_TRUE(LoadSaveUtilities::get_skip_cloud());
  EXPECT_EQ(scenes_->questions, 0);
  EXPECT_EQ(Bytes(TempFile()), local);
}

TEST_F(SaveCloud, WithNoLocalSaveAFailingDownloadOffersToPlayOffline) {
  Register();
  LoadSaveUtilities::on_save_downloaded(false, Failure("ERROR:timeout"));
  ASSERT_EQ(scenes_->questions, 1);
  EXPECT_EQ(scenes_->question, Vocab::cloud_download_failed);
  EXPECT_TRUE(LoadSaveUtilities::get_load_guard()) << "no second download behind the question";

  scenes_->Choose(Vocab::cloud_download_answers[0]);  // try again
  EXPECT_FALSE(LoadSaveUtilities::get_load_guard());
  EXPECT_TRUE(LoadRequested());
  EXPECT_FALSE(LoadSaveUtilities::get_skip_cloud());

  LoadSaveUtilities::on_save_downloaded(false, Failure("ERROR:timeout"));
  scenes_->Choose(Vocab::cloud_download_answers[1]);  // play offline
  EXPECT_TRUE(LoadSaveUtilities::get_skip_cloud());
  Globals::game_variables->set_Item(10, 99);
  EXPECT_TRUE(LoadSaveUtilities::determine_load_file()) << "a new game";
  EXPECT_EQ(Globals::game_variables->get_Item(10), 0);
}

TEST_F(SaveCloud, TheRecoveryQuestionComesOnlyAfterATimeCheckAndDecliningKeepsEverything) {
  Register();
  Play();
  LoadSaveUtilities::save_temp();
  const std::vector<uint8_t> local = Bytes(TempFile());

  LoadSaveUtilities::getSaveTimeCompleteForced(false, Failure("ERROR:down"));
  EXPECT_EQ(scenes_->questions, 0);
  EXPECT_EQ(scenes_->errors, std::vector<std::string>{Vocab::cloud_time_failed});

  LoadSaveUtilities::getSaveTimeCompleteForced(true, TimeReply(200'000'000, "d"));
  ASSERT_EQ(scenes_->questions, 1);
  scenes_->Choose(Vocab::cloud_overwrite_texts[2]);  // keep
  EXPECT_FALSE(LoadRequested());
  EXPECT_EQ(Bytes(TempFile()), local);

  LoadSaveUtilities::getSaveTimeCompleteForced(true, TimeReply(200'000'000, "d"));
  scenes_->Choose(Vocab::cloud_overwrite_texts[3]);  // replace: the download comes first
  EXPECT_TRUE(LoadRequested());
  EXPECT_TRUE(LoadSaveUtilities::get_cloud_newer());
  EXPECT_EQ(Bytes(TempFile()), local);
}

TEST_F(SaveCloud, TheMapAsksOnceWhenTheCloudIsNewerAndDecliningKeepsPlaying) {
  LoadSaveUtilities::InstallCloud();
  Register();
  Play();
  LoadSaveUtilities::save_temp();
  LoadSaveUtilities::ApplySaveTime(TimeReply(200'000'000, "d"));
  LoadSaveUtilities::update_cloud_save();
  ASSERT_EQ(scenes_->questions, 1);
  EXPECT_EQ(scenes_->question.rfind(Vocab::cloud_newer_message, 0), 0u);
  scenes_->Choose(Vocab::cloud_newer_answers[1]);
  for (int frame = 0; frame < 3; ++frame) LoadSaveUtilities::update_cloud_save();
  EXPECT_EQ(scenes_->questions, 1);
  EXPECT_FALSE(LoadRequested());
  EXPECT_EQ(Globals::game_variables->get_Item(10), 3);
}
