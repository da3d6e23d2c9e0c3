#pragma once
// The running game, headless, on a new game of the sample content, with the save screens' scenes
// registered and an empty scene at the bottom of the stack for them to return to; keys go in
// through the window's event queue.
#include <gtest/gtest.h>

#include <memory>

#include "../app/game1_fixture.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/my_content_manager.h"
#include "data/short_table.h"
#include "data/system.h"
#include "state/save_load_utilities.h"
#include "ui/save_scenes_ui.h"
#include "ui/scene_base.h"
#include "ui/scene_file_links.h"
#include "ui/scene_loading.h"
#include "ui/scene_registry.h"
#include "ui/window.h"
#include "ui/window_base.h"
#include "ui_fixture.h"
#include "util/clock.h"

class CoreSceneTest : public Game1Test {
 protected:
  void SetUp() override {
    Game1Test::SetUp();
    Boot("Desktop");
    ASSERT_TRUE(runner->Step(2));
    ASSERT_TRUE(Globals::content_loaded);
    Globals::clear_stack();
    Vocab::Load(true);
    Scene_Loading::load_database_thread();
    Globals::data_system = std::make_unique<RPG::System>(
        Globals::content->Load_Binary<RPG::System>(Scene_Loading::kCommonFolder, Scene_Loading::kSystemFile));
    for (auto& table : Globals::content->Load_BinaryA<RPG::ShortTable>(Scene_Loading::kCommonFolder,
                                                                       Scene_Loading::kPassagesFile))
      Globals::data_system->passages.push_back(table ? std::move(*table) : RPG::ShortTable());
    Common::Time::Update();
    LoadSaveUtilities::Reset();
    LoadSaveUtilities::start_new_game();
    Globals::new_scene = nullptr;
    Globals::clear_stack();
    register_core_scene_factories();
    // The map scene a load or a return to the save point enters.
    LoadSaveUtilities::set_scenes(std::make_shared<SaveScenesUi>([] { return std::make_unique<PlainScene>(); }));
    SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<PlainScene>(); });
    Globals::scene_stack_push(std::make_unique<PlainScene>());
  }
  void TearDown() override {
    Scene_Base::invalidatePauseMenu();
    SceneRegistry::clear();
    LoadSaveUtilities::Reset();
    Game1Test::TearDown();
    Window::Reset();
    Window_Base::Reset();
  }

  // Pushes a scene over the current one, as the map and the pause menu call them.
  template <class S, class... Args>
  S* Open(Args&&... args) {
    auto scene = std::make_unique<S>(std::forward<Args>(args)...);
    S* opened = scene.get();
    Globals::get_scene()->call_scene(std::move(scene));
    EXPECT_TRUE(runner->Step());
    return opened;
  }
  // One press, held for two updates; then long enough for a held direction not to repeat.
  void Press(platform::Keys key) {
    runner->Key(key, true);
    ASSERT_TRUE(runner->Step(2));
    runner->Key(key, false);
    ASSERT_TRUE(runner->Step(15));
  }
  // The virtual-screen pixel, read from the frame drawn at twice its size.
  platform::Color Virtual(int x, int y) const { return runner->PixelAt(2 * x + 1, 2 * y + 1); }
};
