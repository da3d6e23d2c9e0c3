// Walking a node tree with the keys: moves, wrap-around, key repeat, the selection search, leaving,
// act-on-select rows, the navigation lock, rebuilds that keep the selection path (also when asked
// for from another thread), and a tree without pages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/game1.h"
#include "menu_fixture.h"

namespace scene_new_interface_test {

using platform::Keys;
using SceneNewInterfaceTest = MenuTest;

// Pages "A" (rows a0..a5, row a2 opening x0 and x1) and "B" (rows b0, b1).
void TwoPages(TestMenuScene& s) {
  s.Page("A");
  for (int i = 0; i < 6; ++i) {
    if (i == 2) {
      // Adding with "AndBegin" makes the new row the current node, so x0 and x1 land below a2.
      // Each such step down, like each Page(), needs its own setCurrentNodeToParent(), or the
      // later rows would end up one level too deep.
      s.addNodeToCurrentAndBegin(std::string("a2"), s.drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
      s.Row("x0");
      s.Row("x1");
      s.setCurrentNodeToParent();
    } else {
      s.Row("a" + std::to_string(i));
    }
  }
  s.setCurrentNodeToParent();
  s.Page("B");
  s.Row("b0");
  s.Row("b1");
  s.setCurrentNodeToParent();
}

TEST_F(SceneNewInterfaceTest, KeysWalkTheColumnsAndWrapOnlyOnAFreshPress) {
  TestMenuScene& s = Open(TwoPages);
  ASSERT_EQ(s.current, &s.At(0));
  Press(Keys::Right);
  EXPECT_EQ(s.current, &s.At(0, 0));
  Press(Keys::Down);
  Press(Keys::Down);
  EXPECT_EQ(s.current, &s.At(0, 2));
  Press(Keys::Enter);
  EXPECT_EQ(s.current->text, "x0") << "confirm on a row without action opens its children";
  Press(Keys::Left);
  EXPECT_EQ(s.current, &s.At(0, 2));
  // Three taps from a2 pass a1 and a0, and the third wraps round to a5.
  Press(Keys::Up);
  Press(Keys::Up);
  Press(Keys::Up);
  EXPECT_EQ(s.current, &s.At(0, 5)) << "a tap on the first row wraps to the last";

  // Held down from a4 runs to the end and stays there.
  Press(Keys::Up);
  // By the repeat timing measured in the next test, 40 frames hold three moves, at frames 1, 16
  // and 30. The first goes from a4 to a5 and the two repeats must not wrap to a0.
  Hold(Keys::Down, true);
  Frames(40);
  Hold(Keys::Down, false);
  Frame();
  EXPECT_EQ(s.current, &s.At(0, 5));
  Press(Keys::Down);
  EXPECT_EQ(s.current, &s.At(0, 0)) << "a fresh press on the last row wraps";

  // A row whose child is not selectable does not open.
  Press(Keys::Right);
  EXPECT_EQ(s.current, &s.At(0, 0));
}

TEST_F(SceneNewInterfaceTest, AHeldKeyRepeatsFasterAndFaster) {
  TestMenuScene& s = Open([](TestMenuScene& t) {
    t.Page("long");
    // The list must be longer than the run, or the end would stop the moves. The first sixteen end
    // at frame 121 and one per frame follows, so 140 frames make about 35 moves.
    for (int i = 0; i < 200; ++i) t.Row("r" + std::to_string(i));
    t.setCurrentNodeToParent();
  });
  Press(Keys::Right);
  Frames(20);
  std::vector<int> moves;
  int32_t index = s.get_index();
  Hold(Keys::Down, true);
  for (int frame = 1; frame <= 140; ++frame) {
    Frame();
    if (s.get_index() != index) moves.push_back(frame);
    index = s.get_index();
  }
  Hold(Keys::Down, false);
  ASSERT_GE(moves.size(), 18u);
  EXPECT_EQ(moves[0], 1) << "the press acts at once";
  // The gaps shrink by one frame each time, from 15 down to 1. They add up to 120, so the
  // sixteenth move comes 120 frames after the first.
  for (size_t k = 1; k < 16; ++k) EXPECT_EQ(moves[k] - moves[k - 1], 16 - int(k)) << "repeat " << k;
  EXPECT_EQ(moves[16] - moves[15], 1);
  EXPECT_EQ(moves[17] - moves[16], 1) << "then every frame";
}

TEST_F(SceneNewInterfaceTest, TheSelectionSearchGivesUpAfterFiftyRows) {
  TestMenuScene& s = Open([](TestMenuScene& t) {
    t.Page("P");
    t.Row("first");
    for (int i = 0; i < 60; ++i) t.Row("gap").selectable = false;
    t.Row("last");
    t.setCurrentNodeToParent();
  });
  Press(Keys::Right);
  Frames(20);
  Press(Keys::Down);
  // "first" is row 0 and the gaps are rows 1 to 60. The search passes rows 1 to 50 and stops on
  // 51, still a gap; "last" at 61 is out of its reach.
  EXPECT_EQ(s.get_index(), 51) << "50 skipped; the 51st row below is taken though not selectable";
}

TEST_F(SceneNewInterfaceTest, BackLeavesFromAnyDepthAndLeftFromTheFirstLevel) {
  struct Case {
    std::vector<Keys> keys;
  };
  // The first case walks to a0, down to a2 and into x0, so Escape is pressed on the third level.
  // The other two leave from the page column, where the scene starts.
  for (const Case& c : {Case{{Keys::Right, Keys::Down, Keys::Down, Keys::Right, Keys::Escape}},
                        Case{{Keys::Escape}}, Case{{Keys::Left}}}) {
    Open(TwoPages);
    for (Keys k : c.keys) Press(k);
    Frames(40);
    EXPECT_EQ(Globals::get_scene(), nullptr) << "after " << c.keys.size() << " keys";
    Globals::clear_stack();
  }
}

TEST_F(SceneNewInterfaceTest, ActOnSelectRowsActWhenReachedAndWhenConfirmed) {
  std::vector<std::string> fired;
  const NodeActionHandler record = [&](ThreeNode& n, int32_t i) { fired.push_back(n.text + "@" + std::to_string(i)); };
  Open([&](TestMenuScene& t) {
    t.Page("P");
    t.Row("r0", record).act_on_select = true;
    t.addNodeToCurrentAndBegin(std::string("r1"), t.drawer(&Scene_NewInterface::h_drawNodeName), record);
    t.current->act_on_select = true;
    t.Row("c0", record).act_on_select = true;
    t.setCurrentNodeToParent();
    t.setCurrentNodeToParent();
  });
  // The moves visit r0, r1, c0 and r1 again, each firing on arrival. Enter then fires r1 a second
  // time without opening its child, since the following Up arrives at r0.
  for (Keys k : {Keys::Right, Keys::Down, Keys::Right, Keys::Left, Keys::Enter, Keys::Up}) Press(k);
  EXPECT_EQ(fired, (std::vector<std::string>{"r0@0", "r1@1", "c0@0", "r1@1", "r1@1", "r0@0"}));
}

TEST_F(SceneNewInterfaceTest, TheNavigationLockLeavesOnlyTheRowsOwnActions) {
  int32_t confirmed = 0;
  TestMenuScene& s = Open([&](TestMenuScene& t) {
    TwoPages(t);
    t.Row("C", [&](ThreeNode&, int32_t) { ++confirmed; });
  });
  // The lock is static and applies to every interface scene, so it has to be released before the
  // test ends.
  Scene_NewInterface::navigation_locked = true;
  for (Keys k : {Keys::Escape, Keys::Right, Keys::Enter, Keys::Left}) Press(k);
  Frames(40);
  ASSERT_EQ(Globals::get_scene(), &s);
  EXPECT_EQ(s.current, &s.At(0)) << "neither right nor confirm opened the page";
  // Moving within the column still works under the lock: Up from the first page wraps to C, the
  // third entry, whose action Enter may run.
  Press(Keys::Up);
  ASSERT_EQ(s.current, &s.At(2));
  Press(Keys::Enter);
  EXPECT_EQ(confirmed, 1);
  Scene_NewInterface::navigation_locked = false;
}

TEST_F(SceneNewInterfaceTest, ARebuildKeepsTheSelectionPathAndRunsOnce) {
  int32_t count = 6, built = 0;
  std::vector<int> then;
  ThreeNode* page = nullptr;
  TestMenuScene& s = Open([&](TestMenuScene& t) {
    page = &t.Page("list");
    // The callback reads count by reference, so changing count before a request decides how many
    // rows the next rebuild makes.
    page->populate_callback = [&](ThreeNode&) {
      ++built;
      for (int i = 0; i < count; ++i) t.Row("row" + std::to_string(i));
    };
    t.setCurrentNodeToParent();
  });
  ASSERT_EQ(built, 1);
  Press(Keys::Right);
  for (int i = 0; i < 4; ++i) Press(Keys::Down);
  ASSERT_EQ(s.current->text, "row4");

  count = 3;
  // Two requests for the same page before an update become one rebuild. The first request's
  // follow-up runs and the second's is dropped, as the list holding only 1 shows.
  s.repopulate(page, [&] { then.push_back(1); });
  s.repopulate(page, [&] { then.push_back(2); });
  EXPECT_EQ(built, 1) << "nothing happens before the next update";
  Frame();
  EXPECT_EQ(built, 2);
  EXPECT_EQ(then, std::vector<int>{1});
  EXPECT_EQ(page->child_count(), 3);
  EXPECT_EQ(s.current, &page->get_child(2)) << "the fifth of six becomes the last of three";

  // From another thread the request goes through the game thread's queue.
  Game1::game_thread_id = std::this_thread::get_id();
  count = 5;
  std::thread worker([&] { s.repopulate(page, [&] { then.push_back(3); }); });
  worker.join();
  EXPECT_TRUE(s.pending_repopulations.empty()) << "the worker never touches the list";
  Frame();
  Game1::game_thread_id = std::thread::id();
  EXPECT_EQ(built, 3);
  EXPECT_EQ(then, (std::vector<int>{1, 3}));
  EXPECT_EQ(s.current, &page->get_child(2));
}

TEST_F(SceneNewInterfaceTest, ATreeWithoutPagesClosesCleanly) {
  TestMenuScene& s = Open([](TestMenuScene&) {});
  // With no rows to select, the selection rests on the root itself. The scene still has to leave
  // the stack, although Escape is not among the keys pressed.
  EXPECT_EQ(s.current, s.root.get());
  Press(Keys::Down);
  Press(Keys::Enter);
  Frames(40);
  EXPECT_EQ(Globals::get_scene(), nullptr);
}

}  // namespace scene_new_interface_test
