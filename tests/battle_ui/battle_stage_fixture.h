#pragma once
// The battle stage on the sample game: a new game's party against a sample troop, fought in front
// of the sample battle map, drawn headless into a target of the virtual screen's size.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "app/input_helper.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "app/system_pictures.h"
#include "battle_ui/battle_screen_helper.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/spriteset_battle.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "harness/sample_game_test.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/game.h"
#include "platform/graphics_device.h"
#include "platform/input.h"
#include "platform/texture.h"
#include "render/sprite.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "state/world_battle_provider.h"

namespace battle_stage_test {

// The sample's Greenway field and the battle map every sample battle is fought on.
inline constexpr int32_t kField = 3;
inline constexpr int32_t kBattlefield = 7;

class BattleStageTest : public harness::SampleGameTest {
 protected:
  static constexpr int kWidth = 544;
  static constexpr int kHeight = 416;

  void SetUp() override {
    NewGame(true);
    register_world_battle_rules();
    register_world_troop();
    Globals::graphics_device = &device();
    Globals::graphics = std::make_shared<GraphicsManagement>(&device());
    batch_ = std::make_unique<MySpriteBatch>(device());
    Globals::sprite_batch = batch_.get();
    Globals::screen_width = kWidth;
    Globals::screen_height = kHeight;
    Globals::viewport = platform::Viewport{0, 0, kWidth, kHeight};
    Globals::map_matrix = platform::Matrix::Identity();
    BattleScreenHelper::reset();
    SystemPictures::Load();
    if (Globals::data_system->passages.empty())
      for (auto& table : XnaExtensions::Content_Load_Binary_KR<RPG::ShortTable>("data/Passages"))
        Globals::data_system->passages.push_back(*table);
    Globals::game_map->setup(kField);
    Globals::game_player->moveto(5, 5);
  }

  void TearDown() override {
    Globals::input.reset();
    platform::input_feed::Reset();
    InputHelper::ResetStatics();
    stage.reset();
    Globals::game_temp->set_in_battle(false);
    world_battle_provider().troops = nullptr;
    Globals::sprite_batch = nullptr;
    batch_.reset();
    target_.reset();
    SystemPictures::Release();
    Globals::additive_sprites.clear();
    Globals::graphics.reset();
    Globals::graphics_device = nullptr;
    BattleScreenHelper::reset();
  }

  static platform::GraphicsDevice& device() { return sample().game().Graphics(); }

  // Troop `troop_id` fought in the battle scene in front of the sample battle map, pushed as the
  // map scene pushes it.
  static Scene_Battle& OpenBattle(int32_t troop_id) {
    Globals::game_variables->set_Item(2, kBattlefield);
    Globals::game_troop->setup(troop_id);
    auto scene = std::make_unique<Scene_Battle>();
    Scene_Battle& battle = *scene;
    Globals::scene_stack_push(std::move(scene));
    battle.start();
    return battle;
  }
  // Takes every scene off the stack and destroys it now, before a new game replaces the party.
  static void DropScenes() {
    Globals::clear_stack();
    Globals::drop_retired_scenes();
  }

  // The player's keys, read by the game's input object one update a frame as the game reads them.
  void UseInput() {
    platform::input_feed::Reset();
    Globals::input = std::make_shared<InputHelper>();
  }
  static void Key(platform::Keys key, bool down) { platform::input_feed::Key(key, down); }
  // One frame of input: what was fed since the last one.
  static void InputFrame() {
    if (!Globals::input) return;
    platform::input_feed::BeginFrame();
    Globals::input->Update();
  }
  // A key pressed for one frame and let go in the next (a tap counts on its release), and one frame
  // more for what it opened to take its first update.
  template <class Scene>
  static void Tap(Scene& scene, platform::Keys key) {
    Key(key, true);
    for (int frame = 0; frame < 3; ++frame) {
      InputFrame();
      scene.Update();
      Key(key, false);
    }
  }

  // Troop `troop_id` against the party, in front of battle map `battle_map` (0: chosen by the
  // stage), with the stage built.
  Spriteset_Battle& Fight(int32_t troop_id, int32_t battle_map = kBattlefield) {
    Globals::game_variables->set_Item(2, battle_map);
    Globals::game_troop->setup(troop_id);
    Globals::game_temp->set_in_battle(true);
    stage = std::make_unique<Spriteset_Battle>();
    return *stage;
  }

  // The stage drawn into a target of the virtual screen's size as the battle scene draws it: the
  // battle map's tiles first, then the stage, then the sprites that blend additively.
  void DrawStage() {
    if (!target_) target_ = std::make_unique<platform::RenderTarget2D>(device(), kWidth, kHeight);
    stage->pre_draw();
    device().SetRenderTarget(target_.get());
    device().Clear(platform::Color::Black());
    stage->Draw();
    if (!Globals::additive_sprites.empty()) {
      Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::Deferred,
                                platform::BlendState::Additive());
      Sprite::DrawAdditiveSprites(0);
      Globals::sprite_batch->End();
    }
    device().SetRenderTarget(nullptr);
  }

  platform::Color Pixel(int x, int y) const { return target_->GetData(platform::Rectangle(x, y, 1, 1))[0]; }

  std::unique_ptr<Spriteset_Battle> stage;
  std::unique_ptr<platform::RenderTarget2D> target_;

 private:
  std::unique_ptr<MySpriteBatch> batch_;
};

}  // namespace battle_stage_test
