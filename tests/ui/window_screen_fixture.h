#pragma once
// One window shown by a scene of the running game, for pixel probes of what it draws: the scene,
// the colour comparison the probes use, and the fixture that boots the game and forgets the window
// statics afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

#include "../app/game1_fixture.h"
#include "ui/scene_base.h"
#include "ui/window.h"
#include "ui/window_base.h"

// The window is made once the scene exists, so it joins the scene's window list.
template <class W>
class OneWindowScene : public Scene_Base {
 public:
  explicit OneWindowScene(const std::function<std::unique_ptr<W>()>& make) {
    window = make();
    start();
  }
  void Update() override {
    Scene_Base::Update();
    window->Update();
  }
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
  std::unique_ptr<W> window;
};

inline bool Close(platform::Color a, platform::Color b, int tolerance = 40) {
  return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance && std::abs(a.B - b.B) <= tolerance;
}

class WindowScreenTest : public Game1Test {
 protected:
  void TearDown() override {
    Game1Test::TearDown();
    Window::Reset();
    Window_Base::Reset();
  }
  // The virtual-screen pixel, read from the frame drawn at twice its size.
  platform::Color Virtual(int x, int y) const { return runner->PixelAt(2 * x + 1, 2 * y + 1); }
};
