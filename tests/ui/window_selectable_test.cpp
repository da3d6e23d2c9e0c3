/*
 * Exercises list windows through their index: commands move it, the top row follows to keep it in
 * view, and the cursor rectangle is computed from both. Most tests use a Window_Command over
 * generated items and call the inherited movement methods directly, without any key input. After a
 * page command update_cursor has to run before the top row is read. The last tests cover how long
 * entries are cut or slid, and how Window_Action runs the action stored under the index.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/window_action.h"
#include "ui/window_command.h"
#include "ui_fixture.h"

using platform::Rectangle;

namespace {

std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

}  // namespace

using WindowSelectableTest = UiTest;

TEST_F(WindowSelectableTest, DirectionsMoveWrapAndStopAtTheEnds) {
  struct Case {
    const char* name;
    int32_t items, columns, rows, start;
    void (Window_Selectable::*move)(bool);
    bool wrap;
    int32_t expected;
  };
  // A vertical move changes the index by the column count, so 1 becomes 3 with two columns. The
  // flag stands for a fresh press, but it wraps only where the layout allows: vertically with one
  // column, sideways with several columns on a one-row page.
  const Case cases[] = {
      {"down", 5, 1, 0, 1, &Window_Selectable::cursor_down, false, 2},
      {"held down stops at the end", 5, 1, 0, 4, &Window_Selectable::cursor_down, false, 4},
      {"fresh down wraps", 5, 1, 0, 4, &Window_Selectable::cursor_down, true, 0},
      {"fresh up wraps", 5, 1, 0, 0, &Window_Selectable::cursor_up, true, 4},
      {"one column ignores right", 5, 1, 0, 2, &Window_Selectable::cursor_right, true, 2},
      {"one column ignores left", 5, 1, 0, 2, &Window_Selectable::cursor_left, true, 2},
      {"two columns go down a row", 6, 2, 0, 1, &Window_Selectable::cursor_down, false, 3},
      {"two columns never wrap down", 6, 2, 0, 5, &Window_Selectable::cursor_down, true, 5},
      {"right", 6, 2, 0, 1, &Window_Selectable::cursor_right, false, 2},
      {"right stops at the end on a tall page", 6, 2, 0, 5, &Window_Selectable::cursor_right, true, 5},
      {"right wraps on a one-row page", 6, 2, 1, 5, &Window_Selectable::cursor_right, true, 0},
      {"left wraps on a one-row page", 6, 2, 1, 0, &Window_Selectable::cursor_left, true, 5},
  };
  for (const Case& c : cases) {
    Window_Command w(160, Items(c.items), c.columns, c.rows, 32);
    w.set_index(c.start);
    (w.*c.move)(c.wrap);
    EXPECT_EQ(w.get_index(), c.expected) << c.name;
  }
}

TEST_F(WindowSelectableTest, PagingMovesByWholePagesAndStopsOnTheLastPage) {
  Window_Command w(200, Items(12), 1, 5, 32);  // five rows shown
  EXPECT_EQ(w.page_row_max(), 5);
  EXPECT_EQ(w.row_max(), 12);
  // As in an update: the page command, then the cursor brought into view.
  const auto page = [&w](void (Window_Selectable::*move)()) {
    (w.*move)();
    w.update_cursor();
    return std::pair{w.get_index(), w.get_top_row()};
  };
  w.set_index(1);
  // The index moves by the five rows of a page, from 1 to 6, and ends up as the top row.
  EXPECT_EQ(page(&Window_Selectable::cursor_pagedown), (std::pair{6, 6}));
  EXPECT_EQ(page(&Window_Selectable::cursor_pagedown), (std::pair{11, 11}));
  w.set_index(10);
  // With row 10 on top, the five rows shown already reach past the last row, 11.
  EXPECT_EQ(page(&Window_Selectable::cursor_pagedown), (std::pair{10, 10})) << "nothing moves on the last page";
  // Index 5 is now the bottom row of the page, which shows rows 1 to 5.
  EXPECT_EQ(page(&Window_Selectable::cursor_pageup), (std::pair{5, 1}));
  EXPECT_EQ(page(&Window_Selectable::cursor_pageup), (std::pair{0, 0}));
  EXPECT_EQ(page(&Window_Selectable::cursor_pageup), (std::pair{0, 0}));
}

TEST_F(WindowSelectableTest, CursorFollowsTheIndexAndKeepsItInView) {
  Window_Command w(Rectangle(10, 20, 200, 152), Items(12), 1, 0, 32);
  // Item rectangles are relative to the window, not the screen: 12 + 3 * 24 = 84 down, and 200 -
  // 24 = 176 wide.
  EXPECT_EQ(w.item_rect(3), Rectangle(12, 84, 176, 24));
  w.set_index(8);
  // The contents are 152 - 24 = 128 high, which holds five whole rows of 24. Index 8 is brought in
  // as the lowest of rows 4 to 8, so the cursor stands at 12 + 4 * 24 = 108.
  EXPECT_EQ(w.get_top_row(), 4);
  EXPECT_EQ(w.get_cursor_rect(), Rectangle(12, 108, 176, 24));
  w.set_index(2);
  EXPECT_EQ(w.get_top_row(), 2);
  EXPECT_EQ(w.get_cursor_rect(), Rectangle(12, 12, 176, 24));
  w.set_index(-1);
  w.update_cursor();
  EXPECT_EQ(w.get_cursor_rect().Width, 0);
  // Two columns share the contents width with the spacing between them.
  Window_Command grid(Rectangle(0, 0, 224, 80), Items(4), 2, 0, 32);
  // The contents are 200 wide, so a column gets (200 - 32) / 2 = 84. Item 3 is in the second
  // column of the second row.
  EXPECT_EQ(grid.item_rect(3), Rectangle(12 + 84 + 32, 36, 84, 24));
}

TEST_F(WindowSelectableTest, AnEmptyListScrollsNowhereAndTakesNoInput) {
  Window_Command w(200, {}, 1, 3, 32);
  EXPECT_EQ(w.row_max(), 0);
  w.set_top_row(5);
  EXPECT_EQ(w.scroll_origin.Y, 0);
  EXPECT_FALSE(w.cursor_movable());
  w.cursor_down(true);
  w.cursor_pagedown();
  EXPECT_EQ(w.get_index(), 0);
  // An index equal to the item count still lets input run.
  Window_Command full(200, Items(3), 1, 0, 32);
  full.set_index(3);
  EXPECT_TRUE(full.cursor_movable());
  full.set_openness(0);
  full.open();
  // No update has run since open(), so the window is still opening and input stays locked.
  EXPECT_FALSE(full.cursor_movable());
}

TEST_F(WindowSelectableTest, LongCommandTextsAreCutOrSlideWhenSelected) {
  Window_Command w(200, Items(2), 1, 0, 32);
  const int32_t width = 100;  // ten characters a row
  // Twelve characters still count as fitting a row of ten; the thirteenth is the first too many.
  const std::string fits(12, 'a'), longer(13, 'a');
  EXPECT_EQ(w.fit_of(fits, width, false), Window_Command::TextFit::Whole);
  EXPECT_EQ(w.fit_of(longer, width, false), Window_Command::TextFit::Cut);
  EXPECT_EQ(w.fit_of(longer, width, true), Window_Command::TextFit::Sliding);
  w.full_text = true;
  EXPECT_EQ(w.fit_of(longer, width, true), Window_Command::TextFit::Whole);
}

TEST_F(WindowSelectableTest, SlidingTextShowsAWindowOfTheTextWithMarks) {
  const std::string text = "abcdefghij";  // 10 characters, 4 shown
  struct Case {
    int32_t now;
    const char* expected;
  };
  // The text holds for 60, then shifts one character per 15: 74 shows no shift, 75 shows one, and
  // 135 shows (135 - 60) / 15 = 5. The shift stops at 10 - 4 = 6, so 165 and 900 look alike.
  const Case cases[] = {
      {0, "abcd..."},    {60, "abcd..."},  {74, "abcd..."}, {75, "..bcde.."},
      {135, "..fghi.."}, {165, "...ghij"}, {900, "...ghij"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Window_Base::scrolling_text(text, c.now, 60, 15, 4), c.expected) << "now " << c.now;
  EXPECT_EQ(Window_Base::scrolling_text("abc", 500, 60, 15, 4), "...abc...");
  // A hold of 0 is accepted in the next call, so it is the step of 0 that is refused.
  EXPECT_THROW(Window_Base::scrolling_text(text, 0, 0, 0, 4), std::invalid_argument);
  // Characters, not bytes: "é" is one.
  EXPECT_EQ(Window_Base::scrolling_text("éabcdef", 0, 0, 15, 3), "éab...");
}

TEST_F(WindowSelectableTest, ActionEntriesRunOnlyWhenEnabledAndSet) {
  int ran = 0;
  // Actions match items by position. The third adds 10, so a wrong run of it would show as 11,
  // distinct from a repeat of the first.
  Window_Action w(200, Items(3), {[&] { ++ran; }, nullptr, [&] { ran += 10; }}, 1, 0, 24);
  w.choose();
  EXPECT_EQ(ran, 1);
  w.set_index(1);
  w.choose();
  EXPECT_EQ(ran, 1) << "an entry without action only buzzes";
  w.enabled[2] = false;
  w.set_index(2);
  w.choose();
  EXPECT_EQ(ran, 1) << "a disabled entry only buzzes";
}
