#pragma once
// A message model, the game font and live keyboard and touch input for the message window tests;
// Frame runs one frame step: input, the window, then the popup queue.
#include <memory>
#include <string>

#include "../app/input_fixture.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "map/game_message.h"
#include "ui/messages_manager.h"
#include "ui/window.h"
#include "ui/window_base.h"
#include "ui/window_message.h"

class MessageTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Vocab::Initialize();
    Messages_Manager::Reset();
    Globals::fonts = {RPG::Cache::Font("body")};
    Globals::input = std::shared_ptr<InputHelper>(input_.get(), [](InputHelper*) {});
    Globals::input_matrix = platform::Matrix::Identity();
    Globals::game_message = std::make_shared<Game_Message>();
  }
  void TearDown() override {
    Messages_Manager::Reset();
    Globals::input.reset();
    InputTest::TearDown();
    Window::Reset();
    Window_Base::Reset();
  }

  Game_Message& model() { return *Globals::game_message; }

  // A message window the popup service finds among the live windows.
  std::unique_ptr<Window_Message> MakeWindow() {
    auto w = std::make_unique<Window_Message>();
    std::lock_guard lock(Globals::windows_lock);
    Globals::windows.push_back(w.get());
    return w;
  }

  void Frame(Window_Message& w, int n = 1) {
    for (int i = 0; i < n; ++i) {
      Step();
      w.Update();
      Messages_Manager::Update();
    }
  }
  // A key pressed for one frame and released in the next.
  void Tap(Window_Message& w, platform::Keys key) {
    Key(key, true);
    Frame(w);
    Key(key, false);
    Frame(w);
  }
  // Frames until the window is typing (opened, first piece laid out) or `limit` frames pass.
  void OpenAndType(Window_Message& w, int limit = 40) {
    for (int i = 0; i < limit && w.text_items.empty(); ++i) Frame(w);
  }
  // Frames until the page or the message is typed out and the window takes input again.
  void TypeAll(Window_Message& w, int limit = 400) {
    for (int i = 0; i < limit && !w.pause && !w.active && model().get_busy(); ++i) Frame(w);
    for (int i = 0; i < limit && w.wait_count > 0; ++i) Frame(w);
  }
};
