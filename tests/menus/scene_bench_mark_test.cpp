// The developer benchmark in the running game with the sample animations: entries show their names
// until a run, any entry runs both image runs and marks sound and music as not measured, and the
// images of the last run are drawn as a grid at the top left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/window_screen_fixture.h"
#include "app/globals.h"
#include "menus/scene_bench_mark.h"
#include "platform/texture.h"

namespace scene_bench_mark_test {

class BenchMarkScreenTest : public WindowScreenTest {};

TEST_F(BenchMarkScreenTest, AnyEntryTimesBothImageRunsAndTheGridShowsTheImages) {
  Boot("Desktop");
  ASSERT_TRUE(runner->Step());
  Globals::scene_stack_push(std::make_unique<Scene_BenchMark>());
  auto& scene = static_cast<Scene_BenchMark&>(*Globals::get_scene());
  runner->Step(30);
  const ThreeNode& group = scene.root->get_child(0);
  ASSERT_EQ(group.child_count(), 5);
  EXPECT_TRUE(scene.results().empty()) << "before the first run every entry shows only its name";
  const platform::Color before = Virtual(48, 48);

  // The sound-effect entry measures the images too.
  ThreeNode& sound = group.get_child(3);
  ASSERT_EQ(sound.text, Scene_BenchMark::kSoundName);
  ASSERT_TRUE(sound.execute());
  const auto& results = scene.results();
  EXPECT_EQ(results.count(Scene_BenchMark::kRunAllName), 0u) << "the first entry has no result of its own";
  EXPECT_EQ(results.at(Scene_BenchMark::kSoundName), Scene_BenchMark::kNotMeasured);
  EXPECT_EQ(results.at(Scene_BenchMark::kMusicName), Scene_BenchMark::kNotMeasured);
  for (const char* run : {Scene_BenchMark::kHueName, Scene_BenchMark::kNoHueName}) {
    const std::string& ticks = results.at(run);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.find_first_not_of("0123456789"), std::string::npos) << ticks;
    EXPECT_GT(std::stoll(ticks), 0) << run;
  }
  for (const auto& image : scene.images()) {
    ASSERT_TRUE(image) << "every sample image loads";
    EXPECT_FALSE(image->IsDisposed());
  }

  runner->Step(2);
  runner->SaveFrame(::testing::TempDir() + "/benchmark_grid.png");
  EXPECT_NE(Virtual(48, 48), before) << "the first image is drawn over the first cell";
}

}  // namespace scene_bench_mark_test
