/*
 * Runs coroutines through the manager one update at a time and logs each step with its frame
 * number. A nested coroutine holds its parent back until it ends. The manager is static, so it is
 * cleared around each test; the coroutines use the fixture's members and must not outlive it.
 */
#include "util/coroutine_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class CoroutineTest : public ::testing::Test {
 protected:
  void SetUp() override { CoroutineManager::Clear(); }
  void TearDown() override { CoroutineManager::Clear(); }

  void update() {
    // Counted before the update, so steps of the first update are logged as frame 1.
    ++frame;
    CoroutineManager::Update();
  }
  void note(const std::string& what) { log.push_back(what + "@" + std::to_string(frame)); }

  Coroutine child(int steps) {
    for (int i = 1; i <= steps; ++i) {
      note("child" + std::to_string(i));
      co_yield nullptr;
    }
    note("child end");
  }

  Coroutine parent() {
    note("parent start");
    co_yield child(3);
    note("parent resumed");
    co_yield nullptr;
    note("parent end");
  }

  int frame = 0;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(CoroutineTest, AParentResumesInTheUpdateInWhichItsNestedCoroutineEnds) {
  CoroutineManager::Add(parent());
  for (int i = 0; i < 6; ++i) update();
  // The child takes its first step one update after being yielded, but its end and the parent's
  // next step share frame 5.
  EXPECT_EQ(log, (std::vector<std::string>{"parent start@1", "child1@2", "child2@3", "child3@4",
                                           "child end@5", "parent resumed@5", "parent end@6"}));
  EXPECT_EQ(CoroutineManager::Count(), 0u);  // dropped in the update in which it ended
}

TEST_F(CoroutineTest, FinishedCoroutinesLeaveOthersRunning) {
  CoroutineManager::Add(child(1));
  CoroutineManager::Add(child(3));
  // child(1) ends in the second update and child(3) in the fourth, one after its last yield.
  update();
  update();
  EXPECT_EQ(CoroutineManager::Count(), 1u);
  update();
  update();
  EXPECT_EQ(CoroutineManager::Count(), 0u);
}

TEST_F(CoroutineTest, AnExceptionOfAStepPropagatesAndEndsTheCoroutine) {
  // The lambda captures nothing: it is destroyed after this statement, while the coroutine runs
  // on.
  CoroutineManager::Add([]() -> Coroutine {
    co_yield nullptr;
    throw std::runtime_error("step failed");
  }());
  update();
  EXPECT_THROW(update(), std::runtime_error);
  update();
  EXPECT_EQ(CoroutineManager::Count(), 0u);
}
