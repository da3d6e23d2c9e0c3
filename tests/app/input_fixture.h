#pragma once
// The input object over the sample game's overlay pictures, on a 1088 x 832 back buffer shown
// whole, with default options; touches and keys go in through the platform's input feed, one
// update at a time.
//
// Touches follow the platform: a lifted touch is still reported, released, in the next update.
#include <memory>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/account_preferences.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/preferences.h"
#include "platform/content_manager.h"
#include "platform/graphics_fixture.h"
#include "platform/input.h"

class InputTest : public GraphicsTest {
 protected:
  static constexpr int kWidth = 1088, kHeight = 832;

  void SetUp() override {
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    content_ = std::make_unique<RPG::MyContentManager>(device(), "", true);
    RPG::GameServices services;
    services.graphics_device = &device();
    services.content = content_.get();
    RPG::Cache::initialize(services, nullptr);
    // Default options on a fresh base scale: laying out a screen sets the base input scale.
    RPG::Preferences::Reset();
    RPG::Preferences::SetToDefault();
    Globals::viewport = {0, 0, kWidth, kHeight};
    Globals::present_rect = {0, 0, kWidth, kHeight};
    platform::input_feed::Reset();
    input_ = std::make_unique<InputHelper>();
    input_->LoadContent();
    Step();  // the game has been running: the sticks have left their initial state
  }
  void TearDown() override {
    input_.reset();
    platform::input_feed::Reset();
    InputHelper::ResetStatics();
    Globals::Reset();
    RPG::Preferences::Reset();
    RPG::Cache::Reset();
  }

  // A fresh start inside a test that runs several cases.
  void Restart() {
    TearDown();
    SetUp();
  }
  static void SetLayout(int layout) { RPG::Preferences::get_instance()->control_layout = layout; }

  // One update of the input object with what was fed since the last one.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      platform::input_feed::BeginFrame();
      input_->Update();
    }
  }
  void Down(float x, float y, int id = 1) { platform::input_feed::TouchDown(id, {x, y}); }
  void MoveTo(float x, float y, int id = 1) { platform::input_feed::TouchMove(id, {x, y}); }
  void Up(float x, float y, int id = 1) { platform::input_feed::TouchUp(id, {x, y}); }
  // Lifts the touch and runs the update that reports it released; the sticks let go of it in the
  // update after.
  void Lift(float x, float y, int id = 1) {
    Up(x, y, id);
    Step();
  }
  void Key(platform::Keys key, bool down) { platform::input_feed::Key(key, down); }

  InputHelper& input() { return *input_; }

  std::unique_ptr<RPG::MyContentManager> content_;
  std::unique_ptr<InputHelper> input_;
};
