// Placing and scrolling the view: centring on the player, scroll commands, following the player,
// camera areas, looping maps and the parallax offset.
#include "map_fixture.h"

namespace map_test {
namespace {

using MapView = MapFixture;

TEST_F(MapView, CentringOnAPlayerKeepsTheViewInsideMapsThatDoNotLoop) {
  const struct {
    int32_t map_id, x, y, display_x, display_y;
  } cases[] = {
      {kHall, 0, 0, 0, 0},
      {kHall, 39, 29, (40 - 17) * 256, (30 - 13) * 256},
      {kHall, 20, 15, 12 * 256, 9 * 256},
      {kMeadow, 0, 0, -8 * 256, -6 * 256},  // loops: not kept inside, and a negative place stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.map_id << ": " << c.x << "," << c.y);
    Setup(c.map_id);
    player().center(c.x, c.y);
    EXPECT_EQ(map().display_x, c.display_x);
    EXPECT_EQ(map().display_y, c.display_y);
  }
}

TEST_F(MapView, AMapSmallerThanTheScreenNeverScrolls) {
  auto small = std::make_shared<RPG::Map>(10, 8);
  small->DigestParameters();
  map().setup(40, small);
  player().center(9, 7);
  EXPECT_EQ(map().display_x, 0);
  EXPECT_EQ(map().display_y, 0);
  map().scroll_down(256);
  map().scroll_right(256);
  EXPECT_EQ(map().display_x, 0);
  EXPECT_EQ(map().display_y, 0);
}

TEST_F(MapView, AScrollCommandOfFiveTilesAtSpeedFourTakesEightyFrames) {
  Setup(kHall);
  map().start_scroll(2, 5, 4);
  int frames = 0;
  while (map().get_scrolling()) {
    map().update_scroll();
    ++frames;
  }
  EXPECT_EQ(frames, 80);
  EXPECT_EQ(map().display_y, 5 * 256);
  EXPECT_EQ(map().parallax_y, 5 * 256);
  // At the map's edge the view stops and the parallax with it.
  map().start_scroll(2, 20, 6);
  while (map().get_scrolling()) map().update_scroll();
  EXPECT_EQ(map().display_y, (30 - 13) * 256);
  EXPECT_EQ(map().parallax_y, (30 - 13) * 256);
}

TEST_F(MapView, ScrollingRoundALoopingMapWrapsTheViewAndMovesTheParallaxFreely) {
  Setup(kMeadow);
  map().set_display_pos(0, 0);
  map().scroll_left(16);
  EXPECT_EQ(map().display_x, 20 * 256 - 16);
  EXPECT_EQ(map().parallax_x, -16);
  map().scroll_right(32);
  EXPECT_EQ(map().display_x, 16);
  map().scroll_up(16);
  EXPECT_EQ(map().display_y, 15 * 256 - 16);
  map().set_display_pos(-100, 0);
  EXPECT_EQ(map().display_x, -100);
  map().set_display_pos(20 * 256 + 5, 0);
  EXPECT_EQ(map().display_x, 5);
  EXPECT_EQ(map().parallax_x, 20 * 256 + 5);
}

TEST_F(MapView, TheViewFollowsThePlayerPastTheMiddleOfTheScreen) {
  Setup(kHall);
  player().moveto(5, 6);
  player().center(5, 6);
  const int32_t last_x = player().real_x;
  player().move_right();
  player().update();
  player().update_scroll(last_x, player().real_y);
  EXPECT_EQ(map().display_x, 0);  // left of the middle: the view stays
  player().moveto(20, 15);
  player().center(20, 15);
  const int32_t start = map().display_x;
  for (int i = 0; i < 16; ++i) {
    const int32_t before = player().real_x;
    if (i == 0) player().move_right();
    player().update();
    player().update_scroll(before, player().real_y);
  }
  EXPECT_EQ(map().display_x, start + 256);
}

TEST_F(MapView, ACameraAreaSmallerThanTheScreenCentresTheView) {
  Setup(kHall);
  player().moveto(5, 4);  // in the 10 x 6 room at (2, 2)
  map().set_player_area();
  EXPECT_EQ(map().camera_bounds, platform::Rectangle(2, 2, 10, 6));
  EXPECT_EQ(map().display_x, ((2 * 2 + 10) * 32 - 544) * 8 / 2);
  EXPECT_EQ(map().display_y, ((2 * 2 + 6) * 32 - 416) * 8 / 2);
  // The area stops scrolls that would start beyond it.
  const int32_t x = map().display_x;
  map().scroll_right(64);
  map().scroll_left(64);
  EXPECT_EQ(map().display_x, x);
}

TEST_F(MapView, ACameraAreaWiderThanTheScreenKeepsTheViewInsideIt) {
  Setup(kHall);
  player().moveto(30, 20);  // in the hall at (14, 0), 26 x 30
  map().set_display_pos(0, 0);
  map().set_player_area();
  EXPECT_EQ(map().camera_bounds, platform::Rectangle(14, 0, 26, 30));
  EXPECT_EQ(map().display_x, 14 * 256);
  EXPECT_EQ(map().display_y, 0);
  map().scroll_left(16);
  EXPECT_EQ(map().display_x, 14 * 256);
  player().moveto(5, 20);  // outside every area: no bounds
  map().set_player_area();
  EXPECT_EQ(map().camera_bounds, platform::Rectangle());
}

TEST_F(MapView, TheParallaxOffsetFollowsTheViewOrItsOwnScroll) {
  auto wide = std::make_shared<RPG::Map>(34, 13);
  wide->DigestParameters();
  map().setup(41, wide);
  map().parallax_x = 2048;
  EXPECT_EQ(map().calc_parallax_x(1088), 256);
  EXPECT_EQ(map().calc_parallax_x(544), 0);
  EXPECT_EQ(map().calc_parallax_x(nullptr), 0);
  map().parallax_loop_x = true;
  EXPECT_EQ(map().calc_parallax_x(1088), 128);
  Setup(kMeadow);  // loops: the parallax stays with the map
  map().parallax_x = 2048;
  EXPECT_EQ(map().calc_parallax_x(1088), 0);
  Setup(kField);  // its parallax scrolls by itself at speed 2
  Frames(3);
  EXPECT_EQ(map().parallax_x, 3 * 2 * 4);
}

}  // namespace
}  // namespace map_test
