// The window system in the running game: a scene whose windows slide in from every side, a list
// moved by the keyboard, shrunk text and palette colours, and the pause menu over the scene.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../app/game1_fixture.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "platform/graphics_device.h"
#include "platform/sprite_font.h"
#include "ui/scene_base.h"
#include "ui/window_action.h"
#include "ui/window_command.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;

namespace {

const Color kBackdrop(40, 10, 10, 255);
const std::string kLongText = "This line is far too long for the narrow box it is given";
constexpr int32_t kShrinkBox = 120;

// Draws a block in a palette colour and a long line shrunk into a narrow box.
class TextWindow : public Window_Base {
 public:
  using Window_Base::Window_Base;
  void Draw() override {
    Window_Base::Draw();
    font_color = text_color(17);
    draw_text_now(12, 12, 40, 24, "\u2588");
    font_color = normal_color();
    draw_text_now(12, 48, kShrinkBox, 24, kLongText);
  }
};

// Below the touch overlay's corner buttons, which fade in and out at the top of the screen.
class WindowScene : public Scene_Base {
 public:
  WindowScene() {
    for (int32_t i = 0; i < 8; ++i) {
      slides[size_t(i)] = std::make_unique<Window_Base>(Rectangle(8 + 134 * (i % 4), 48 + 70 * (i / 4), 120, 60));
      slides[size_t(i)]->transition_kind = i + 1;
    }
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i) items.push_back("Entry " + std::to_string(i));
    list = std::make_unique<Window_Command>(Rectangle(8, 190, 240, 152), items, 1, 5, 32);
    text = std::make_unique<TextWindow>(Rectangle(264, 190, 272, 100));
    start();
  }
  void Update() override {
    Scene_Base::Update();
    for (auto& w : slides) w->Update();
    list->Update();
    text->Update();
  }
  void draw() override { Globals::graphics_device->Clear(kBackdrop); }
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  std::array<std::unique_ptr<Window_Base>, 8> slides;
  std::unique_ptr<Window_Command> list;
  std::unique_ptr<TextWindow> text;
};

::testing::AssertionResult Near(Color a, Color b, int tolerance = 3) {
  if (std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(a.R) << "," << int(a.G) << "," << int(a.B) << ") expected ("
                                       << int(b.R) << "," << int(b.G) << "," << int(b.B) << ")";
}

// The light band of the skin's frame (232, 238, 255), brightened by what shows through: the
// border takes the back opacity as its alpha.
::testing::AssertionResult IsFrameLight(Color c) {
  if (c.R >= 232 && c.G >= 238 && c.B == 255) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << int(c.R) << "," << int(c.G) << "," << int(c.B) << ")";
}

bool IsText(Color c) { return c.R > 200 && c.G > 200 && c.B > 200; }

class WindowSceneTest : public Game1Test {
 protected:
  void SetUp() override {
    Game1Test::SetUp();
    Boot("Desktop");
    ASSERT_TRUE(runner->Step());
    Globals::scene_stack_push(std::make_unique<WindowScene>());
    scene = static_cast<WindowScene*>(Globals::get_scene());
  }
  // The virtual-screen pixel, read from the frame drawn at twice its size.
  Color Virtual(int x, int y) const { return runner->PixelAt(2 * x + 1, 2 * y + 1); }
  void Press(platform::Keys key) {
    runner->Key(key, true);
    ASSERT_TRUE(runner->Step(2));
    runner->Key(key, false);
    // Held directions repeat once the input's repeat counter has come round: let it.
    ASSERT_TRUE(runner->Step(15));
  }

  WindowScene* scene = nullptr;
};

TEST_F(WindowSceneTest, WindowsOfEveryKindSlideInOverFifteenUpdatesAndOutAgain) {
  // The start of the slide is its first update; the seventh step later is the eighth.
  ASSERT_TRUE(runner->Step(7));
  const Window_Base& from_right = *scene->slides[2];
  EXPECT_EQ(from_right.get_current_rectangle().X, static_cast<int32_t>(544.0f + float(276 - 544) * (8.0f / 15)));
  EXPECT_TRUE(scene->transitioning());
  ASSERT_TRUE(runner->Step(7));
  EXPECT_FALSE(scene->transitioning());
  for (const auto& w : scene->slides) {
    const Rectangle& home = w->home_rect;
    ASSERT_EQ(w->get_current_rectangle(), home) << "kind " << w->transition_kind;
    // Top-left and bottom-right corners of the frame, from the skin.
    EXPECT_TRUE(IsFrameLight(Virtual(home.X + 1, home.Y + 10))) << "kind " << w->transition_kind;
    EXPECT_TRUE(IsFrameLight(Virtual(home.Right() - 4, home.Bottom() - 12))) << "kind " << w->transition_kind;
  }
  EXPECT_TRUE(Near(Virtual(4, 150), kBackdrop)) << "outside every window";

  int ended = 0;
  scene->transition_end_action = [&] { ++ended; };
  scene->StartTransitionOut();
  ASSERT_TRUE(runner->Step(14));
  EXPECT_EQ(ended, 0);
  ASSERT_TRUE(runner->Step(1));
  EXPECT_EQ(ended, 1);
  const std::array<Point, 8> gone = {{{-120, 48}, {142, -60}, {544, 48}, {410, 416},
                                      {-120, -60}, {544, -60}, {544, 416}, {-120, 416}}};
  for (size_t i = 0; i < gone.size(); ++i) EXPECT_EQ(scene->slides[i]->get_topLeftPoint(), gone[i]) << "kind " << i + 1;
  ASSERT_TRUE(runner->Step());
  EXPECT_TRUE(Near(Virtual(9, 58), kBackdrop));
}

TEST_F(WindowSceneTest, OpensInSixUpdatesAndClosesInFive) {
  Window_Base& w = *scene->text;
  w.set_openness(0);
  w.open();
  std::vector<int32_t> seen;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(runner->Step());
    seen.push_back(w.get_openness());
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{48, 96, 144, 192, 240, 255}));
  w.close();
  ASSERT_TRUE(runner->Step(4));
  EXPECT_EQ(w.get_openness(), 63);
  EXPECT_TRUE(w.closing);
  ASSERT_TRUE(runner->Step());
  EXPECT_EQ(w.get_openness(), 0);
  EXPECT_FALSE(w.closing);
}

TEST_F(WindowSceneTest, TextShrinksIntoItsBoxAndTakesPaletteColours) {
  ASSERT_TRUE(runner->Step(15));
  const Rectangle home = scene->text->home_rect;
  // The block glyph in palette colour 17.
  const platform::Vector2 block = Globals::fonts.front()->MeasureString("\u2588");
  EXPECT_TRUE(Near(Virtual(home.X + 12 + int(block.X) / 2, home.Y + 12 + int(block.Y) / 2), Color(255, 255, 64)));
  // The long line: text inside its box, none beyond it although the window goes on.
  ASSERT_GT(Globals::fonts.front()->MeasureString(kLongText).X, 2 * kShrinkBox);
  int inside = 0, beyond = 0;
  for (int y = home.Y + 48; y < home.Y + 72; ++y) {
    for (int x = home.X + 12; x < home.X + 12 + kShrinkBox; ++x) inside += IsText(Virtual(x, y));
    for (int x = home.X + 12 + kShrinkBox + 2; x < home.Right() - 14; ++x) beyond += IsText(Virtual(x, y));
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(beyond, 0);
}

TEST_F(WindowSceneTest, KeysMoveTheCursorWithWrapAndPaging) {
  Window_Command& list = *scene->list;
  ASSERT_TRUE(runner->Step(15));
  EXPECT_EQ(list.get_index(), 0);
  Press(platform::Keys::W);  // a fresh press up wraps to the end
  EXPECT_EQ(list.get_index(), 11);
  EXPECT_EQ(list.get_top_row(), 7);
  EXPECT_TRUE(list.cursor_moved);
  Press(platform::Keys::S);  // and down wraps to the start
  EXPECT_EQ(list.get_index(), 0);
  EXPECT_EQ(list.get_top_row(), 0);
  Press(platform::Keys::E);  // a page down
  EXPECT_EQ(list.get_index(), 5);
  // The cursor: a solid frame (the list is shown inactive) in the row of the selection.
  list.active = false;
  ASSERT_TRUE(runner->Step());
  const Rectangle cursor = list.get_cursor_rect();
  EXPECT_EQ(cursor, Rectangle(12, 12 + 24 * (5 - list.get_top_row()), 216, 24));
  const int x = list.home_rect.X + cursor.X, y = list.home_rect.Y + cursor.Y;
  const Color edge = Virtual(x, y + 12);
  EXPECT_TRUE(edge.R > 190 && edge.G > 205 && edge.B > 230) << int(edge.R) << "," << int(edge.G) << "," << int(edge.B);
  EXPECT_LT(Virtual(x - 3, y + 12).R, 120) << "the frame's inside, left of the cursor";
}

TEST_F(WindowSceneTest, ThePauseMenuOpensOverTheSceneAndClosesAgain) {
  ASSERT_TRUE(runner->Step(15));
  scene->set_paused(true);
  Window_Action& menu = *Scene_Base::get_pause_menu();
  ASSERT_TRUE(runner->Step(6));
  EXPECT_EQ(menu.get_openness(), 255);
  EXPECT_TRUE(menu.visible);
  const Rectangle home = menu.home_rect;
  EXPECT_EQ(home, Rectangle(144, 168, 256, 80));
  EXPECT_TRUE(IsFrameLight(Virtual(home.X + 1, home.Y + 10)));
  Press(platform::Keys::Escape);
  EXPECT_FALSE(scene->get_paused());
  EXPECT_FALSE(menu.visible);
  EXPECT_FALSE(IsFrameLight(Virtual(home.X + 1, home.Y + 10)));
}

}  // namespace
