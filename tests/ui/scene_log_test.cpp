// The log scene: the lines of the game log newest first under the three entries, filtered by
// category, with their time stamps removed or shortened, and cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/file_tools.h"
#include "harness/headless.h"
#include "ui/scene_log.h"
#include "ui/ui_fixture.h"
#include "ui/window_command.h"
#include "util/file_manager_storage_folder.h"
#include "util/log.h"

namespace {

constexpr const char* kLogFile = "game.log";

// Lines as the log writes them, oldest first; the last one has a time stamp that names no moment.
const std::vector<std::string> kWritten = {
    "MESSAGE 2026-12-17 02:35:12Z: first",
    "PROC 2026-12-18 14:05:59Z: step",
    "ERROR 2026-12-19 23:59:00Z: failure",
    "MESSAGE 2026-13-45 02:35:12Z: odd stamp",
};

}  // namespace

class SceneLogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(dir_.path(), true));
    log_ = std::make_unique<Common::Log>(*RPG::FileTools::Saves, kLogFile, true, false, true);
    for (const std::string& line : kWritten) log_->log(line);
    Scene_Log::set_log(log_.get());
    scene_ = std::make_unique<Scene_Log>();
  }
  void TearDown() override {
    scene_.reset();
    Scene_Log::set_log(nullptr);
    log_.reset();
    RPG::FileTools::Reset();
    UiTest::TearDown();
  }

  // The log lines the list shows, after the three entries.
  std::vector<std::string> Shown() const {
    const std::vector<std::string>& all = scene_->log_window->commands;
    return {all.begin() + 3, all.end()};
  }
  void Show(int32_t category, int32_t dates) {
    scene_->category_filter = category;
    scene_->date_mode = dates;
    scene_->FilterLog();
  }

  harness::TempDir dir_;
  std::unique_ptr<Common::Log> log_;
  std::unique_ptr<Scene_Log> scene_;
};

TEST_F(SceneLogTest, EveryLineShowsNewestFirstUnderTheThreeEntries) {
  const std::vector<std::string>& entries = scene_->log_window->commands;
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0], "Show: ALL");
  EXPECT_EQ(entries[1], "Dates: FULL");
  EXPECT_EQ(entries[2], Scene_Log::kClearEntry);
  EXPECT_EQ(Shown(), std::vector<std::string>(kWritten.rbegin(), kWritten.rend()));
}

TEST_F(SceneLogTest, TheCategoryFilterKeepsTheLinesOfOneCategory) {
  const std::vector<std::pair<int32_t, std::vector<std::string>>> cases = {
      {0, {kWritten[3], kWritten[0]}}, {1, {kWritten[1]}}, {2, {kWritten[2]}}, {3, {kWritten.rbegin(), kWritten.rend()}}};
  for (const auto& [category, lines] : cases) {
    Show(category, Scene_Log::kDateUnchanged);
    EXPECT_EQ(Shown(), lines) << "category " << category;
    EXPECT_EQ(scene_->log_window->commands[0], "Show: " + Scene_Log::category_name(category));
  }
}

TEST_F(SceneLogTest, TimeStampsAreRemovedOrShortenedAndOddOnesStayAsTheyAre) {
  const std::vector<std::pair<int32_t, std::vector<std::string>>> cases = {
      {Scene_Log::kDateRemoved, {kWritten[3], "ERROR failure", "PROC step", "MESSAGE first"}},
      {Scene_Log::kDateShortTime, {kWritten[3], "ERROR [23:59]: failure", "PROC [14:05]: step", "MESSAGE [02:35]: first"}},
      {Scene_Log::kDateShortDate,
       {kWritten[3], "ERROR [12/19/2026]: failure", "PROC [12/18/2026]: step", "MESSAGE [12/17/2026]: first"}},
  };
  // The stamp that names no day stays as it is.
  for (const auto& [mode, lines] : cases) {
    Show(Scene_Log::kAllCategories, mode);
    EXPECT_EQ(Shown(), lines) << "date mode " << mode;
  }
}

TEST_F(SceneLogTest, ClearingDeletesTheFileAndTheUnwrittenLinesAndLeavesTheNotice) {
  log_->log("not written yet");
  ASSERT_TRUE(RPG::FileTools::Saves->FileExists(kLogFile));
  scene_->log_window->set_index(2);
  scene_->clear_log();
  EXPECT_FALSE(RPG::FileTools::Saves->FileExists(kLogFile));
  EXPECT_TRUE(scene_->log_window->commands.empty());
  EXPECT_EQ(log_->readDataFromFile(), std::vector<std::string>{std::string(Scene_Log::kClearedNotice) + "\n"});
  // The lines read at the start come back with the next change of filter.
  Show(Scene_Log::kAllCategories, Scene_Log::kDateUnchanged);
  EXPECT_EQ(Shown().size(), kWritten.size());
}
