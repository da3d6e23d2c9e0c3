#include "util/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "harness/headless.h"
#include "util/clock.h"
#include "util/file_manager_storage_folder.h"

using Common::Log;

namespace {

// A folder storage that keeps the text of every log file that rotation renames away.
class RotationStorage : public FileManager_StorageFolder {
 public:
  using FileManager_StorageFolder::FileManager_StorageFolder;
  void RenameFile(const std::string& from, const std::string& to, bool overwrite) override {
    std::lock_guard guard(lock);
    const auto bytes = getBytes(from);
    rotated.append(bytes.begin(), bytes.end());
    ++rotations;
    FileManager_StorageFolder::RenameFile(from, to, overwrite);
  }
  std::mutex lock;
  std::string rotated;
  int rotations = 0;
};

class LogTest : public ::testing::Test {
 protected:
  LogTest() : storage(folder / "store", true) {}

  std::string text(const std::string& name) {
    if (!storage.FileExists(name)) return "";
    const auto bytes = storage.getBytes(name);
    return {bytes.begin(), bytes.end()};
  }

  harness::TempDir folder;
  RotationStorage storage;
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST_F(LogTest, TheTwentiethLineWritesTheBatch) {
  Log log(storage, "game.log", false, false, true);
  for (int i = 1; i <= 19; ++i) log.log("line " + std::to_string(i));
  EXPECT_FALSE(storage.FileExists("game.log"));
  log.log("line 20");
  const auto lines = lines_of(text("game.log"));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 20");
}

TEST_F(LogTest, ALineLoggedBeforeTheClockIsReadCarriesTheDevicesDate) {
  // Start-up logs before the first frame step reads the clock: those lines are dated today, not at
  // the start of the Unix epoch.
  Common::Time::Reset();
  Log log(storage, "game.log", false);
  log.log("opened");
  log.Close();
  const auto lines = lines_of(text("game.log"));
  ASSERT_EQ(lines.size(), 1u);
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char year[8];
  std::strftime(year, sizeof year, "%Y", &parts);
  EXPECT_EQ(lines[0].find("1970-"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(std::string(" ") + year + "-"), std::string::npos) << lines[0];
}

TEST_F(LogTest, HeadersCarryTheCategoryAndErrorsTheirException) {
  Log log(storage, "game.log", false);
  log.error("no exception", nullptr);
  const std::runtime_error failure("disk full");
  log.error("save failed", &failure);
  log.Close();
  const auto lines = lines_of(text("game.log"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("ERROR ")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(": save failed")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with(": disk full")) << lines[2];
}

TEST_F(LogTest, ConstructionKeepsOrDeletesTheOldFile) {
  storage.writeTextToFile("old.log", "earlier\n");
  { Log keep(storage, "old.log", false); }
  EXPECT_TRUE(storage.FileExists("old.log"));
  Log fresh(storage, "old.log", false, false, false);
  EXPECT_FALSE(storage.FileExists("old.log"));
}

TEST_F(LogTest, AFileAboveTheLimitBecomesTheBackup) {
  Log log(storage, "logs/game.txt", false, false, true);
  log.log(std::string(Log::max_size - 1, 'x'));
  log.Flush();
  EXPECT_EQ(storage.GetFileSize("logs/game.txt"), Log::max_size);  // exactly at the limit: kept
  log.log("");
  log.Flush();  // 524,289 bytes: rotated
  EXPECT_FALSE(storage.FileExists("logs/game.txt"));
  EXPECT_EQ(storage.GetFileSize("logs/game_old.txt"), Log::max_size + 1);
  log.log("after");
  log.Flush();
  EXPECT_EQ(text("logs/game.txt"), "after\n");
}

TEST_F(LogTest, ABinaryLogReadsBackNewestFirst) {
  Log log(storage, "icon.log", true, false, true);
  EXPECT_TRUE(log.readDataFromFile().empty());  // no file yet: a notice is buffered
  log.log("A");
  log.log("B");
  log.log("C");
  EXPECT_EQ(log.readDataFromFile(), (std::vector<std::string>{"C\n", "B\n", "A\n", "No log file yet.\n"}));
}

TEST_F(LogTest, ConcurrentWritersLoseAndInterleaveNoLines) {
  constexpr int kThreads = 8, kLines = 10000;
  Log log(storage, "busy.log", false, false, true);
  {
    std::vector<std::jthread> writers;
    for (int t = 0; t < kThreads; ++t)
      writers.emplace_back([&log, t] {
        for (int i = 0; i < kLines; ++i) log.log("writer " + std::to_string(t) + " line " + std::to_string(i));
      });
  }
  log.Close();
  EXPECT_GT(storage.rotations, 0);

  auto lines = lines_of(storage.rotated + text("busy.log"));
  ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
  std::vector<int> next(kThreads, 0);
  for (const auto& line : lines) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "writer %d line %d", &t, &i), 2) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(i, next[t]++) << "lines of one writer out of order";
  }
}

// A log replaced by a folder (or on a full disk, or unreadable) cannot be written: logging from any
// thread goes on without a throw, the failure is told once, the lines wait within a bound, and
// they are written once the file can be written again.
TEST_F(LogTest, ALogThatCannotBeWrittenIsToldOnceAndNeverThrows) {
  std::filesystem::create_directories(std::filesystem::path(storage.getWinPath("game.log")) / "in the way");
  Log log(storage, "game.log", false, false, true);
  int told = 0;
  log.set_on_write_failed([&told](const std::string&) { ++told; });
  {
    // The batch that fails to write is the one a reply thread logs.
    std::jthread reply([&log] {
      for (size_t i = 0; i < 3 * Log::kBatchLines; ++i) log.log("reply line " + std::to_string(i));
    });
  }
  EXPECT_NO_THROW(log.Flush());
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(log.write_failed());
  for (size_t i = 0; i < 2 * Log::kMaxBufferedLines; ++i) log.log("more");
  EXPECT_LE(log.buffered(), Log::kMaxBufferedLines + Log::kBatchLines);
  EXPECT_EQ(told, 1);

  std::filesystem::remove_all(storage.getWinPath("game.log"));
  log.log("again");
  log.Flush();
  EXPECT_FALSE(log.write_failed());
  EXPECT_EQ(lines_of(text("game.log")).back(), "again");
}
