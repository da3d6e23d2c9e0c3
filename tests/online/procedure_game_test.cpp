// The procedure engine and the status icons in the running game: a run-mode-1 step runs on the game
// thread in the next frame, and the icons are drawn over the scene in the map view's top-left corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "../app/game1_fixture.h"
#include "app/fill_scene.h"
#include "app/game1.h"
#include "app/globals.h"
#include "online/game_icon_log.h"
#include "online/procedure.h"

namespace {

using platform::Color;

class ProcedureGameTest : public Game1Test {
 protected:
  void TearDown() override {
    Procedure::JoinThreads();
    Game1Test::TearDown();
  }
  // Boots the game and steps it until the start-up has loaded the system pictures.
  void BootLoaded() {
    Boot("Desktop");
    for (int i = 0; i < 600 && !Game_IconLog::icon_sheet; ++i) ASSERT_TRUE(runner->Step());
    ASSERT_TRUE(Game_IconLog::icon_sheet);
  }
  // The virtual-screen pixel, read from the frame drawn at twice its size.
  Color Virtual(int x, int y) const { return runner->PixelAt(2 * x + 1, 2 * y + 1); }
  static bool Close(Color a, Color b, int tolerance = 30) {
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
  }
};

// The reply comes on a worker thread; the step that applies it asks for the game thread, and runs
// there on the next frame with the procedure's bag and its own fields.
TEST_F(ProcedureGameTest, ARunModeOneStepRunsOnTheGameThreadInTheNextFrame) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  auto p = std::make_shared<Procedure>("apply reply");
  std::thread reply;
  bool applied = false, on_game_thread = false, own_bag = false;
  std::string step;
  bool completed = false;
  p->add_step([&](const std::shared_ptr<ProcedureData>& data,
                  ProcedureNodeCallback done) { reply = std::thread([data, done] { done(true, data); }); },
              "request");
  p->add_step(
      [&](const std::shared_ptr<ProcedureData>& data, ProcedureNodeCallback done) {
        applied = true;
        on_game_thread = std::this_thread::get_id() == Game1::game_thread_id;
        own_bag = data == p->data;
        step = data->current_step();
        done(true, data);
      },
      "apply");
  p->getNode("apply")->run_mode = Procedure::ProcedureNode::kGameThread;
  p->on_completed = [&](bool ok, const std::shared_ptr<ProcedureData>&) { completed = ok; };
  p->run();
  reply.join();
  EXPECT_FALSE(applied);
  EXPECT_EQ(p->get_state(), Procedure::ProcedureState::running);
  ASSERT_TRUE(runner->Step());
  EXPECT_TRUE(applied);
  EXPECT_TRUE(on_game_thread);
  EXPECT_TRUE(own_bag);
  EXPECT_EQ(step, "apply");
  EXPECT_TRUE(completed);
}

// Two icons shown together stand 24 pixels apart along the top; when the first has gone, the second
// moves to the corner.
TEST_F(ProcedureGameTest, StatusIconsAreDrawnOverTheSceneInTheTopLeftCorner) {
  BootLoaded();
  FillScene::Show();
  Globals::game_log->Add_IconNotification(Game_IconLog::kAutosave, 0.5f);
  Globals::game_log->Process_IconNotification(Game_IconLog::kDownloading, 3, 4);
  ASSERT_TRUE(runner->Step(20));
  runner->SaveFrame(::testing::TempDir() + "/status_icons.png");
  const Color disk(70, 120, 200, 255), arrow(70, 120, 200, 255);
  // The disk's blue body beside its label, and the download arrow's shaft in the next cell.
  EXPECT_TRUE(Close(Virtual(6, 12), disk));
  EXPECT_TRUE(Close(Virtual(24 + 12, 6), arrow));
  EXPECT_TRUE(Close(Virtual(24 + 2, 6), FillScene::kBackground));
  EXPECT_TRUE(Close(Virtual(60, 12), FillScene::kBackground));
  ASSERT_TRUE(runner->Step(40));
  EXPECT_TRUE(Close(Virtual(12, 6), arrow));
  EXPECT_TRUE(Close(Virtual(24 + 12, 6), FillScene::kBackground));
}

}  // namespace
