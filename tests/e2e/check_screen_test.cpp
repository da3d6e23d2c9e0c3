/*
 * Checks what reaches the screen in two ways. The first tests start the built program through a
 * shell and judge it by its exit status and the screenshot it writes. The later ones boot the game
 * inside the test process, step it, and compare the layout rectangle with pixels read back from
 * the frame. There, Boot must come first, and a step must follow each change before its result can
 * be read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/fill_scene.h"
#include "app/game1_fixture.h"
#include "app/globals.h"
#include "harness/headless.h"
#include "platform/image_io.h"
#include "platform/texture.h"

using platform::Color;

namespace {

// Returns the raw status of std::system, so callers only compare it with zero. The shell splits
// the arguments, which lets them carry a redirection but breaks paths holding spaces.
int RunProgram(const std::string& args) {
  // The program's own process: Mesa's driver is unloaded at exit, so leak checks are off there.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              std::string(RPG_BINARY_DIR) + "/rpg " + args;
  return std::system(command.c_str());
}

Color PixelOf(const platform::Image& image, int x, int y) {
  // Rows lie one after another, four bytes a pixel: (4, 4) in a 1088-wide image starts at byte (4
  // * 1088 + 4) * 4 = 17424. Coordinates are not range-checked.
  const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
  return Color(p[0], p[1], p[2], p[3]);
}

TEST(GameProgram, HeadlessRunsWriteTheLastFrameOnEveryDevice) {
  for (const char* device : {"", "--device Phone1,1 "}) {
    SCOPED_TRACE(device);
    harness::TempDir dir;
    const std::string shot = dir.path() + "/shot.png";
    ASSERT_EQ(RunProgram(std::string(device) + "--headless --frames 120 --screenshot " + shot + " --save-dir " +
                         dir.path() + " 2>/dev/null"),
              0);
    platform::Image image;
    ASSERT_TRUE(platform::LoadImageFile(shot, image));
    EXPECT_EQ(image.width, 1088);
    EXPECT_EQ(image.height, 832);
    // The start-up screen: the intro's backdrop stands in the middle of the black screen.
    EXPECT_EQ(PixelOf(image, 4, 4), Color::Black());
    EXPECT_NE(PixelOf(image, 544, 416), Color::Black());
  }
}

TEST(GameProgram, RejectsBadOptionsAndMissingContent) {
  EXPECT_NE(RunProgram("--frames nope 2>/dev/null"), 0);
  EXPECT_NE(RunProgram("--headless --frames 1 --data /nonexistent 2>/dev/null"), 0);
}

class GameShellScreens : public Game1Test {};

TEST_F(GameShellScreens, AWideWindowShowsTheMenuAreaCentredWithBarsAtTheSides) {
  Boot("Desktop", 1300, 832);
  ASSERT_TRUE(runner->Step());
  FillScene::Show();
  ASSERT_TRUE(runner->Step());
  runner->SaveFrame(std::string(RPG_BINARY_DIR) + "/shell-wide.png");
  // 20 x 13 tiles at scale 2: bars of 10 pixels, and the virtual screen's sides beside the menu
  // area are black as well.
  EXPECT_EQ(Globals::present_rect, platform::Rectangle(10, 0, 1280, 832));
  EXPECT_EQ(runner->PixelAt(5, 400), Color::Black());
  // The menu area is 544 x 416, so 1088 wide at scale 2, and starts at (1300 - 1088) / 2 = 106: x
  // = 50 is past the bar but still outside it, x = 110 just inside.
  EXPECT_EQ(runner->PixelAt(50, 400), Color::Black());
  EXPECT_EQ(runner->PixelAt(110, 4), FillScene::kBackground);
  EXPECT_EQ(runner->PixelAt(1190, 828), FillScene::kBackground);
  EXPECT_EQ(runner->PixelAt(1295, 400), Color::Black());
}

TEST_F(GameShellScreens, ATallWindowShowsTheMenuAreaCentredWithBarsAboveAndBelow) {
  Boot("Desktop", 1088, 1000);
  ASSERT_TRUE(runner->Step());
  FillScene::Show();
  ASSERT_TRUE(runner->Step());
  runner->SaveFrame(std::string(RPG_BINARY_DIR) + "/shell-tall.png");
  // The spare height is split evenly: (1000 - 832) / 2 = 84.
  EXPECT_EQ(Globals::present_rect, platform::Rectangle(0, 84, 1088, 832));
  EXPECT_EQ(runner->PixelAt(500, 40), Color::Black());
  EXPECT_EQ(runner->PixelAt(4, 88), FillScene::kBackground);
  EXPECT_EQ(runner->PixelAt(1083, 911), FillScene::kBackground);
  EXPECT_EQ(runner->PixelAt(500, 960), Color::Black());
}

TEST_F(GameShellScreens, AResizedWindowIsLaidOutAgainBeforeTheNextDraw) {
  Boot("Desktop", 1088, 832);
  ASSERT_TRUE(runner->Step(2));
  EXPECT_EQ(Globals::screen_width, 544);
  runner->game().SetBackBufferSize(1136, 640);
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(Globals::screen_width, 736);
  // The height sets the scale, 640 / 416, about 1.538; 736 times that is 1132, leaving 2 pixels
  // each side.
  EXPECT_EQ(Globals::present_rect, platform::Rectangle(2, 0, 1132, 640));
  EXPECT_EQ(Globals::render_target->Width(), 736);
}

}  // namespace
