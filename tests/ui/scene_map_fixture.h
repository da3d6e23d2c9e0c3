#pragma once
// A map scene on a sample map of the built sample game, on the stack as the current scene, with a
// frame step that runs the graphics manager and the scene the way the hub's frame step does.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "map/game_message.h"
#include "render/sample_map_fixture.h"
#include "state/game_party.h"
#include "ui/scene_base.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "ui/window.h"
#include "ui/window_base.h"

namespace scene_map_test {

// Sample maps, as the sample game writes them.
inline constexpr int32_t kTown = 1;
inline constexpr int32_t kInn = 2;

// A scene that does nothing of its own, made by the registry's test factories.
class MarkerScene : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
};

class SceneMapTest : public SampleMapTest {
 protected:
  void SetUp() override {
    SampleMapTest::SetUp();
    Globals::game_party = std::make_shared<Game_Party>();
    Globals::game_message = std::make_shared<Game_Message>();
  }

  void TearDown() override {
    SceneRegistry::clear();
    Globals::clear_stack();
    // The hub keeps the scenes it retired until its next frame; the reset drops them and the
    // suite's device services are put back.
    platform::GraphicsDevice* device = Globals::graphics_device;
    MySpriteBatch* batch = Globals::sprite_batch;
    Globals::Reset();
    Globals::graphics_device = device;
    Globals::sprite_batch = batch;
    Globals::graphics = std::make_shared<GraphicsManagement>(device);
    Scene_Base::invalidatePauseMenu();
    Scene_Base::developer_mode = false;
    Window::Reset();
    Window_Base::Reset();
    SampleMapTest::TearDown();
  }

  // The map scene on map `map_id` with the player at (x, y), pushed and started.
  Scene_Map& Open(int32_t map_id, int32_t x, int32_t y) {
    Globals::game_map->setup(map_id);
    Globals::game_player->moveto(x, y);
    auto scene = std::make_unique<Scene_Map>();
    Scene_Map& map_scene = *scene;
    Globals::scene_stack_push(std::move(scene));
    map_scene.start();
    return map_scene;
  }

  // One frame step: the graphics manager, then the current scene unless a wait runs.
  static void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Globals::graphics->Update();
      if (!Globals::graphics->waiting && Globals::get_scene()) Globals::get_scene()->Update();
    }
  }

  static void Request(SceneRequest kind) {
    Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(kind)));
  }

  // Registers a factory making a marker scene; counts the scenes made.
  void Provide(SceneRequest kind) {
    SceneRegistry::set_factory(kind, [this] {
      ++made;
      return std::make_unique<MarkerScene>();
    });
  }

  int made = 0;
};

}  // namespace scene_map_test
