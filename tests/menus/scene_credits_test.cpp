// The credits: where the scroll puts each line as time passes, and the scene in the running game
// with the sample credits, its lines drawn in white over the dark background and the way back.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "../ui/window_screen_fixture.h"
#include "app/globals.h"
#include "menus/scene_credits.h"

namespace scene_credits_test {

using Placed = std::vector<Scene_Credits::PlacedLine>;

TEST(CreditsScroll, StartsCentredAndClimbsTwentyFivePixelsASecond) {
  // Line 0 at the middle of a 416-pixel screen, the lines 32 apart below it (those past the bottom
  // are not drawn yet).
  const Placed start = Scene_Credits::place_lines(0, 30, 416);
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start.front(), (Scene_Credits::PlacedLine{0, 208}));
  EXPECT_EQ(start.back().index, 6);

  // After 10 s line 0 is 250 pixels higher; after 20 s the lines above the top are gone.
  EXPECT_EQ(Scene_Credits::place_lines(10, 30, 416).front(), (Scene_Credits::PlacedLine{0, -42}));
  const Placed later = Scene_Credits::place_lines(20, 30, 416);
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.front(), (Scene_Credits::PlacedLine{8, -292 + 8 * 32}));
  EXPECT_EQ(later.size(), 14u) << "at most 14 lines at a time";
  for (const auto& line : later) EXPECT_GT(line.y, -2 * 32) << "line " << line.index;
}

TEST(CreditsScroll, ShortCreditsDrawEveryLineWhileOnScreen) {
  for (int32_t tenths = 0; tenths <= 300; ++tenths) {
    const double t = tenths / 10.0;
    const Placed placed = Scene_Credits::place_lines(t, 10, 416);
    std::set<int32_t> drawn;
    for (const auto& line : placed) drawn.insert(line.index);
    const auto top = static_cast<int32_t>(-t * 25 + 208);
    for (int32_t i = 0; i < 10; ++i) {
      const int32_t y = top + 32 * i;
      if (y >= 0 && y < 416) {
        EXPECT_TRUE(drawn.count(i)) << "line " << i << " at " << y << " after " << t << " s";
      }
    }
  }
  EXPECT_TRUE(Scene_Credits::place_lines(100, 10, 416).empty()) << "the background stays alone";
}

class CreditsScreenTest : public WindowScreenTest {
 protected:
  // White text; the tinted background has nothing near white.
  int WhiteIn(int top, int bottom) const {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 200; x < 344; ++x) count += Close(Virtual(x, y), platform::Color::White(), 50) ? 1 : 0;
    return count;
  }
};

TEST_F(CreditsScreenTest, SampleCreditsScrollOverTheBackgroundAndBackLeaves) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  Globals::scene_stack_push(std::make_unique<Scene_Credits>());
  auto& scene = static_cast<Scene_Credits&>(*Globals::get_scene());
  ASSERT_GT(scene.lines.size(), 14u);
  EXPECT_EQ(scene.lines.front(), "Brookvale");
  EXPECT_TRUE(scene.background);

  runner->Step();
  const double t0 = Scene_Credits::get_t() - scene.start_time;
  const int32_t first = static_cast<int32_t>(-t0 * 25 + 208);
  EXPECT_GT(WhiteIn(first - 8, first + 8), 0) << "the first line at the middle";
  EXPECT_EQ(WhiteIn(first + 12, first + 20), 0) << "nothing between it and the next line";
  runner->SaveFrame(::testing::TempDir() + "/credits_start.png");

  runner->Step(120);
  ASSERT_EQ(Globals::get_scene(), &scene) << "still on top";
  const double t1 = Scene_Credits::get_t() - scene.start_time;
  EXPECT_NEAR(t1 - t0, 2.0, 0.1) << "the game's running time moves the scroll";
  const int32_t moved = static_cast<int32_t>(-t1 * 25 + 208);
  EXPECT_GT(WhiteIn(moved - 8, moved + 8), 0) << "the first line 50 pixels higher";
  EXPECT_EQ(WhiteIn(first + 12, first + 20), 0);

  runner->Key(platform::Keys::Escape, true);
  runner->Step();
  runner->Key(platform::Keys::Escape, false);
  runner->Step(3);
  for (const auto& left : Globals::scene_stack)
    EXPECT_EQ(dynamic_cast<Scene_Credits*>(left.get()), nullptr) << "back leaves the credits";
}

}  // namespace scene_credits_test
