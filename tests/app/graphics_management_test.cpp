/*
 * Steps a GraphicsManagement object by hand through Update and checks on exactly which update its
 * fades, waits and blocks end. A fade is started first and its completion action assigned after
 * that call. Update then advances frame_count and the running timers, and the fade's last step
 * runs the action and leaves on_fade_done empty.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/graphics_management.h"

TEST(GraphicsManagement, FadeOutReachesZeroOnItsLastStepAndRunsTheActionThen) {
  GraphicsManagement g(nullptr);
  int done_at = -1;
  g.fadeout(30);
  g.on_fade_done = [&] { done_at = g.frame_count; };
  EXPECT_EQ(g.fadeAmount(), 255);
  EXPECT_FALSE(g.can_pause());
  for (int i = 0; i < 29; ++i) g.Update();
  EXPECT_GT(g.fadeAmount(), 0);
  EXPECT_EQ(done_at, -1);
  g.Update();
  EXPECT_EQ(g.fadeAmount(), 0);
  // The action reads 30, not 29, because frame_count is advanced before the action runs within the
  // same update.
  EXPECT_EQ(done_at, 30);
  EXPECT_FALSE(g.fading_out);
  EXPECT_TRUE(g.can_pause());
  EXPECT_FALSE(g.on_fade_done);
}

TEST(GraphicsManagement, FadeInReachesFullOnItsLastStep) {
  GraphicsManagement g(nullptr);
  g.fadein(20);
  EXPECT_EQ(g.fadeAmount(), 0);
  for (int i = 0; i < 19; ++i) g.Update();
  EXPECT_TRUE(g.fading_in);
  g.Update();
  EXPECT_EQ(g.fadeAmount(), 255);
  EXPECT_FALSE(g.fading_in);
}

TEST(GraphicsManagement, ANewFadeReplacesTheRunningOneAndOnlyTheNewActionRuns) {
  GraphicsManagement g(nullptr);
  std::vector<std::string> ran;
  g.fadeout(10);
  g.on_fade_done = [&] { ran.push_back("out"); };
  for (int i = 0; i < 5; ++i) g.Update();
  g.fadein(3);
  g.on_fade_done = [&] { ran.push_back("in"); };
  for (int i = 0; i < 10; ++i) g.Update();
  EXPECT_EQ(ran, std::vector<std::string>{"in"});
}

TEST(GraphicsManagement, ACompletionActionMayStartTheNextFade) {
  GraphicsManagement g(nullptr);
  int fades_done = 0;
  g.fadeout(2);
  // The action refills the slot it was called from, so Update has to empty on_fade_done before the
  // call. Clearing it afterwards would drop the inner action and leave fades_done at 1.
  g.on_fade_done = [&] {
    ++fades_done;
    g.fadein(2);
    g.on_fade_done = [&] { ++fades_done; };
  };
  for (int i = 0; i < 4; ++i) g.Update();
  EXPECT_EQ(fades_done, 2);
  EXPECT_EQ(g.fadeAmount(), 255);
}

TEST(GraphicsManagement, ZeroStepFadeEndsInItsFirstUpdate) {
  GraphicsManagement g(nullptr);
  bool done = false;
  g.fadeout(0);
  g.on_fade_done = [&] { done = true; };
  g.Update();
  EXPECT_TRUE(done);
  EXPECT_TRUE(g.can_pause());
}

TEST(GraphicsManagement, WaitZeroReturnsAtOnceAndEndsARunningWait) {
  GraphicsManagement g(nullptr);
  g.wait(0);
  EXPECT_FALSE(g.waiting);
  g.wait(10);
  g.Update();
  EXPECT_TRUE(g.waiting);
  g.wait(0);
  EXPECT_FALSE(g.waiting);
  g.Update();
  EXPECT_FALSE(g.waiting);
  EXPECT_TRUE(g.can_pause());
}

TEST(GraphicsManagement, WaitOfNStepsHoldsForNMinusOneUpdates) {
  GraphicsManagement g(nullptr);
  g.wait(3);
  g.Update();
  g.Update();
  EXPECT_TRUE(g.waiting);
  g.Update();
  EXPECT_FALSE(g.waiting);
}

TEST(GraphicsManagement, TimedBlockEndsAfterItsLength) {
  GraphicsManagement g(nullptr);
  g.blocked = true;
  // A block of 2 still holds after two updates and ends in the third, whereas a wait of 3 ends in
  // its third.
  g.block_length = 2;
  g.Update();
  g.Update();
  EXPECT_TRUE(g.blocked);
  EXPECT_FALSE(g.can_pause());
  g.Update();
  EXPECT_FALSE(g.blocked);
}

TEST(GraphicsManagement, CountersWrapInsteadOfOverflowing) {
  GraphicsManagement g(nullptr);
  // Signed overflow is undefined in C++, so the wrap cannot come from plain signed arithmetic. The
  // wait counter goes down even with no wait running.
  g.frame_count = INT32_MAX;
  g.wait_counter = INT32_MIN;
  g.Update();
  EXPECT_EQ(g.frame_count, INT32_MIN);
  EXPECT_EQ(g.wait_counter, INT32_MAX);
}
