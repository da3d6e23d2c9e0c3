// Cloud saves against the local game server and the storage emulator: the upload, time and
// download procedures, the start-up choice of the newer copy, the support and damaged-save uploads
// into the configured storage, and the checkpoint upload.
#include <chrono>
#include <filesystem>

#include "app/globals.h"
#include "blob_signing.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "game_server.h"
#include "online/proc_factory.h"
#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "social_fixture.h"
#include "state/game_analitics.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "ui/scene_loading.h"
#include "util/binary_reader.h"
#include "util/file_manager.h"
#include "util/memory_stream.h"
#include "util/zip_manager.h"
#include "app/game_options.h"
#include "harness/sample_database.h"
#include "data/short_table.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "state/game_party.h"
#include "util/clock.h"
#include "util/random.h"

namespace CloudSaveOnlineTest {

// A string_view does not turn into a std::string by itself, so the wire constants pass through
// here wherever an owned string is needed.
std::string S(std::string_view text) { return std::string(text); }

// Each test plays one device holding slot 0 of a seeded player. Cloud copies come from
// UploadFromElsewhere through the game's own upload procedure, local copies are written straight
// into the save folder, and Admin reads the storage without the game's procedures to see what
// really arrived.
class CloudSaveOnline : public SocialTest::SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    // A skip inside the base SetUp only leaves that function, so this one has to stop by itself
    // before it touches the save manager or logs in.
    if (IsSkipped()) return;
    RPG::FileTools::setSaveManager(RPG::FileTools::Saves);
    LoadSaveUtilities::Reset();
    Globals::game_temp = std::make_shared<Game_Temp>();
    // A seeded player with a public record: a new one would join the matchmaking of the other
    // tests of this server without a record.
    player_ = {"wren", "SAMPLE", "Wren", ""};
    LogIn(player_);
    RPG::Preferences::set_password(player_.password);
    RPG::Preferences::Save();
    // The last argument is the save slot. The download procedure takes no slot of its own, so the
    // latest setup_blob call decides which copy it asks for; the first test calls it again with 2
    // to reach a slot without one.
    RUVev::WebServices::setup_blob(player_.user, player_.display, 0);
  }
  void TearDown() override {
    LoadSaveUtilities::Reset();
    RPG::Preferences::set_username("");
    // The zip manager is a global that UploadFromElsewhere packs through, so it is dropped here
    // rather than left for the next test.
    RPG::FileTools::ZipSaves.reset();
    SocialFixture::TearDown();
  }

  static FileManager& Saves() { return *RPG::FileTools::Saves; }
  static void Write(const std::string& name, const std::string& text) {
    auto file = Saves().OpenStreamWrite(name);
    file->Write(text.data(), text.size());
  }
  // The bytes are taken as they are, zeros included, so a binary save compares whole.
  static std::string Read(const std::string& name) {
    const std::vector<uint8_t> bytes = Saves().getBytes(name);
    return {bytes.begin(), bytes.end()};
  }
  // The slot's save as another device uploads it: zipped under the upload name, then recorded.
  void UploadFromElsewhere(const std::string& save) {
    const std::string entry = LoadSaveUtilities::cloud_archive_entry(0);
    Write(entry, save);
    // An archive of an earlier call must not mix with this one, so packing starts without a file
    // of that name.
    Saves().DeleteFile(LoadSaveUtilities::kUploadArchive);
    RPG::FileTools::ZipSaves->packFile(LoadSaveUtilities::kUploadArchive, entry);
    // The entry was only the source for the packing. Left behind, it would be a local copy of a
    // save that is meant to come from another device.
    Saves().DeleteFile(entry);
    auto upload = ProcFactory::Save_Upload_Proc(LoadSaveUtilities::kUploadArchive, nullptr);
    upload->data->set(ProcFactory::kCloudSaveSlot, std::string("0"));
    // The digest is that of the zipped archive, not of the save inside it. The first test expects
    // the same value back from the time request.
    upload->data->set(ProcFactory::kCloudSaveDigest, *LoadSaveUtilities::getMd5Url(LoadSaveUtilities::kUploadArchive));
    const SocialTest::ProcResult result = Run(upload);
    // A failed assertion only leaves this helper; the calling test goes on and fails again at its
    // own checks.
    ASSERT_TRUE(result.ok) << result.data->get<std::string>(ProcedureData::kReplyText).value_or("");
  }
  // Moves the file's modification time into the past, which lets a test change which copy counts
  // as newer without waiting.
  static void AgeLocalFile(const std::string& name, int seconds) {
    std::filesystem::last_write_time(Saves().getWinPath(name), std::filesystem::file_time_type::clock::now() -
                                                                    std::chrono::seconds(seconds));
  }
  // Signs with the default storage key of GameServerOptions, so it matches only while the emulator
  // runs with that default.
  BlobSigning::Client Admin() const {
    return BlobSigning::Client(blob_port(), S(Wire::kLocalStorageAccount),
                               BlobSigning::KeySigner(GameServerOptions{}.storage_key));
  }
  static bool LoadRequested() { return Globals::game_temp->get_next_scene() == Scene_Loading::kLoadRequest; }

  OnlineWorld::Player player_;
};

}  // namespace CloudSaveOnlineTest

using namespace CloudSaveOnlineTest;

TEST_F(CloudSaveOnline, AnUploadedSaveReportsItsTimeAndDigestAndDownloadsWhole) {
  // Slot 1 was never uploaded. The request still succeeds, and the absent time entry is what tells
  // that there is no copy.
  auto empty = Run(ProcFactory::Save_Time_Proc(player_.user, player_.password, "1", nullptr));
  ASSERT_TRUE(empty.ok) << "no copy yet is no failure";
  EXPECT_FALSE(empty.data->contains(ProcFactory::kCloudSaveTime));

  // The five seconds leave room for a cloud time that is rounded down or read from a slightly
  // different clock.
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(5);
  UploadFromElsewhere("the cloud game");
  const std::string digest = *LoadSaveUtilities::getMd5Url(LoadSaveUtilities::kUploadArchive);
  auto time = Run(ProcFactory::Save_Time_Proc(player_.user, player_.password, "0", nullptr));
  ASSERT_TRUE(time.ok);
  const LoadSaveUtilities::SaveBlobParams cloud = LoadSaveUtilities::translateSaveTime(true, time.data);
  EXPECT_EQ(cloud.md5, digest);
  EXPECT_GT(cloud.date.utc, before);

  const std::vector<uint8_t> archive = Saves().getBytes(LoadSaveUtilities::kUploadArchive);
  // With the local archive gone, the bytes compared below can only come from the storage. The
  // download lands under its own file name.
  Saves().DeleteFile(LoadSaveUtilities::kUploadArchive);
  ASSERT_TRUE(Run(ProcFactory::Save_Download_Proc(nullptr)).ok);
  EXPECT_EQ(Saves().getBytes(RUVev::WebServices::kSaveDownloadFile), archive);

  // Another slot has no copy: the download fails with the storage's "missing" status.
  RUVev::WebServices::setup_blob(player_.user, player_.display, 2);
  auto missing = Run(ProcFactory::Save_Download_Proc(nullptr));
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.data->get<std::string>(ProcedureData::kReplyText)->find(Wire::kBlobMissingStatus),
            std::string::npos);
}

TEST_F(CloudSaveOnline, TheStartUpTakesTheCloudCopyOnlyWhenItIsNewerByMoreThanTheMargin) {
  // Only saves that load are installed or kept as backups: two real games of the sample.
  harness::SampleDatabase sample;
  for (auto& table : XnaExtensions::Content_Load_Binary_KR<RPG::ShortTable>("data/Passages"))
    Globals::data_system->passages.push_back(*table);
  Common::Time::Update();
  // Fixed seeds keep the random draws of the two new games the same from run to run.
  Globals::random = std::make_unique<Random>(1);
  Globals::presentation_random = std::make_unique<Random>(2);
  Globals::game_options = std::make_shared<Game_Options>();
  // Makes a complete loadable save and returns its bytes, leaving no file behind. The gold is the
  // mark that tells the copies apart: 111 for the cloud, 222 for the local one.
  const auto Game = [](int32_t gold) {
    LoadSaveUtilities::start_new_game();
    Globals::game_party->gold = gold;
    LoadSaveUtilities::save_new(std::string("made.sav"));
    const std::vector<uint8_t> bytes = Saves().getBytes("made.sav");
    Saves().DeleteFile("made.sav");
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string cloud_game = Game(111), local_game = Game(222);
  const std::string temp = LoadSaveUtilities::get_temp_save_file();
  Saves().CreateDirectory(LoadSaveUtilities::account_folder());
  // Uploaded before the local file is written, so the local file has the later time in the first
  // round.
  UploadFromElsewhere(cloud_game);

  // The local save was made after the upload: it stays.
  Write(temp, local_game);
  LoadSaveUtilities::onSlotChanged(false);
  // The load request marks the end of the comparison with the cloud, so the flags are read only
  // after it.
  ASSERT_TRUE(StepUntil([] { return LoadRequested(); }));
  EXPECT_FALSE(LoadSaveUtilities::get_cloud_newer());
  EXPECT_FALSE(LoadSaveUtilities::cloud_takes_choice());

  // The local save is an hour older than the cloud copy: the cloud copy is downloaded and takes its place.
  AgeLocalFile(temp, 3600);
  // The request of the first round would otherwise end the next wait at once, before the second
  // comparison is done.
  Globals::game_temp->set_next_scene("");
  LoadSaveUtilities::onSlotChanged(false);
  ASSERT_TRUE(StepUntil([] { return LoadRequested(); }));
  ASSERT_TRUE(LoadSaveUtilities::get_cloud_newer());
  ASSERT_TRUE(LoadSaveUtilities::cloud_takes_choice());
  EXPECT_TRUE(LoadSaveUtilities::get_load_guard());
  // The guard is up while the cloud copy is fetched and put in place; the files are looked at only
  // once it is down.
  ASSERT_TRUE(StepUntil([] { return !LoadSaveUtilities::get_load_guard(); }));
  EXPECT_TRUE(LoadRequested()) << "the next frame loads it";
  EXPECT_EQ(Read(LoadSaveUtilities::get_safe_save_file()), cloud_game);
  EXPECT_FALSE(Saves().FileExists(temp));
  // The replaced local save is not lost: its bytes, with the 222 gold, move to the backup of slot
  // 0 while the temporary file disappears.
  EXPECT_EQ(Read(LoadSaveUtilities::backup_file_name(LoadSaveUtilities::kTemporaryKind, 0)), local_game);
  EXPECT_FALSE(LoadSaveUtilities::cloud_takes_choice()) << "now the local save is the cloud copy";
}

TEST_F(CloudSaveOnline, SupportDamagedSaveAndCheckpointUploadsReachTheConfiguredStorage) {
  LoadSaveUtilities::InstallCloud();
  Saves().CreateDirectory(LoadSaveUtilities::account_folder());
  Write(LoadSaveUtilities::get_temp_save_file(), "a game");
  BlobSigning::Client admin = Admin();

  ASSERT_TRUE(Run(ProcFactory::Save_Support_Proc("K7Q", nullptr)).ok);
  std::string bytes;
  // The support code becomes part of the blob name, under the player's own folder, and the stored
  // bytes must equal the archive left in the save folder.
  EXPECT_EQ(admin.GetBlob(S(Wire::kContainerSupport),
                          player_.user + "/" + S(Wire::kSupportBlobPrefix) + "K7Q" + S(Wire::kSupportBlobSuffix),
                          &bytes),
            200);
  EXPECT_EQ(bytes, Read(ProcFactory::kSupportArchive));

  Write("broken.sav", "damaged bytes");
  LoadSaveUtilities::upload_damaged("broken.sav");
  const std::string damaged = player_.user + "/" + S(Wire::kDamagedBlobPrefix) + "0" + S(Wire::kSaveBlobSuffix);
  // upload_damaged hands back no result to wait on, so the storage is asked again at each step
  // until it answers 200. The file arrives as it was, not zipped.
  EXPECT_TRUE(StepUntil([&] { return admin.GetBlob(S(Wire::kContainerSupport), damaged, &bytes) == 200; }));
  EXPECT_EQ(bytes, "damaged bytes");

  // The checkpoint table as the server keeps it reads back whole.
  Game_Analitics checkpoints;
  // One switch and one variable with different numbers, so a table that swapped the two lists
  // would not read back equal.
  checkpoints.ObserveSw(12);
  checkpoints.ObserveVar(40);
  Game_Analitics::on_checkpoint(checkpoints);
  const std::string name = player_.user + "/" + RUVev::WebServices::AnalyticsFile(0);
  // An assertion, because the reader below needs the bytes of this blob and not those left from
  // the damaged save.
  ASSERT_TRUE(StepUntil([&] { return admin.GetBlob(S(Wire::kContainerAnalytics), name, &bytes) == 200; }));
  Common::MemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  Common::BinaryReader reader(stream);
  Game_Analitics read;
  read.binary_read(reader);
  EXPECT_EQ(read.observed_switches(), std::vector<int32_t>{12});
  EXPECT_EQ(read.observed_variables(), std::vector<int32_t>{40});
}
