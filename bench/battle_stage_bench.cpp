// Battler sprites staging actions: twelve sprites of the sample's sheets each play a clip of runs,
// weapon swings, jumps, trails and an explosion of bursts, over and over. Reports the updates of
// the whole stage per millisecond, and the frames drawn into a target of the virtual screen's
// size (each ending by reading one pixel back, so the rasterising is counted).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "battle_ui/sprite_battle_character.h"
#include "bench_support.h"
#include "data/animations.h"
#include "map/game_battle_character.h"
#include "platform/texture.h"

namespace {

using RPG::EventType;
using RPG::RelativeTo;

RPG::AnimationEvent Event(const char* name, EventType type, float start, float end, RelativeTo to_anchor,
                          platform::Vector3 to) {
  RPG::AnimationEvent event("", start, end, type, RelativeTo::Self, to_anchor, {}, to, -40, 80, 0, 1.0f, 1,
                            {100, 100});
  event.name = name;
  return event;
}

// About one and a half seconds of action.
RPG::AnimatiOne Clip() {
  std::vector<RPG::AnimationEvent> events{
      Event("trail", EventType::Trail, 0, 0, RelativeTo::Self, {}),
      Event("run", EventType::Move, 0, 0.35f, RelativeTo::Target, {40, 0, 0}),
      Event("swing", EventType::WeaponAttack, 0.35f, 0.6f, RelativeTo::Self, {4, 2, 0}),
      Event("blow", EventType::DealDamage, 0.5f, 0.5f, RelativeTo::Self, {}),
      Event("jump", EventType::Jump, 0.6f, 0.6f, RelativeTo::Self, {}),
      Event("up", EventType::Move, 0.6f, 0.8f, RelativeTo::Self, {0, -20, 0}),
      Event("down", EventType::Move, 0.8f, 1.0f, RelativeTo::Self, {0, 20, 0}),
      Event("land", EventType::Jump, 1.0f, 1.0f, RelativeTo::Self, {}),
      Event("ring", EventType::ExplosionRing, 0.6f, 1.0f, RelativeTo::Absolute, {96, 0, 0}),
      Event("home", EventType::Return, 1.0f, 1.5f, RelativeTo::Self, {})};
  events.back().position_slot = 0;
  return RPG::AnimatiOne(std::move(events));
}

struct Fixture {
  Fixture() {
    game = bench::HeadlessGame();
    content = bench::CachedContent(*game, bench::ContentRoot());
    Globals::graphics_device = &game->Graphics();
    batch = std::make_unique<MySpriteBatch>(game->Graphics());
    Globals::sprite_batch = batch.get();
    Globals::screen_width = 544;
    Globals::screen_height = 416;
    target = std::make_unique<platform::RenderTarget2D>(game->Graphics(), 544, 416);
    const char* sheets[] = {"slime", "bat", "wisp", "party_classes"};
    for (int i = 0; i < 12; ++i) {
      auto sprite = std::make_unique<Sprite_BattleCharacter>(platform::Rectangle(0, 0, 544, 416),
                                                             Game_BattleCharacter(sheets[i % 4], i % 3), nullptr);
      sprite->x = i < 6 ? 100 + 10 * i : 400 + 10 * i;
      sprite->y = 150 + 20 * (i % 6);
      sprite->z = 103;
      sprite->recPosition(0);
      sprites.push_back(std::move(sprite));
    }
  }
  // Every sprite that is idle starts the clip again, against the sprite across the stage.
  void Step() {
    for (size_t i = 0; i < sprites.size(); ++i) {
      Sprite_BattleCharacter& sprite = *sprites[i];
      if (!sprite.get_animating()) sprite.start_animation(clip, {sprites[(i + 6) % sprites.size()].get()});
      sprite.update();
    }
  }

  std::unique_ptr<platform::Game> game;
  std::unique_ptr<RPG::MyContentManager> content;
  std::unique_ptr<MySpriteBatch> batch;
  std::unique_ptr<platform::RenderTarget2D> target;
  std::vector<std::unique_ptr<Sprite_BattleCharacter>> sprites;
  RPG::AnimatiOne clip = Clip();
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_StageUpdate(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) f.Step();
  state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_StageDraw(benchmark::State& state) {
  Fixture& f = Shared();
  platform::GraphicsDevice& device = f.game->Graphics();
  device.SetRenderTarget(f.target.get());
  for (auto _ : state) {
    f.Step();
    f.batch->Begin(platform::SpriteSortMode::FrontToBack, platform::BlendState::AlphaBlend());
    for (const auto& sprite : f.sprites) sprite->Draw(0);
    f.batch->End();
    Globals::additive_sprites.clear();
    benchmark::DoNotOptimize(f.target->GetData(platform::Rectangle(0, 0, 1, 1)));
  }
  device.SetRenderTarget(nullptr);
}

}  // namespace

BENCHMARK(BM_StageUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StageDraw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
