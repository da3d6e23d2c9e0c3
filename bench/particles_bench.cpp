// The particle engine at 2,000 live particles: the cost of one engine update (emission, motion,
// fading and the removal of the dead) and of drawing every particle once, headless, per frame.
// Each draw iteration ends by reading one pixel back, so it includes the rasterising.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "bench_support.h"
#include "data/particle_data.h"
#include "platform/texture.h"
#include "render/particle_engine.h"
#include "render/particle_generator.h"
#include "render/particle_sprite.h"
#include "render/sprite.h"

namespace {

// Particles emitted per update and their life: a particle takes part in `life` updates and is
// listed after all but its last, so 20 x 101 keeps 2,000 alive between updates.
constexpr float kRate = 20;
constexpr float kLife = 101;

struct Fixture {
  Fixture() {
    game = bench::HeadlessGame();
    content = bench::CachedContent(*game, bench::ContentRoot());
    batch = std::make_unique<MySpriteBatch>(game->Graphics());
    Globals::sprite_batch = batch.get();
    target = std::make_unique<platform::RenderTarget2D>(game->Graphics(), 544, 416);
    record.icon_index = 17;
    record.life = RPG::Dist(kLife, 0);
    record.opacity = RPG::Dist(250, 0);
    record.opacity_change = RPG::Dist(-1, 0.25f);
    record.acceleration_y = RPG::Dist(-0.01f, 0.005f);
    parent.src_rect = {0, 0, 32, 48};
    Particle_Engine::init_engine();
    // No sprite set: particles start at map (0, 0) plus their offsets, spread here over the screen.
    auto g = std::make_shared<Point_Particle_Generator>(RPG::Dist(8, 7), RPG::Dist(5, 3),
                                                        RPG::Dist(1, 0.5f), RPG::Dist(-1.57f, 0.6f), &parent,
                                                        RPG::Dist(kRate, 0));
    g->addTemplate(&record);
    Particle_Engine::add_generator(g);
    RPG::Dist::Seed(1);
    for (int i = 0; i < int(kLife) + 1; ++i) Particle_Engine::update();
  }
  std::unique_ptr<platform::Game> game;
  std::unique_ptr<RPG::MyContentManager> content;
  std::unique_ptr<MySpriteBatch> batch;
  std::unique_ptr<platform::RenderTarget2D> target;
  RPG::Particle_Data record;
  Sprite parent;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_ParticlesUpdate(benchmark::State& state) {
  Shared();
  for (auto _ : state) Particle_Engine::update();
  state.counters["live"] = double(Particle_Engine::particles.size());
}

void BM_ParticlesDraw(benchmark::State& state) {
  Fixture& f = Shared();
  platform::GraphicsDevice& device = f.game->Graphics();
  device.SetRenderTarget(f.target.get());
  for (auto _ : state) {
    f.batch->Begin(platform::SpriteSortMode::FrontToBack, platform::BlendState::AlphaBlend());
    Particle_Engine::Draw(0);
    f.batch->End();
    benchmark::DoNotOptimize(f.target->GetData(platform::Rectangle(0, 0, 1, 1)));
  }
  device.SetRenderTarget(nullptr);
  state.counters["live"] = double(Particle_Engine::particles.size());
}

}  // namespace

BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticlesDraw)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
