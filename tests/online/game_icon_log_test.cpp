// The game log's status icons over time: slide-in, stay and slide-out at 60 updates a second,
// icons that wait for their operation, and results and ends of an operation's icon.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "harness/fresh_world.h"
#include "harness/headless.h"
#include "online/game_icon_log.h"
#include "util/file_manager_storage_folder.h"

namespace {

class GameIconLogTest : public harness::FreshWorld {
 protected:
  void SetUp() override {
    harness::FreshWorld::SetUp();
    // The frame rate comes from the hub's graphics; no device is needed to count frames.
    Globals::graphics = std::make_shared<GraphicsManagement>(nullptr);
    log = std::make_shared<Game_IconLog>(std::make_shared<FileManager_StorageFolder>(folder.path(), true),
                                         Game_IconLog::kFileName, true);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) log->Update();
  }
  std::vector<Game_IconLog::IconNotification> icons() const { return log->notifications_snapshot(); }

  harness::TempDir folder;
  std::shared_ptr<Game_IconLog> log;
};

// Frames at 60 a second. The times are single-precision seconds counted down by 1/60, so each phase
// may end one frame late; the checks sit a frame or two inside each phase.
TEST_F(GameIconLogTest, AnIconSlidesInStaysItsTimeAndSlidesOut) {
  struct Case {
    const char* name;
    void (*add)(Game_IconLog&);
    int stay_frames;
  };
  const Case cases[] = {
      {"autosave for 2 s", [](Game_IconLog& l) { l.Add_IconNotification(Game_IconLog::kAutosave, 2.0f); }, 120},
      {"a step's result, 3 s",
       [](Game_IconLog& l) { l.Process_IconNotification(Game_IconLog::kDone, 4, 7); }, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.add(*log);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_FLOAT_EQ(icons()[0].y(), -24.0f);
    Frames(6);
    EXPECT_NEAR(icons()[0].y(), -12.0f, 0.5f);  // half way down at 0.1 s
    Frames(7);
    EXPECT_EQ(icons()[0].y(), 0.0f);  // fully shown by 0.2 s (and a frame)
    Frames(c.stay_frames - 2);
    EXPECT_EQ(icons()[0].y(), 0.0f);  // still shown just before the stay ends
    Frames(6);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_LT(icons()[0].y(), 0.0f);  // sliding out
    EXPECT_GT(icons()[0].y(), -24.0f);
    Frames(10);
    EXPECT_TRUE(icons().empty());  // gone 0.2 s (and a frame) later
  }
}

// Start icons of steps (5 downloading, 6 uploading) and the mail icon (4) stay until their operation
// reports: a step's result then counts its 3 s; a result after the mail icon waits on until ended.
TEST_F(GameIconLogTest, InProgressIconsStayUntilTheirOperationReports) {
  log->Process_IconNotification(Game_IconLog::kDownloading, 1, 10);
  log->Process_IconNotification(Game_IconLog::kUploading, 1, 11);
  log->Process_IconNotification(Game_IconLog::kMail, Game_IconLog::kMailId, Game_IconLog::kMailId);
  Frames(60 * 60);  // a minute
  ASSERT_EQ(icons().size(), 3u);
  for (const auto& icon : icons()) EXPECT_EQ(icon.y(), 0.0f);
  // Results: the download's picture changes in place and counts; the mail's changes and waits.
  log->Process_IconNotification(Game_IconLog::kDone, 1, 10);
  log->Process_IconNotification(Game_IconLog::kDone, Game_IconLog::kMailId, Game_IconLog::kMailId);
  ASSERT_EQ(icons()[0].icon, Game_IconLog::kDone);
  Frames(3 * 60 + 13 + 2);
  ASSERT_EQ(icons().size(), 2u);
  EXPECT_EQ(icons()[0].icon, Game_IconLog::kUploading);
  EXPECT_EQ(icons()[1].icon, Game_IconLog::kDone);
  EXPECT_EQ(icons()[1].y(), 0.0f);
  // Ending: the mail icon slides out at once; ending an identity with no icon does nothing.
  log->Process_IconNotification(Game_IconLog::kNone, Game_IconLog::kMailId, Game_IconLog::kMailId);
  log->Process_IconNotification(Game_IconLog::kNone, 9, 9);
  Frames(14);
  ASSERT_EQ(icons().size(), 1u);
  EXPECT_EQ(icons()[0].owner_id, 1);
}

}  // namespace
