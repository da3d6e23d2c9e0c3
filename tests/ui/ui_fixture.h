#pragma once
// A clean hub and clean window statics for each test, and a scene that does nothing of its own.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "app/vocab.h"
#include "ui/scene_base.h"
#include "ui/scene_registry.h"
#include "ui/window.h"
#include "ui/window_base.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  static void Clean() {
    Scene_Base::invalidatePauseMenu();
    Scene_Base::developer_mode = false;
    SceneRegistry::clear();
    Globals::Reset();
    Window::Reset();
    Window_Base::Reset();
    Vocab::Initialize();
  }
};

class PlainScene : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
};
