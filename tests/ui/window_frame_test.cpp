/*
 * Builds windows, changes one property at a time and compares the computed rectangles, depths,
 * alphas and colours with worked values. Openness scales a window's current rectangle, and the
 * frame and cursor slices are cut from that rectangle. Update advances opening, closing and the
 * cursor pulse by one step. The normal font colour and the detached flag are statics of Window, so
 * they reach windows built after they are set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/window.h"
#include "ui/window_base.h"
#include "ui_fixture.h"

using platform::Color;
using platform::Rectangle;

using WindowFrameTest = UiTest;

TEST_F(WindowFrameTest, NineSliceCutsCentreCornersAndEdgesInOrder) {
  // A border of 12 leaves a centre of 100 - 24 = 76 by 50 - 24 = 26. That is slice 0; slices 1 to
  // 8 run clockwise from the top-left corner.
  const Window::NineSlice s = Window::nine_slice(Rectangle(10, 20, 100, 50), 12);
  const std::vector<Rectangle> expected = {
      {22, 32, 76, 26}, {10, 20, 12, 12}, {22, 20, 76, 12}, {98, 20, 12, 12}, {98, 32, 12, 26},
      {98, 58, 12, 12}, {22, 58, 76, 12}, {10, 58, 12, 12}, {10, 32, 12, 26},
  };
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(s[i], expected[i]) << "slice " << i;
  EXPECT_EQ(Window::frame_sources[3], Rectangle(116, 0, 12, 12));
  EXPECT_EQ(Window::cursor_sources[5], Rectangle(90, 90, 6, 6));
}

TEST_F(WindowFrameTest, OpennessSqueezesTheFrameAroundItsMiddleLine) {
  Window_Base w(Rectangle(40, 30, 200, 100));
  EXPECT_EQ(w.get_current_rectangle(), Rectangle(40, 30, 200, 100));
  w.set_openness(128);
  // 128 leaves 50 of the 100 pixels, and the top edge drops by half of the lost 50, from 30 to 55.
  EXPECT_EQ(w.get_current_rectangle(), Rectangle(40, 55, 200, 50));
  w.set_openness(0);
  EXPECT_EQ(w.get_current_rectangle(), Rectangle(40, 80, 200, 0));
  // The frame and the cursor follow the current rectangle.
  w.set_cursor_rect(Rectangle(12, 12, 50, 24));
  w.set_openness(255);
  EXPECT_EQ(w.get_frame_rects()[1], Rectangle(40, 30, 12, 12));
  // The cursor rectangle is relative to the window: 40 + 12 = 52 and 30 + 12 = 42.
  EXPECT_EQ(w.get_cursor_rects()[1], Rectangle(52, 42, 6, 6));
  w.setXY(41, 30);
  EXPECT_EQ(w.get_cursor_rects()[1], Rectangle(53, 42, 6, 6));
}

TEST_F(WindowFrameTest, OpensInSixUpdatesAndClosesInFive) {
  Window_Base w(Rectangle(0, 0, 100, 100));
  w.set_openness(0);
  w.open();
  std::vector<int32_t> seen;
  while (w.opening) {
    w.Update();
    seen.push_back(w.get_openness());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{48, 96, 144, 192, 240, 255}));
  seen.clear();
  w.close();
  while (w.closing) {
    w.Update();
    seen.push_back(w.get_openness());
  }
  // A full step of 48 from 63 would leave 15, but the fifth update ends at 0.
  EXPECT_EQ(seen, (std::vector<int32_t>{207, 159, 111, 63, 0}));
  // Opening cancels closing and the other way round.
  w.close();
  // The window is already at 0, so close() starts nothing.
  EXPECT_FALSE(w.closing);
  w.open();
  w.close();
  EXPECT_FALSE(w.opening);
}

TEST_F(WindowFrameTest, LayerDepthsFollowZ) {
  Window_Base w(Rectangle(0, 0, 100, 100));
  EXPECT_EQ(w.get_z(), 100);
  // Both z values fit z / 250 plus a small offset per layer: 100 gives 0.4, less 0.001 for the
  // gradient, and 195 gives 0.78.
  EXPECT_FLOAT_EQ(w.layer_depth(Window::kGradientLayer), 0.399f);
  EXPECT_FLOAT_EQ(w.layer_depth(Window::kBorderLayer), 0.3995f);
  EXPECT_FLOAT_EQ(w.layer_depth(Window::kIconLayer), 0.402f);
  EXPECT_FLOAT_EQ(w.layer_depth(Window::kTextLayer), 0.404f);
  EXPECT_FLOAT_EQ(w.layer_depth(Window::kCursorLayer), 0.4045f);
  w.set_z(195);
  EXPECT_FLOAT_EQ(w.layer_depth(Window::kBaseLayer), 0.78f);
}

TEST_F(WindowFrameTest, ActiveCursorPulsesAndInactiveCursorIsSolid) {
  Window_Base w(Rectangle(0, 0, 100, 100));
  int32_t highest = 0;
  std::vector<int32_t> first;
  for (int i = 0; i < 250; ++i) {
    w.Update();
    if (i < 3) first.push_back(w.get_cursor_alpha());
    highest = std::max<int32_t>(highest, w.get_cursor_alpha());
    if (i == 124) {
      EXPECT_EQ(w.get_cursor_alpha(), 0) << "one period is 125 updates";
    }
  }
  EXPECT_EQ(first, (std::vector<int32_t>{4, 8, 12}));
  // The alpha climbs by 4 an update, so 62 updates reach 248 before it falls again.
  EXPECT_EQ(highest, 248);
  w.active = false;
  w.Update();
  EXPECT_EQ(w.get_cursor_alpha(), 255);
}

TEST_F(WindowFrameTest, ColoursAndOpacity) {
  Window::set_normalFontColor(Color(200, 100, 50, 255));
  EXPECT_EQ(Window::disabled_font_color, Color(100, 50, 25, 127));
  Window_Base w(Rectangle(0, 0, 100, 100));
  EXPECT_EQ(w.font_color, Color(200, 100, 50, 255));
  EXPECT_EQ(w.get_back_color(), Color(200, 200, 200, 200));
  EXPECT_EQ(w.border_color.A, 200);
  w.set_back_opacity(0);
  EXPECT_EQ(w.border_color.A, 0);
  // Palette: entry 0 is white until the user options exist; 32 and above give entry 0.
  EXPECT_EQ(Window_Base::text_color(0), Color::White());
  EXPECT_EQ(Window_Base::text_color(17), Color(255, 255, 64, 255));
  EXPECT_EQ(Window_Base::text_color(31), Color(192, 128, 255, 255));
  EXPECT_EQ(Window_Base::text_color(40), Color::White());
  EXPECT_EQ(Window_Base::power_down_color(), Color(192, 128, 128, 255));
}

TEST_F(WindowFrameTest, WindowsJoinThePendingSceneUnlessDetached) {
  auto scene = std::make_unique<PlainScene>();
  Window_Base joined(Rectangle(0, 0, 100, 100));
  Window::create_detached = true;
  Window_Base detached(Rectangle(0, 0, 100, 100));
  // The flag is static, so left on it would detach later windows too.
  Window::create_detached = false;
  EXPECT_EQ(scene->windows, (std::vector<Window*>{&joined}));
  Globals::scene_stack_push(std::move(scene));
  detached.Dispose();
  EXPECT_EQ(Globals::get_scene()->windows.size(), 1u);
  joined.Dispose();
  EXPECT_TRUE(Globals::get_scene()->windows.empty());
}

TEST_F(WindowFrameTest, CenterUsesTheMenuArea) {
  Window_Base w(Rectangle(0, 0, 101, 57));
  w.center();
  // In an area of 544 by 416, (544 - 101) / 2 and (416 - 57) / 2 are both cut down to whole
  // pixels.
  EXPECT_EQ(w.get_topLeftPoint(), (platform::Point{221, 179}));
  EXPECT_EQ(w.get_current_rectangle().X, 221);
}
