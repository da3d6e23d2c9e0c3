#pragma once
// The main menu on the sample database's new game, driven by keys one update a frame, with a sound
// manager that counts the buzzer.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"
#include "harness/sample_game_test.h"
#include "menus/scene_new_interface.h"
#include "menus/scene_new_menu.h"
#include "menu_input.h"
#include "platform/input.h"

class PowerPagesTest : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(true);
    platform::input_feed::Reset();
    Globals::input = std::make_shared<InputHelper>();
    sound_ = std::make_unique<RPG::SoundManager>();
  }
  void TearDown() override {
    Globals::clear_stack();
    Globals::drop_retired_scenes();
    Globals::input.reset();
    platform::input_feed::Reset();
    InputHelper::ResetStatics();
    Scene_NewInterface::ReleaseShared();
    sound_.reset();
  }

  // The main menu, slid in, with the cursor on page `page`.
  static Scene_NewMenu& OpenOn(int32_t page) {
    Globals::scene_stack_push(std::make_unique<Scene_NewMenu>());
    auto& menu = static_cast<Scene_NewMenu&>(*Globals::get_scene());
    for (int frame = 0; frame < 60 && menu.transitioning(); ++frame) Frame();
    menu.current = &menu.root->get_child(0);
    menu.set_index(page);
    Frame();
    return menu;
  }
  static void Frame() { menu_input::Frame(); }
  static void Frames(int n) { menu_input::Frames(n); }
  static void Press(platform::Keys key) { menu_input::Press(key); }
  // Buzzes so far; waits out the buzzer's cool-down first so that the next one is heard.
  int32_t Buzzes() {
    Frames(12);
    return sound_->system_sound_plays("buzzer");
  }

  std::unique_ptr<RPG::SoundManager> sound_;
};
