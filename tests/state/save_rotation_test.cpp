// Slot files: rotation through new, current and backup files, the kinds of save, and listing,
// clearing and swapping a slot's files.
#include <filesystem>

#include "online/game_icon_log.h"
#include "util/file_system.h"
#include "online/offline_scheduler.h"
#include "save_fixture.h"
#include "util/scheduled_task.h"

namespace {

using LSU = LoadSaveUtilities;

std::vector<std::string> SlotFiles() {
  return RPG::FileTools::Saves->GetFiles(LSU::account_folder(), "*");
}

TEST_F(SaveGameTest, ThreeSavesLeaveOneCurrentAndOneBackupHoldingTheSecond) {
  std::vector<std::vector<uint8_t>> saves;
  for (int32_t gold : {10, 20, 30}) {
    Globals::game_party->gold = gold;
    LSU::save_new(LSU::account_folder(), LSU::kTemporaryKind, 1);
    saves.push_back(Bytes(LSU::current_file_name(LSU::kTemporaryKind, 1)));
  }
  EXPECT_EQ(SlotFiles().size(), 2u);
  EXPECT_EQ(Bytes(LSU::backup_file_name(LSU::kTemporaryKind, 1)), saves[1]);
  EXPECT_EQ(Bytes(LSU::current_file_name(LSU::kTemporaryKind, 1)), saves[2]);
}

// The crash-safe order: a file is on the device before it is renamed into place, and the folder
// after, so a power cut never leaves a slot whose names point at lost bytes.
std::vector<std::string> sync_events;
void RecordSync(const char* what, const std::string& path) {
  sync_events.push_back(std::string(what) + " " + std::filesystem::path(path).filename().string());
}

TEST_F(SaveGameTest, ARotationSyncsTheBackupCopyBeforeItsRenameAndTheFolderAfter) {
  LSU::save_temp();
  sync_events.clear();
  Common::FileSystem::sync_observer = &RecordSync;
  LSU::save_temp();
  Common::FileSystem::sync_observer = nullptr;
  const std::string folder = std::filesystem::path(Saves().getWinPath(LSU::account_folder())).filename().string();
  const std::string copy = std::filesystem::path(TempBackup() + FileManager::kTemporarySuffix).filename().string();
  // The copy of the current file, then the folder after its rename to the backup, then the folder
  // after the new file's rename to the current one.
  EXPECT_EQ(sync_events, (std::vector<std::string>{"file " + copy, "folder " + folder, "folder " + folder}));
}

TEST_F(SaveGameTest, TheNewestLocalSavePrefersTheTemporaryKind) {
  EXPECT_EQ(LSU::savename_exists(0), "");
  EXPECT_FALSE(LSU::save_exists(0));
  LSU::save_safe();
  EXPECT_EQ(LSU::savename_exists(0), LSU::get_safe_save_file());
  LSU::save_temp();
  EXPECT_EQ(LSU::savename_exists(0), LSU::get_temp_save_file());
  EXPECT_TRUE(LSU::save_exists(0));
  LSU::clear_slot(0);
  EXPECT_FALSE(LSU::save_exists(0));
  LSU::clear_slot(0);  // nothing left: no error
}

TEST_F(SaveGameTest, TheAutosaveRespectsTheSaveRuleAndRunsFromTheOfflineScheduler) {
  Globals::game_log = std::make_shared<Game_IconLog>(RPG::FileTools::Saves, Game_IconLog::kFileName, true);
  auto scenes = std::make_shared<FakeSaveScenes>();
  LSU::set_scenes(scenes);
  scenes->saving_allowed = false;
  EXPECT_FALSE(LSU::save_auto());
  EXPECT_FALSE(LSU::save_temp());
  EXPECT_FALSE(LSU::save_exists(0));
  scenes->saving_allowed = true;
  // The new game started the offline scheduler with the two-minute autosave.
  ASSERT_TRUE(Globals::offline_scheduler);
  EXPECT_FALSE(Globals::offline_scheduler->paused());
  ASSERT_EQ(Globals::offline_scheduler->tasks().size(), 1u);
  EXPECT_EQ(Globals::offline_scheduler->tasks()[0]->period_seconds(), OfflineScheduler::kAutosaveSeconds);
  EXPECT_TRUE(Globals::game_log->notifications_snapshot().empty());
  Globals::offline_scheduler->Request(OfflineScheduler::kAutosaveTask);
  EXPECT_TRUE(LSU::save_exists(0));
  // A done autosave shows its icon for two seconds.
  const auto icons = Globals::game_log->notifications_snapshot();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].icon, Game_IconLog::kAutosave);
  EXPECT_EQ(icons[0].stay, 2.0f);
  Globals::game_log.reset();
}

TEST_F(SaveGameTest, RestoringBackupsSwapsAndTwiceGivesTheFilesBack) {
  LSU::save_temp();
  Globals::game_party->gold = 99;
  LSU::save_temp();
  LSU::save_safe();
  const std::vector<std::string> names = {LSU::get_temp_save_file(), TempBackup(), LSU::get_safe_save_file()};
  std::vector<std::vector<uint8_t>> before;
  for (const std::string& name : names) before.push_back(Bytes(name));
  LSU::RestoreBackupSaves(nullptr, 0);
  EXPECT_EQ(Bytes(names[0]), before[1]);
  EXPECT_EQ(Bytes(names[1]), before[0]);
  // The safe save had no backup: it became the backup.
  EXPECT_FALSE(Saves().FileExists(names[2]));
  EXPECT_EQ(Globals::game_temp->get_next_scene(), Scene_Loading::kLoadRequest);
  LSU::RestoreBackupSaves(nullptr, 0);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Bytes(names[i]), before[i]) << names[i];
}

TEST_F(SaveGameTest, WithoutBackupsRestoringLeavesTheFilesInPlace) {
  LSU::save_temp();
  LSU::RestoreBackupSaves(nullptr, 0);
  EXPECT_TRUE(Saves().FileExists(LSU::get_temp_save_file()));
}

TEST_F(SaveGameTest, SlotFileNamesStayInTheAccountFolder) {
  for (const char* kind : {"../up", "a/b", "a\\b", ""}) {
    EXPECT_THROW(LSU::save_new(LSU::account_folder(), kind, 0), std::invalid_argument) << kind;
  }
  for (int32_t slot : {-1, LSU::kSlotCount}) {
    EXPECT_THROW(LSU::current_file_name(LSU::kTemporaryKind, slot), std::out_of_range) << slot;
  }
  // A slot out of range in the options file falls back to the first slot.
  RPG::Preferences::get_instance()->account.set_current_slot(7);
  EXPECT_EQ(LSU::current_slot(), 0);
}

TEST_F(SaveGameTest, ChangingTheSlotSavesTheOldOneAndAsksForALoad) {
  LSU::load_game_slot(2);
  EXPECT_TRUE(LSU::save_exists(0));
  EXPECT_EQ(LSU::current_slot(), 2);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), Scene_Loading::kLoadRequest);
  // The load request starts slot 2, which has no save: a new game.
  Globals::game_party->gold = 1234;
  RunLoadRequest();
  EXPECT_EQ(Globals::game_party->gold, 0);
  EXPECT_EQ(Globals::game_temp->get_next_scene(), "");
}

}  // namespace
