/*
 * Checks how a scene slides its windows in and out, fades its back colour and shares one pause
 * menu with other scenes. The transition tests keep the scene off the stack and call the updates
 * themselves, so they can name the exact update on which a slide ends. The pause menu tests push
 * scenes onto the global stack, since the menu is reached through a static accessor and carries
 * over from one scene to the next. That makes the menu, the stack, the developer flag and the
 * scene registry state that outlives a single scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/vocab.h"
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "ui/window_action.h"
#include "ui/window_base.h"
#include "ui_fixture.h"

using platform::Point;
using platform::Rectangle;

namespace {

// A scene with one 100 x 60 window at (200, 150) per slide kind 0 to 8.
class SlideScene : public PlainScene {
 public:
  SlideScene() {
    for (int32_t kind = 0; kind < 9; ++kind) {
      windows_[size_t(kind)] = std::make_unique<Window_Base>(Rectangle(200, 150, 100, 60));
      windows_[size_t(kind)]->transition_kind = kind;
    }
  }
  Window_Base& window(int32_t kind) { return *windows_[size_t(kind)]; }

 private:
  std::array<std::unique_ptr<Window_Base>, 9> windows_;
};

// A battle-like scene whose resign entry does something.
class ResignableScene : public PlainScene {
 public:
  std::function<void()> resign_action() override {
    // The action captures its scene, so it may be called only while that scene exists.
    return [this] { ++resigned; };
  }
  bool get_savegame_enabled() override { return false; }
  int resigned = 0;
};

}  // namespace

using SceneBaseTest = UiTest;

TEST_F(SceneBaseTest, EveryKindSlidesInFromItsSideOverFifteenUpdates) {
  SlideScene scene;
  scene.StartTransitionIn();
  // Indexed by kind, each start lies just outside the 544 x 416 screen. Leaving by the left or top
  // takes the window's own size (x = -100, y = -60), leaving by the right or bottom the screen's
  // (x = 544, y = 416). Kinds 5 to 8 combine two sides into a corner, and kind 0 stays at home.
  const std::array<Point, 9> starts = {{{200, 150}, {-100, 150}, {200, -60}, {544, 150}, {200, 416},
                                        {-100, -60}, {544, -60}, {544, 416}, {-100, 416}}};
  for (int32_t kind = 1; kind < 9; ++kind) EXPECT_EQ(scene.window_start_points.at(&scene.window(kind)), starts[kind]);
  EXPECT_FALSE(scene.window_start_points.contains(&scene.window(0)));
  // The start itself is the first of the 15 updates.
  EXPECT_FLOAT_EQ(scene.transition_progress, 1.0f / 15);
  EXPECT_EQ(scene.window(1).get_topLeftPoint(), (Point{-80, 150}));  // -100 + 300 / 15
  // With the start counted, these 13 make 14 of 15, so the slide is still running and the next
  // update ends it.
  for (int i = 0; i < 13; ++i) scene.UpdateTransitions();
  EXPECT_TRUE(scene.transitioning());
  scene.UpdateTransitions();
  EXPECT_FALSE(scene.transitioning());
  EXPECT_FALSE(scene.transition_in);
  for (int32_t kind = 0; kind < 9; ++kind)
    EXPECT_EQ(scene.window(kind).get_current_rectangle(), Rectangle(200, 150, 100, 60)) << "kind " << kind;
}

TEST_F(SceneBaseTest, SlideOutReturnsWindowsToTheirStartAndRunsTheEndAction) {
  SlideScene scene;
  scene.StartTransitionIn();
  int ended = 0;
  scene.transition_end_action = [&] { ++ended; };
  scene.transition_step = Scene_Base::kSlowTransitionStep;
  // The slide-in has made only one of its steps here, yet the windows still travel all the way
  // out.
  scene.StartTransitionOut();
  for (int i = 0; i < 29; ++i) scene.UpdateTransitions();
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(scene.transition_in) << "a slide-out ends the slide-in at once";
  scene.UpdateTransitions();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(scene.transition_out);
  EXPECT_EQ(scene.window(6).get_topLeftPoint(), (Point{544, -60}));
  EXPECT_EQ(scene.window(0).get_topLeftPoint(), (Point{200, 150}));
  // A window moved since keeps sliding back to the home recorded by the first slide-in.
  scene.window(3).setXY(10, 10);
  // The slow step needed 30 updates; with the normal one, the start and 14 more are enough.
  scene.transition_step = Scene_Base::kTransitionStep;
  scene.StartTransitionIn();
  for (int i = 0; i < 14; ++i) scene.UpdateTransitions();
  EXPECT_EQ(scene.window(3).get_topLeftPoint(), (Point{200, 150}));
}

TEST_F(SceneBaseTest, TintFadesBetweenTheTwoAlphas) {
  SlideScene scene;
  scene.alpha_from = 0;
  scene.StartTransitionIn();
  // One step of 15 from 0 to 255 is 17, and it scales the colour channels along with alpha.
  EXPECT_EQ(scene.scene_back_color, platform::Color(17, 17, 17, 17));
  for (int i = 0; i < 14; ++i) scene.UpdateTransitions();
  EXPECT_EQ(scene.scene_back_color, platform::Color::White());
}

TEST_F(SceneBaseTest, TerminateDisposesEveryWindowButThePauseMenu) {
  Globals::scene_stack_push(std::make_unique<SlideScene>());
  Scene_Base& scene = *Globals::get_scene();
  scene.set_paused(true);
  Window_Action* menu = Scene_Base::get_pause_menu();
  ASSERT_NE(menu, nullptr);
  // The nine sliding windows and the menu that pausing added.
  EXPECT_EQ(scene.windows.size(), 10u);
  scene.terminate();
  EXPECT_TRUE(scene.windows.empty());
  // The next scene adopts the menu and can show it.
  Globals::scene_stack_push(std::make_unique<PlainScene>());
  Scene_Base& next = *Globals::get_scene();
  EXPECT_EQ(next.windows, (std::vector<Window*>{menu}));
  // Dropping the menu takes it out of every scene that adopted it.
  scene.showPauseMenu();
  // Showing the menu put it back into the list that terminate had emptied, so two scenes hold it
  // when it is dropped.
  ASSERT_EQ(scene.windows.size(), 1u);
  Scene_Base::invalidatePauseMenu();
  EXPECT_TRUE(next.windows.empty());
  EXPECT_TRUE(scene.windows.empty());
}

TEST_F(SceneBaseTest, PauseMenuShowsCentredAndOpensWithResignOnlyWhereTheSceneAllowsIt) {
  Globals::scene_stack_push(std::make_unique<PlainScene>());
  Scene_Base& scene = *Globals::get_scene();
  scene.set_paused(true);
  Window_Action& menu = *Scene_Base::get_pause_menu();
  EXPECT_EQ(menu.commands, (std::vector<std::string>{Vocab::pause_menu_entries[0], Vocab::pause_menu_entries[3]}));
  EXPECT_EQ(menu.enabled, (std::vector<bool>{true, false}));
  EXPECT_FALSE(menu.actions[1]);
  EXPECT_TRUE(menu.visible && menu.active && menu.opening);
  EXPECT_EQ(menu.get_z(), 195);
  // Centred on the screen: (544 - 256) / 2 = 144 and (416 - 80) / 2 = 168.
  EXPECT_EQ(menu.home_rect, Rectangle(144, 168, 256, 80));
  EXPECT_EQ(menu.align, 1);
  // The scene's update opens it; resume unpauses and hides it.
  for (int i = 0; i < 6; ++i) scene.Update();
  EXPECT_EQ(menu.get_openness(), 255);
  menu.choose();
  EXPECT_FALSE(scene.get_paused());
  EXPECT_FALSE(menu.visible || menu.active);

  auto resignable = std::make_unique<ResignableScene>();
  ResignableScene& battle = *resignable;
  Globals::scene_stack_push(std::move(resignable));
  battle.set_paused(true);
  // The same menu object serves the second scene, and showing it there refreshes the resign entry.
  EXPECT_EQ(menu.enabled[1], true);
  menu.set_index(1);
  menu.choose();
  EXPECT_EQ(battle.resigned, 1);
  battle.set_paused(false);
  // The menu can outlive the scene, so a kept action could call into a destroyed one.
  EXPECT_FALSE(menu.actions[1]) << "hiding clears the resign action";
}

TEST_F(SceneBaseTest, DeveloperEntriesFollowTheSaveFlagOfTheScenes) {
  // Set before the first pause, because the entries are chosen when the menu is built.
  Scene_Base::developer_mode = true;
  int opened = 0;
  SceneRegistry::set_factory(SceneRequest::Log, [&] {
    ++opened;
    return std::make_unique<PlainScene>();
  });
  Globals::scene_stack_push(std::make_unique<ResignableScene>());
  Scene_Base& scene = *Globals::get_scene();
  scene.set_paused(true);
  Window_Action& menu = *Scene_Base::get_pause_menu();
  ASSERT_EQ(menu.commands.size(), 5u);
  // Built in a scene that cannot save: save stays disabled; load and log follow the showing scene.
  EXPECT_EQ(menu.enabled, (std::vector<bool>{true, false, false, false, true}));
  EXPECT_FALSE(menu.actions[1]) << "no save scene is registered";
  // This scene leaves the log entry disabled, so the test enables it by hand to reach its action.
  menu.enabled[3] = true;
  menu.set_index(3);
  menu.choose();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Globals::scene_stack.size(), 2u);
  EXPECT_FALSE(menu.visible);
  // The factory refers to the local counter and must not stay registered after the test.
  SceneRegistry::clear();
}
