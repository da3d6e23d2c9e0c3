// The on-screen keyboard: the grid's cursor, key size from the screen width, the shift and lock
// pages, and touches that select and type keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/input_helper.h"
#include "ui/window_virtual_keyboard.h"
#include "ui_fixture.h"

using K = Window_VirtualKeyboard;
using platform::TouchLocationState;

namespace {

// Clears the static window flag before the base teardown, so a value left by one test cannot reach
// the next.
class VirtualKeyboardTest : public UiTest {
 protected:
  void TearDown() override {
    Window::create_detached = false;
    UiTest::TearDown();
  }
  // Takes every queued key.
  static std::vector<std::string> Drain(K& k) {
    // Pops from the window's own queue, so a second call returns only the keys typed since the
    // first.
    std::vector<std::string> keys;
    for (; !k.key_queue.empty(); k.key_queue.pop()) keys.push_back(k.key_queue.front());
    return keys;
  }
  // Selects key i and presses it, as the accept command does.
  static void Press(K& k, int32_t i) {
    // The index comes first because get_character reads the key under the cursor on the page
    // showing at that moment; after shift the same index gives another character.
    k.set_index(i);
    k.Process(k.get_character());
  }
};

}  // namespace

TEST_F(VirtualKeyboardTest, TheCursorMovesOnTheGridAndWrapsOnlyWhenAsked) {
  struct Case {
    int32_t start;
    void (K::*move)(bool);
    bool wrap;
    int32_t expected;
  };
  // The grid has 15 columns and 4 rows. Down from 50 would be 65, past the last key 59, so
  // wrapping gives 65 - 60 = 5; up from 3 gives 3 - 15 + 60 = 48.
  const Case cases[] = {
      {14, &K::cursor_right, false, 14}, {14, &K::cursor_right, true, 0}, {15, &K::cursor_left, true, 29},
      {15, &K::cursor_left, false, 15},  {50, &K::cursor_down, false, 50}, {50, &K::cursor_down, true, 5},
      {3, &K::cursor_up, true, 48},      {3, &K::cursor_up, false, 3},     {20, &K::cursor_down, false, 35},
  };
  K k;
  for (const Case& c : cases) {
    k.set_index(c.start);
    (k.*c.move)(c.wrap);
    EXPECT_EQ(k.get_index(), c.expected) << c.start << (c.wrap ? " wrapping" : "");
  }
}

TEST_F(VirtualKeyboardTest, KeysTakeTheScreenWidthUpTo48Pixels) {
  struct Case {
    int32_t screen_width, key, width, height, margin;
  };
  // At 544 pixels, 15 keys of 35 plus two margins of 6 make 537, while keys of 36 would need 552.
  // At 800 the cap of 48 holds: 15 * 48 + 12 = 732 wide and 4 * 48 + 12 = 204 high.
  for (const Case& c : {Case{544, 35, 537, 152, 6}, Case{800, 48, 732, 204, 6}}) {
    // Must be set before the window is built, since its sizes are checked straight after
    // construction.
    Globals::screen_width = c.screen_width;
    K k;
    EXPECT_EQ(k.cell_width, c.key) << c.screen_width;
    EXPECT_EQ(k.cell_height, c.key) << c.screen_width;
    EXPECT_EQ(k.home_rect.Width, c.width) << c.screen_width;
    EXPECT_EQ(k.home_rect.Height, c.height) << c.screen_width;
    EXPECT_EQ(k.margin_x, c.margin) << c.screen_width;
    EXPECT_EQ(k.item_rect(16), platform::Rectangle(c.margin + c.key, c.margin + c.key, c.key, c.key));
  }
}

TEST_F(VirtualKeyboardTest, ShiftServesOneKeyFromTheSecondPageAndLockKeepsIt) {
  K k;
  // The presses below use bare indices, so the test stops here if shift or lock sits elsewhere.
  ASSERT_EQ(k.pages[0][45], K::kShiftKey);
  ASSERT_EQ(k.pages[0][46], K::kLockKey);
  Press(k, 45);  // shift
  EXPECT_EQ(k.page, 1);
  Press(k, 16);
  EXPECT_EQ(k.page, 0) << "back after one key";
  Press(k, 16);
  Press(k, 46);  // lock
  Press(k, 17);
  Press(k, 18);
  EXPECT_EQ(k.page, 1) << "locked";
  Press(k, 46);  // lock again
  EXPECT_EQ(k.page, 0);
  Press(k, 17);
  EXPECT_EQ(Drain(k), (std::vector<std::string>{"W", "w", "E", "R", "e"}));
}

TEST_F(VirtualKeyboardTest, EveryLayoutHasSixtyKeysWithTheCursorKeysInPlace) {
  for (const auto& [name, keys] : K::BuildLayouts()) {
    // An assertion that ends the test, because the fixed indices below would run past a shorter
    // layout.
    ASSERT_EQ(keys.size(), size_t(K::kKeyCount)) << name;
    EXPECT_EQ(keys[42], K::kHomeKey) << name;
    EXPECT_EQ(keys[43], K::kEndKey) << name;
    EXPECT_EQ(keys[57], K::kLeftKey) << name;
    EXPECT_EQ(keys[58], K::kRightKey) << name;
  }
}

TEST_F(VirtualKeyboardTest, ATouchMovesTheCursorAndLiftingItOnTheSelectedKeyTypesIt) {
  Globals::input = std::make_shared<InputHelper>();
  K k;
  k.setXY(3, 200);
  // Key 16 (row 1, column 1): the touch rows start 12 pixels below the window's top.
  const float x = 3 + 6 + 35 + 17, y = 200 + 12 + 35 + 10;
  // Replaces the whole touch list and runs one update. The id stays 1, so the three states belong
  // to one finger.
  const auto touch = [&](TouchLocationState state) {
    Globals::input->touches = {{1, {x, y}, state}};
    k.Update();
  };
  touch(TouchLocationState::Pressed);
  EXPECT_EQ(k.get_index(), 16);
  EXPECT_TRUE(k.cursor_moved);
  EXPECT_TRUE(k.key_queue.empty()) << "moving the cursor types nothing";
  touch(TouchLocationState::Moved);
  EXPECT_TRUE(k.key_queue.empty());
  touch(TouchLocationState::Released);
  EXPECT_EQ(Drain(k), std::vector<std::string>{"w"});
  // A touch outside the grid does nothing.
  Globals::input->touches = {{2, {x, 200 + 12 + 4 * 35 + 1}, TouchLocationState::Released}};
  // The touch lies at y = 353, one pixel below the fourth row, though its x is still in column 1.
  k.Update();
  EXPECT_EQ(k.get_index(), 16);
  EXPECT_TRUE(k.key_queue.empty());
}
