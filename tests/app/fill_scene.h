#pragma once
// A scene that fills the 544 x 416 menu area with one colour: shows where the menu area lands on
// the screen.
#include <memory>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "platform/graphics_device.h"
#include "ui/scene_base.h"

class FillScene : public Scene_Base {
 public:
  static constexpr platform::Color kBackground = platform::Color(24, 32, 64, 255);

  void draw() override {
    Globals::graphics_device->Clear(platform::Color::Black());
    Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
    Globals::GraphicHelper_fill_rect(platform::Rectangle(0, 0, 544, 416), kBackground, 0);
    Globals::sprite_batch->End();
  }
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  // Puts a new fill scene on top of the stack.
  static void Show() { Globals::scene_stack_push(std::make_unique<FillScene>()); }
};
