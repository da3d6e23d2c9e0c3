#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/check_screen.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/image_io.h"

using namespace platform;

namespace {

const Color kBackground(24, 32, 64, 255);

int RunProgram(const std::string& args) {
  // The program's own process: Mesa's driver is unloaded at exit, so leak checks are off there.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                              std::string(RPG_BINARY_DIR) + "/rpg " + args;
  return std::system(command.c_str());
}

}  // namespace

TEST(CheckScreenProgram, HeadlessRunWritesTheLastFrame) {
  harness::TempDir dir;
  const std::string shot = dir.path() + "/shot.png";
  ASSERT_EQ(RunProgram("--headless --frames 30 --screenshot " + shot + " --save-dir " + dir.path()), 0);
  Image image;
  ASSERT_TRUE(LoadImageFile(shot, image));
  EXPECT_EQ(image.width, 1088);
  EXPECT_EQ(image.height, 832);
  // The top-left corner of the virtual screen is the background, scaled two times.
  const uint8_t* p = &image.rgba[(size_t(4) * image.width + 4) * 4];
  EXPECT_EQ(Color(p[0], p[1], p[2], p[3]), kBackground);
}

TEST(CheckScreenProgram, RejectsBadOptionsAndMissingContent) {
  EXPECT_NE(RunProgram("--frames nope 2>/dev/null"), 0);
  EXPECT_NE(RunProgram("--headless --frames 1 --data /nonexistent 2>/dev/null"), 0);
}

TEST(CheckScreen, WideWindowIsLetterboxedWithBlackBars) {
  TitleContainer::SetRoot(harness::ContentRoot());
  const Rectangle rect = CheckScreen::PresentRect(1300, 832);
  EXPECT_EQ(rect, Rectangle(106, 0, 1088, 832));
  harness::GameRunner runner(std::make_unique<CheckScreen>(harness::HeadlessOptions(1300, 832)));
  ASSERT_TRUE(runner.Step(2));
  EXPECT_EQ(runner.PixelAt(50, 400), Color::Black());
  EXPECT_EQ(runner.PixelAt(1250, 400), Color::Black());
  EXPECT_EQ(runner.PixelAt(110, 4), kBackground);
  EXPECT_EQ(runner.PixelAt(1190, 828), kBackground);
}

TEST(CheckScreen, TallWindowGetsBarsAboveAndBelow) {
  EXPECT_EQ(CheckScreen::PresentRect(544, 600), Rectangle(0, 92, 544, 416));
  EXPECT_EQ(CheckScreen::PresentRect(272, 208), Rectangle(0, 0, 272, 208));
}
