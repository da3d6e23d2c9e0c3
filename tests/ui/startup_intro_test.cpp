/*
 * Steps the startup animation through the coroutine manager, one update at a time, and checks the
 * shared static values of Scene_StartupBase just before and after its turning points. The fixture
 * resets those values before it adds the animation, and again after removing it. The tests depend
 * on exact step counts, so a change in the length of one phase shifts the checks that follow. A
 * separate test turns class names into picture ids without running the animation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/scene_startup_base.h"
#include "ui/startup_picture.h"
#include "util/coroutine_manager.h"

namespace {

// The animation works on static members, so they are reset on both sides of a test; otherwise one
// run's opacity or flags would leak into the next.
class StartupIntroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene_StartupBase::ResetIntro();
    CoroutineManager::Clear();
    CoroutineManager::Add(Scene_StartupBase::run_startup_animation());
  }
  void TearDown() override {
    CoroutineManager::Clear();
    Scene_StartupBase::ResetIntro();
  }
  static void Steps(int n) {
    for (int i = 0; i < n; ++i) CoroutineManager::Update();
  }
};

// The first step still shows opacity 0, so step n gives (n - 1) / 18: 17/18 after 18 steps and 1
// after 19. The flag is set on step 81, the first step after phase two.
TEST_F(StartupIntroTest, AtSixtyFramesPhaseOneTakesNineteenStepsAndPhaseTwoSixtyOne) {
  Steps(18);
  EXPECT_FLOAT_EQ(Scene_StartupBase::opacity, 17.0f / 18.0f);
  Steps(1);
  EXPECT_FLOAT_EQ(Scene_StartupBase::opacity, 1.0f);
  Steps(61);
  EXPECT_FALSE(Scene_StartupBase::phase_a_reached);
  Steps(1);
  EXPECT_TRUE(Scene_StartupBase::phase_a_reached);
  // Phase 3 fades the studio sign out again.
  EXPECT_FLOAT_EQ(Scene_StartupBase::opacity, 1.0f);
  Steps(36);
  EXPECT_FLOAT_EQ(Scene_StartupBase::opacity, 0.0f);
}

TEST_F(StartupIntroTest, TheChangeLogMayActAfterTheFirstMoveAndAgainAtTheEndButNotWhileHeld) {
  // Phases 1 to 4, then the intro waits for the class pictures.
  Steps(19 + 61 + 37 + 61 + 50);
  EXPECT_EQ(Scene_StartupBase::move1, 0.0f);
  // Four entries end the wait. They are made from nullptr, as the steps here run the coroutine and
  // draw nothing.
  for (int k = 0; k < 4; ++k) Scene_StartupBase::class_sprites.push_back(std::make_shared<StartupPicture>(nullptr));
  // The wipe (61), a pause (13) and the first move (13).
  Steps(61 + 13 + 13);
  EXPECT_FLOAT_EQ(Scene_StartupBase::move1, 1.0f);
  EXPECT_FALSE(Scene_StartupBase::phase_b_reached);
  Steps(1);
  EXPECT_TRUE(Scene_StartupBase::phase_b_reached);
  Steps(100);
  EXPECT_TRUE(Scene_StartupBase::phase_b_reached);
  Scene_StartupBase::hold_a = Scene_StartupBase::hold_b = true;
  Steps(13 + 50);
  EXPECT_FALSE(Scene_StartupBase::phase_b_reached);
  EXPECT_FLOAT_EQ(Scene_StartupBase::move2, 1.0f);
  EXPECT_EQ(Scene_StartupBase::move3, 0.0f);
  // Releasing hold_b lets the rest run: 37 steps with the flag still down, then one that raises it
  // and ends the coroutine, leaving the manager empty.
  Scene_StartupBase::hold_b = false;
  Steps(37);
  EXPECT_FALSE(Scene_StartupBase::phase_b_reached);
  Steps(1);
  EXPECT_TRUE(Scene_StartupBase::phase_b_reached);
  EXPECT_EQ(CoroutineManager::Count(), 0u);
}

// The digits at the end of a name are the id, so "thief03" gives 3. An id out of range falls back
// to the default of its own position: "knight41" becomes 1 and "cleric99" becomes 4, while their
// neighbours keep their ids. A name without digits discards the whole list.
TEST(StartupClasses, MemberClassNamesGiveTheClassPicturesAndAnythingOddTheDefaults) {
  const std::vector<int32_t> defaults(Scene_StartupBase::kDefaultClassIds.begin(),
                                      Scene_StartupBase::kDefaultClassIds.end());
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"four classes", {"knight07", "mage12", "thief03", "cleric40"}, {7, 12, 3, 40}},
      {"a short list keeps the default for the rest", {"knight07", "mage12"}, {7, 12, 3, 4}},
      {"an id of 41 or more is not shown", {"knight41", "mage12", "thief03", "cleric99"}, {1, 12, 3, 4}},
      {"a name without a number gives every default", {"knight07", "mage"}, defaults},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene_StartupBase::prepareForShowClasses(&c.names);
    EXPECT_EQ(Scene_StartupBase::class_ids, c.expected);
  }
  Scene_StartupBase::prepareForShowClasses(nullptr);
  EXPECT_EQ(Scene_StartupBase::class_ids, defaults);
  // This test has no fixture to reset the static list, so it empties the list itself.
  Scene_StartupBase::class_ids.clear();
}

}  // namespace
