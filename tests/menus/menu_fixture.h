#pragma once
// A node-tree scene whose tree a test builds, and a fixture with a clean hub, the player's keys
// and taps read by the game's input object one update a frame, and the scene stack emptied after.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../ui/ui_fixture.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "menus/node_menu.h"
#include "menus/scene_new_interface.h"
#include "menu_input.h"
#include "platform/input.h"

class TestMenuScene : public Scene_NewInterface {
 public:
  using Builder = std::function<void(TestMenuScene&)>;
  explicit TestMenuScene(Builder builder) : builder_(std::move(builder)) { build(); }
  void PopulateThreeStructure() override {
    Scene_NewInterface::PopulateThreeStructure();
    builder_(*this);
  }
  // A plain row with the name drawer.
  ThreeNode& Row(const std::string& text, NodeActionHandler action = nullptr) {
    return addNodeToCurrent(text, drawer(&Scene_NewInterface::h_drawNodeName), std::move(action));
  }
  ThreeNode& Page(const std::string& text) {
    return addNodeToCurrentAndBegin(text, drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
  }
  // Pages and their rows by name.
  ThreeNode& At(int32_t page) const { return root->get_child(page); }
  ThreeNode& At(int32_t page, int32_t row) const { return At(page).get_child(row); }

 private:
  Builder builder_;
};

class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::input_feed::Reset();
    Globals::input = std::make_shared<InputHelper>();
  }
  void TearDown() override {
    Globals::clear_stack();
    Globals::drop_retired_scenes();
    Globals::input.reset();
    platform::input_feed::Reset();
    InputHelper::ResetStatics();
    Scene_NewInterface::ReleaseShared();
    UiTest::TearDown();
  }

  // The scene, pushed and slid in.
  TestMenuScene& Open(TestMenuScene::Builder builder) {
    auto scene = std::make_unique<TestMenuScene>(std::move(builder));
    TestMenuScene& s = *scene;
    Globals::scene_stack_push(std::move(scene));
    for (int frame = 0; frame < 60 && s.transitioning(); ++frame) Frame();
    return s;
  }
  static void Frame() { menu_input::Frame(); }
  static void Frames(int n) { menu_input::Frames(n); }
  static void Press(platform::Keys key) { menu_input::Press(key); }
  static void Hold(platform::Keys key, bool down) { platform::input_feed::Key(key, down); }
  static bool Open_() { return Globals::get_scene() != nullptr; }
};
