// Saves under failures of the storage: a full disk, a folder that may not be written, a file that
// may not be read, a current file that is gone. No failure loses a save that loads, leaves a
// half-written file behind or stops the game, and each is logged.
#include <memory>

#include "harness/faulty_storage.h"
#include "online/game_achievements.h"
#include "online/offline_scheduler.h"
#include "save_fixture.h"
#include "util/log.h"

namespace {

using LSU = LoadSaveUtilities;

class SaveFailureTest : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    storage = std::make_shared<harness::FaultyStorage>(save_dir.path());
    RPG::FileTools::setSaveManager(storage);
    LSU::set_scenes(scenes);
    LSU::set_log(&log);
  }
  void TearDown() override {
    LSU::set_log(nullptr);
    SaveGameTest::TearDown();
  }

  // The lines logged so far, newest first.
  std::vector<std::string> Logged() { return log.readDataFromFile(); }
  bool LoggedWith(const std::string& part) {
    for (const std::string& line : Logged())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  // The names in the account folder.
  std::vector<std::string> SlotFiles() { return Saves().GetFiles(LSU::account_folder(), "*"); }
  // Cuts the file short.
  void Damage(const std::string& name) {
    std::vector<uint8_t> bytes = Bytes(name);
    bytes.resize(bytes.size() / 2);
    Write(name, bytes);
  }

  harness::TempDir save_dir;
  harness::TempDir log_dir;
  FileManager_StorageFolder log_storage{log_dir.path(), true};
  Common::Log log{log_storage, "game.log", true};
  std::shared_ptr<harness::FaultyStorage> storage;
  std::shared_ptr<FakeSaveScenes> scenes = std::make_shared<FakeSaveScenes>();
};

TEST_F(SaveFailureTest, AFullDiskOrAReadOnlyFolderKeepsTheSavesThereAreAndLeavesNothingHalfWritten) {
  struct Case {
    const char* name;
    double space_left;  // in saves; negative: no limit
    bool read_only;
  };
  for (const Case& c : {Case{"full disk, nothing fits", 0, false}, Case{"full disk, half a save fits", 0.5, false},
                        Case{"full disk, the save fits but not its backup", 1.5, false},
                        Case{"read-only folder", -1, true}}) {
    storage->space_left = -1;
    storage->read_only.clear();
    Globals::game_party->gold = 1;
    ASSERT_TRUE(LSU::save_temp());
    Globals::game_party->gold = 2;
    ASSERT_TRUE(LSU::save_temp());
    LSU::save("numbered");
    const std::vector<std::string> files = SlotFiles();
    const auto current = Bytes(TempFile()), backup = Bytes(TempBackup()), numbered = Bytes("numbered.sav");

    storage->space_left = c.space_left < 0 ? -1 : static_cast<int64_t>(c.space_left * double(current.size()));
    if (c.read_only) storage->read_only = {LSU::account_folder() + "/", "numbered"};
    Globals::game_party->gold = 3;
    EXPECT_THROW(LSU::save_temp(), std::exception) << c.name;
    EXPECT_FALSE(LSU::save_auto()) << c.name;
    EXPECT_THROW(LSU::save("numbered"), std::exception) << c.name;

    EXPECT_EQ(SlotFiles(), files) << c.name;
    EXPECT_FALSE(Saves().FileExists("numbered.new")) << c.name;
    EXPECT_EQ(Bytes(TempFile()), current) << c.name;
    EXPECT_EQ(Bytes(TempBackup()), backup) << c.name;
    EXPECT_EQ(Bytes("numbered.sav"), numbered) << c.name;
    EXPECT_TRUE(LoggedWith("autosave failed")) << c.name;
    // With room again the next save goes through.
    storage->space_left = -1;
    storage->read_only.clear();
    EXPECT_TRUE(LSU::save_temp()) << c.name;
    EXPECT_EQ(Bytes(TempBackup()), current) << c.name;
  }
}

TEST_F(SaveFailureTest, ASessionThatStartsWithALoadAutosaves) {
  LSU::save_temp();
  Globals::offline_scheduler.reset();
  Scene_Loading::create_game_objects();
  LSU::determine_load_file();
  ASSERT_TRUE(Globals::offline_scheduler);
  EXPECT_FALSE(Globals::offline_scheduler->paused());
  Globals::game_party->gold = 77;
  Globals::offline_scheduler->Request(OfflineScheduler::kAutosaveTask);
  LSU::load_complete(TempFile());
  EXPECT_EQ(Globals::game_party->gold, 77);
}

TEST_F(SaveFailureTest, AMissingCurrentSaveOffersItsBackupAndNeverOverwritesIt) {
  Globals::game_party->gold = 5;
  LSU::save_temp();
  Globals::game_party->gold = 6;
  LSU::save_temp();
  Saves().DeleteFile(TempFile());
  EXPECT_TRUE(LSU::save_exists(0));

  Globals::game_party->gold = 0;
  LSU::determine_load_file();
  // No new game: the player is asked, and the backup is offered.
  ASSERT_EQ(scenes->questions, 1);
  EXPECT_EQ(scenes->offered,
            (std::vector<std::string>{LSU::kRetryChoice, LSU::kNewAccountChoice, LSU::kBackupChoice}));
  EXPECT_EQ(scenes->maps_entered, 0);
  EXPECT_NE(scenes->question.find(LSU::get_temp_save_file()), std::string::npos);
  scenes->Choose(LSU::kBackupChoice);
  RunLoadRequest();
  EXPECT_EQ(Globals::game_party->gold, 5);
  Globals::game_party->gold = 8;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(LSU::save_auto());
  // The backup now holds the first of the two saves, which has the backup's game.
  LSU::load_complete(TempBackup());
  EXPECT_EQ(Globals::game_party->gold, 8);
}

TEST_F(SaveFailureTest, AfterTheBackupWasChosenTheDamagedFileNeverReplacesIt) {
  Globals::game_party->gold = 5;
  LSU::save_temp();
  Globals::game_party->gold = 6;
  LSU::save_temp();
  const auto good_backup = Bytes(TempBackup());
  Damage(TempFile());
  LSU::determine_load_file();
  scenes->Choose(LSU::kBackupChoice);
  RunLoadRequest();
  ASSERT_EQ(Globals::game_party->gold, 5);
  ASSERT_TRUE(LSU::save_temp());
  EXPECT_EQ(Bytes(TempBackup()), good_backup);
  EXPECT_TRUE(LoggedWith("does not load"));
  // The next save rotates as always: the file just written loads.
  ASSERT_TRUE(LSU::save_temp());
  LSU::load_complete(TempBackup());
  EXPECT_EQ(Globals::game_party->gold, 5);

  // Also across a restart: a damaged current file that nobody tried to load this run.
  Damage(TempFile());
  LSU::Reset();
  LSU::set_scenes(scenes);
  const auto backup = Bytes(TempBackup());
  ASSERT_TRUE(LSU::save_temp());
  EXPECT_EQ(Bytes(TempBackup()), backup);
}

TEST_F(SaveFailureTest, AFailureWhileSettingTheDamagedFileAsideIsReportedAndTheQuestionStillComes) {
  struct Case {
    const char* name;
    bool unreadable;  // else the damaged copy may not be written
  };
  for (const Case& c : {Case{"unreadable save", true}, Case{"damaged copy not writable", false}}) {
    LSU::Reset();
    LSU::set_scenes(scenes);
    LSU::set_log(&log);
    scenes->questions = 0;
    storage->unreadable.clear();
    storage->read_only.clear();
    LSU::save_temp();
    LSU::save_temp();
    if (c.unreadable) {
      storage->unreadable = {TempFile()};
    } else {
      Damage(TempFile());
      storage->read_only = {TempFile() + LSU::kDamagedSuffix};
    }
    EXPECT_NO_THROW(LSU::determine_load_file()) << c.name;
    ASSERT_EQ(scenes->questions, 1) << c.name;
    // An unreadable file cannot be copied either: its headline says so already.
    EXPECT_NE(scenes->question.find(c.unreadable ? "could not be read" : "could not be kept"), std::string::npos)
        << c.name << ": " << scenes->question;
    EXPECT_NE(scenes->question.find("Permission denied"), std::string::npos) << c.name;
    EXPECT_TRUE(LoggedWith("could not be kept")) << c.name;
    EXPECT_EQ(scenes->offered.back(), LSU::kBackupChoice) << c.name;
    scenes->Choose(LSU::kBackupChoice);
    RunLoadRequest();
    EXPECT_FALSE(LSU::get_load_guard()) << c.name;
  }
}

}  // namespace

namespace {

// Another slot's file that does not read gives no achievements: it is logged by name and skipped,
// and the slots around it still count.
TEST_F(SaveFailureTest, ADamagedOtherSlotIsLoggedAndSkippedWhenAchievementsAreGathered) {
  Game_Achievements::fixed_list = {{1, 5, 3, "first", 0}};
  Globals::game_achievements = std::make_shared<Game_Achievements>();
  for (int32_t slot : {0, 1, 2}) {
    Globals::game_achievements->SetSteps(1, slot + 1);
    LSU::save_new(LSU::account_folder(), LSU::kTemporaryKind, slot);
  }
  const std::vector<uint8_t> good = Bytes(TempFile(1));
  const struct {
    const char* name;
    size_t keep;        // bytes kept from the start; the rest cut off
    size_t overwrite;   // from here on 64 bytes are set
    bool unreadable;
  } cases[] = {{"cut in half", good.size() / 2, good.size(), false},
               {"cut inside the header", 6, good.size(), false},
               {"emptied", 0, good.size(), false},
               {"overwritten at the start", good.size(), 0, false},
               {"overwritten from a quarter", good.size(), good.size() / 4, false},
               {"overwritten from the middle", good.size(), good.size() / 2, false},
               {"unreadable", good.size(), good.size(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes(good.begin(), good.begin() + std::ptrdiff_t(c.keep));
    for (size_t i = c.overwrite; i < bytes.size() && i < c.overwrite + 64; ++i) bytes[i] = 0xFF;
    Saves().DeleteFile(TempFile(1));
    Write(TempFile(1), bytes);
    storage->unreadable.clear();
    if (c.unreadable) storage->unreadable.insert(TempFile(1));

    std::vector<std::shared_ptr<Game_Achievements>> tables;
    ASSERT_NO_THROW(tables = LSU::loadPerLocalSyncAchiev(""));
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->get_Item(1)->steps, 1);
    EXPECT_EQ(tables[1]->get_Item(1)->steps, 3);
    EXPECT_TRUE(LoggedWith(TempFile(1))) << "the damaged slot is named in the log";
  }
  // The log's own disk is full as well: the report fails quietly and the slots still count.
  harness::TempDir full_dir;
  harness::FaultyStorage full_disk(full_dir.path());
  full_disk.space_left = 0;
  Common::Log full_log(full_disk, "game.log", true);
  for (size_t i = 1; i < Common::Log::kBatchLines; ++i) full_log.log("earlier line");  // the next one writes
  LSU::set_log(&full_log);
  std::vector<std::shared_ptr<Game_Achievements>> tables;
  EXPECT_NO_THROW(tables = LSU::loadPerLocalSyncAchiev(""));
  EXPECT_EQ(tables.size(), 2u);
  LSU::set_log(&log);
  full_log.clear_buffer();
  Game_Achievements::fixed_list.clear();
}

}  // namespace

namespace {

// A file cut short inside its sections reads all its records: only the whole file tells. Such a
// file is damaged (the player is offered the backup), and it never takes the good backup's place.
TEST_F(SaveFailureTest, ASaveCutInsideItsSectionsIsDamagedAndNeverReplacesTheGoodBackup) {
  Globals::game_party->gold = 5;
  ASSERT_TRUE(LSU::save_temp());
  Globals::game_party->gold = 6;
  ASSERT_TRUE(LSU::save_temp());
  const std::vector<uint8_t> good = Bytes(TempFile()), good_backup = Bytes(TempBackup());
  // The last section is the particle limit: eight bytes of framing and a one-byte body.
  const struct {
    const char* name;
    size_t cut;
  } cases[] = {{"256 bytes cut", 256}, {"the last byte cut", 1}, {"the last section cut whole", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LSU::Reset();
    LSU::set_scenes(scenes);
    LSU::set_log(&log);
    scenes->questions = 0;
    for (const std::string& name : SlotFiles())
      if (name.find(LSU::kUnloadedSuffix) != std::string::npos) Saves().DeleteFile(LSU::account_folder() + "/" + name);
    const std::vector<uint8_t> cut(good.begin(), good.end() - std::ptrdiff_t(c.cut));
    Write(TempFile(), cut);
    Write(TempBackup(), good_backup);
    EXPECT_THROW(LSU::load_complete(TempFile()), Common::FormatError);

    // At start-up: the player is asked, with the backup among the answers.
    Globals::game_party->gold = 0;
    LSU::determine_load_file();
    ASSERT_EQ(scenes->questions, 1);
    EXPECT_NE(scenes->question.find("is damaged"), std::string::npos) << scenes->question;
    scenes->Choose(LSU::kBackupChoice);
    RunLoadRequest();
    EXPECT_EQ(Globals::game_party->gold, 5);

    // A restart that nobody asked about the cut file: the rotation itself reads the whole file.
    LSU::Reset();
    LSU::set_scenes(scenes);
    Write(TempFile(), cut);
    ASSERT_TRUE(LSU::save_temp());
    EXPECT_EQ(Bytes(TempBackup()), good_backup);
    EXPECT_EQ(Bytes(TempFile() + LSU::kUnloadedSuffix), cut) << "kept beside the slot";
  }
}

// A save the storage refuses to read may be intact: the player is told it could not be read (not
// that it is damaged), and the saves after loading the backup move it aside, never over it.
TEST_F(SaveFailureTest, AnUnreadableSaveIsToldSoAndNeverOverwritten) {
  Globals::game_party->gold = 5;
  ASSERT_TRUE(LSU::save_temp());
  Globals::game_party->gold = 6;
  ASSERT_TRUE(LSU::save_temp());
  const std::vector<uint8_t> newest = Bytes(TempFile()), good_backup = Bytes(TempBackup());
  LSU::Reset();
  LSU::set_scenes(scenes);
  storage->unreadable = {TempFile()};

  LSU::determine_load_file();
  ASSERT_EQ(scenes->questions, 1);
  EXPECT_NE(scenes->question.find("could not be read"), std::string::npos) << scenes->question;
  EXPECT_NE(scenes->question.find("Permission denied"), std::string::npos) << scenes->question;
  EXPECT_EQ(scenes->question.find("damaged"), std::string::npos) << scenes->question;
  scenes->Choose(LSU::kBackupChoice);
  RunLoadRequest();
  ASSERT_EQ(Globals::game_party->gold, 5);
  ASSERT_TRUE(LSU::save_auto());
  // The unreadable file went aside: its name now holds the autosave, which reads.
  storage->unreadable.clear();
  ASSERT_TRUE(LSU::save_auto());

  EXPECT_EQ(Bytes(TempFile() + LSU::kUnloadedSuffix), newest) << "the unreadable save survives as it was";
  EXPECT_NO_THROW(LSU::check_whole(TempBackup())) << "the backup now holds the first autosave";
  LSU::load_complete(TempFile() + LSU::kUnloadedSuffix);
  EXPECT_EQ(Globals::game_party->gold, 6);
}

// An autosave that fails says so on screen once, as the save screen does; the retries after it
// only go to the log, until an autosave works again.
TEST_F(SaveFailureTest, AFailingAutosaveIsToldOnceUntilOneWorksAgain) {
  ASSERT_TRUE(LSU::save_auto());
  storage->space_left = 0;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LSU::save_auto());
  ASSERT_EQ(scenes->errors.size(), 1u);
  EXPECT_EQ(scenes->errors[0], "The game could not be saved: No space left on device");
  storage->space_left = -1;
  ASSERT_TRUE(LSU::save_auto());
  storage->space_left = 0;
  EXPECT_FALSE(LSU::save_auto());
  EXPECT_EQ(scenes->errors.size(), 2u);
}

}  // namespace
