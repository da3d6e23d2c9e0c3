// Storage set-up, crash-at-start markers and the exception-report queue.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "harness/faulty_storage.h"
#include "settings_fixture.h"
#include "util/file_system.h"
#include "util/zip_manager.h"

namespace {

using RPG::CrashPhase;
using RPG::FileTools;
using RPG::ShutDownDetect;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StorageSetup : public SettingsTest {};

TEST_F(StorageSetup, init_methods_build_the_storages_they_name) {
  // The fixture has already installed a save storage, which has to go before Init(0) can be seen
  // to create none.
  FileTools::Reset();
  FileTools::Init(0);
  EXPECT_FALSE(FileTools::Saves || FileTools::Content || FileTools::OldFM || FileTools::ZipSaves);
  // An unknown method number throws, whereas 0 is accepted and leaves the storages empty.
  EXPECT_THROW(FileTools::Init(3), std::invalid_argument);

  FileTools::Init(1);
  ASSERT_TRUE(FileTools::Saves && FileTools::Content && FileTools::ZipSaves && FileTools::ZipContent);
  EXPECT_EQ(FileTools::Saves->saveMethod(), SaveMethod::IsolatedStorage);
  EXPECT_FALSE(FileTools::OldFM);
}

TEST_F(StorageSetup, folder_init_uses_the_group_folder_until_the_device_folder_holds_files) {
  // The unchecked cast holds as long as the storage passed in really is a
  // FileManager_StorageFolder; any other type would be undefined behaviour.
  auto folder = [](const std::shared_ptr<FileManager>& storage) {
    return static_cast<FileManager_StorageFolder&>(*storage).baseFolder();
  };
  // Made a full path so that it can be compared as text with the storages' base folders.
  const std::string documents = Common::FileSystem::FullPath(platform::DocumentsFolder());

  // No group container on the device: the device folders stay, saves and content apart.
  FileTools::Reset();
  // The text overload also sets the base path, which the later calls with a method leave out.
  FileTools::Init("game");
  EXPECT_TRUE(FileTools::initialised());
  EXPECT_EQ(FileTools::base_path(), "game");
  ASSERT_TRUE(FileTools::Saves && FileTools::Content && FileTools::OldFM && FileTools::ZipOld);
  EXPECT_EQ(folder(FileTools::Saves), documents);
  EXPECT_NE(folder(FileTools::Content), folder(FileTools::Saves));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // folder's path begins with the test root.
  EXPECT_EQ(folder(FileTools::OldFM).rfind(root(), 0), 0u) << "every folder stays under the test root";

  // With a container, empty device folders give way to its two sub-folders.
  std::filesystem::create_directories(std::filesystem::path(documents).parent_path() / "Groups" /
                                      FileTools::kGroupIdentifier);
  // Creating the directory is enough for the platform layer to report a group container; without
  // one the next Init would have nothing to switch to.
  ASSERT_FALSE(platform::ApplicationGroupFolder(FileTools::kGroupIdentifier).empty());
  FileTools::Init(FileTools::Folders);
  EXPECT_EQ(std::filesystem::path(folder(FileTools::Saves)).filename(), FileTools::kGroupSavesFolder);
  EXPECT_EQ(std::filesystem::path(folder(FileTools::Content)).filename(), FileTools::kGroupContentFolder);

  // Once the documents folder holds a file, it is the save storage again.
  { std::ofstream(documents + "/slot1"); }
  // The file above is closed at the end of its block, so it exists on disk before Init looks
  // again. The choice of folder is made anew on this call, not kept from the one before.
  FileTools::Init(FileTools::Folders);
  EXPECT_EQ(folder(FileTools::Saves), documents);
}

TEST_F(StorageSetup, update_retries_init_until_done_unless_blocked) {
  FileTools::Reset();
  // With the blocker on, Update returns without initialising; once it is off, a single Update is
  // enough.
  FileTools::set_init_blocker(true);
  FileTools::Update();
  EXPECT_FALSE(FileTools::initialised());
  FileTools::set_init_blocker(false);
  FileTools::Update();
  EXPECT_TRUE(FileTools::initialised());
}

TEST_F(StorageSetup, zip_manager_keeps_its_storage_alive_after_the_storage_is_replaced) {
  auto zip = FileTools::ZipSaves;
  // A weak pointer watches the old storage without keeping it alive, so it shows when the last
  // owner lets go.
  std::weak_ptr<FileManager> old_storage = FileTools::Saves;
  // FileTools gives up its own hold on the old storage here, including the one through its zip
  // manager. The local zip is then the last owner, which is why resetting it ends the storage's
  // life.
  FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(root() + "/other", true));
  ASSERT_FALSE(old_storage.expired());
  zip.reset();
  EXPECT_TRUE(old_storage.expired());
}

// ---- Crash-at-start detection ----

class CrashMarkers : public SettingsTest {
 protected:
  // Looks in whichever save storage is installed at the time of the call, by the path
  // ShutDownDetect itself uses.
  bool marker(CrashPhase phase, int n) { return saves().FileExists(ShutDownDetect::markerPath(phase, n)); }
  // Puts a marker in place directly, as an earlier start would have left it, without changing how
  // the test's own start is counted.
  void leave_marker(CrashPhase phase, int n) { ShutDownDetect::CreateMarker(phase, n); }
};

// A documents folder that may not be written takes the crash detection away, not the game.
TEST_F(CrashMarkers, a_folder_that_may_not_be_written_lets_the_game_start) {
  auto storage = std::make_shared<harness::FaultyStorage>(root() + "/read-only");
  storage->read_only = {"startup_"};
  // Replaces the fixture's writable storage before StartUp, so that both phases run into the
  // refused writes.
  FileTools::setSaveManager(storage);
  EXPECT_NO_THROW(ShutDownDetect::StartUp());
  EXPECT_NO_THROW(ShutDownDetect::LoadingCompleted());
  EXPECT_TRUE(ShutDownDetect::markers_failed());
  // The phase still moves on to Loaded: a failed marker sets the flag but does not hold back the
  // sequence.
  EXPECT_EQ(ShutDownDetect::current_phase(), CrashPhase::Loaded);
}

TEST_F(CrashMarkers, clean_start_leaves_phase_one_marker_zero) {
  ShutDownDetect::StartUp();
  EXPECT_EQ(ShutDownDetect::get_failedStarts(), 0);
  EXPECT_EQ(ShutDownDetect::counter(CrashPhase::Loaded), 0);
  // The new marker takes the number of failed starts found, here 0.
  EXPECT_TRUE(marker(CrashPhase::Starting, 0));
  EXPECT_EQ(ShutDownDetect::current_phase(), CrashPhase::Starting);
}

TEST_F(CrashMarkers, failed_starts_are_counted_and_cleared_when_loading_completes) {
  leave_marker(CrashPhase::Starting, 0);
  leave_marker(CrashPhase::Starting, 1);
  leave_marker(CrashPhase::Loaded, 0);
  // Starting markers 0 and 1 count as two failed starts, so this start leaves marker 2. The Loaded
  // marker has a count of its own and does not add to them.
  ShutDownDetect::StartUp();
  EXPECT_EQ(ShutDownDetect::get_failedStarts(), 2);
  EXPECT_TRUE(marker(CrashPhase::Starting, 2));

  ShutDownDetect::LoadingCompleted();
  for (int n : {0, 1, 2}) EXPECT_FALSE(marker(CrashPhase::Starting, n)) << n;
  // Loaded marker 0 was already there, so that phase counts 1 and writes marker 1, whatever the
  // number of failed starts.
  EXPECT_TRUE(marker(CrashPhase::Loaded, 1)) << "numbered by the phase-2 counter";
  EXPECT_EQ(ShutDownDetect::previous_phase(), CrashPhase::Starting);
}

TEST_F(CrashMarkers, a_gap_stops_the_count_and_the_new_marker_fills_it) {
  leave_marker(CrashPhase::Starting, 0);
  leave_marker(CrashPhase::Starting, 2);
  // Counting goes up from 0 and stops at the first missing number: 0 is found, 1 is not, so the
  // result is 1 and marker 2 is not counted.
  ShutDownDetect::StartUp();
  EXPECT_EQ(ShutDownDetect::get_failedStarts(), 1);
  EXPECT_TRUE(marker(CrashPhase::Starting, 1));
  ShutDownDetect::LoadingCompleted();
  // Clearing takes marker 2 as well, although it was left out of the count.
  for (int n : {0, 1, 2}) EXPECT_FALSE(marker(CrashPhase::Starting, n)) << n;
}

TEST_F(CrashMarkers, a_start_that_dies_is_seen_by_the_next_one) {
  ShutDownDetect::StartUp();  // dies before loading completes
  // Reset drops the state in memory but leaves the marker files, which is what a new process would
  // find.
  ShutDownDetect::Reset();
  ShutDownDetect::StartUp();
  EXPECT_EQ(ShutDownDetect::get_failedStarts(), 1);
  // The emulated crash adds nothing to the count by itself: the two starts left markers 0 and 1,
  // hence 2 below.
  ShutDownDetect::EmulateCrash(CrashPhase::Starting);
  ShutDownDetect::Reset();
  ShutDownDetect::StartUp();
  EXPECT_EQ(ShutDownDetect::get_failedStarts(), 2);
}

TEST_F(CrashMarkers, entering_the_current_phase_again_changes_nothing) {
  ShutDownDetect::StartUp();
  // With the marker gone, a repeated entry that did any work would show by writing it again.
  saves().DeleteFile(ShutDownDetect::markerPath(CrashPhase::Starting, 0));
  ShutDownDetect::StartPhase(CrashPhase::Starting);
  EXPECT_FALSE(marker(CrashPhase::Starting, 0));
  EXPECT_EQ(ShutDownDetect::previous_phase(), CrashPhase::None);
}

// ---- Exception reports ----

TEST(InsightsPoolTest, queue_is_first_in_first_out_across_threads) {
  // The queue is shared by the whole process and this test has no fixture, so it has to empty it
  // itself.
  InsightsPool::Reset();
  EXPECT_FALSE(InsightsPool::GetMessage().has_value());
  std::vector<std::thread> reporters;
  for (int t = 0; t < 4; ++t)
    reporters.emplace_back([] {
      for (int i = 0; i < 50; ++i) InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error("x")));
    });
  // Draining begins after all reporters are done; an empty queue then really means the end, and
  // the total is exactly 4 x 50 = 200.
  for (auto& reporter : reporters) reporter.join();
  int drained = 0;
  while (auto message = InsightsPool::GetMessage()) {
    EXPECT_TRUE(message->get_Parameters().empty());
    EXPECT_THROW(std::rethrow_exception(message->get_Exception()), std::runtime_error);
    ++drained;
  }
  EXPECT_EQ(drained, 200);

  InsightsPool::AddMessage(std::make_exception_ptr(std::runtime_error("first")));
  InsightsPool::AddMessage(std::make_exception_ptr(std::logic_error("second")));
  // Neither exception type derives from the other, so a swapped order would fail both checks. Each
  // call removes a message, and the queue must not be empty when its result is dereferenced.
  EXPECT_THROW(std::rethrow_exception(InsightsPool::GetMessage()->get_Exception()), std::runtime_error);
  EXPECT_THROW(std::rethrow_exception(InsightsPool::GetMessage()->get_Exception()), std::logic_error);
}

}  // namespace
