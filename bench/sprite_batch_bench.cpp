// Sprites drawn per millisecond through the sprite batch, headless (Mesa's llvmpipe), into a
// render target of the virtual screen's size. Each iteration ends by reading one pixel back, so
// the time includes the rasterising, not just the queueing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/game.h"
#include "platform/graphics_device.h"
#include "platform/sprite_batch.h"
#include "platform/texture.h"

using namespace platform;

namespace {

struct Fixture {
  Fixture() {
    GameOptions options;
    options.headless = true;
    options.back_buffer_width = 64;
    options.back_buffer_height = 64;
    game = std::make_unique<Game>(options);
    target = std::make_unique<RenderTarget2D>(game->Graphics(), 544, 416);
    std::vector<Color> pixels(32 * 32, Color(200, 120, 40, 255));
    for (int i = 0; i < 4; ++i) {
      textures.push_back(std::make_unique<Texture2D>(game->Graphics(), 32, 32));
      textures.back()->SetData(pixels.data(), pixels.size());
    }
    batch = std::make_unique<SpriteBatch>(game->Graphics());
  }
  std::unique_ptr<Game> game;
  std::unique_ptr<RenderTarget2D> target;
  std::vector<std::unique_ptr<Texture2D>> textures;
  std::unique_ptr<SpriteBatch> batch;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_SpriteBatch(benchmark::State& state, SpriteSortMode mode) {
  Fixture& f = Shared();
  const int sprites = int(state.range(0));
  GraphicsDevice& device = f.game->Graphics();
  device.SetRenderTarget(f.target.get());
  for (auto _ : state) {
    f.batch->Begin(mode, BlendState::AlphaBlend());
    for (int i = 0; i < sprites; ++i) {
      const Texture2D& t = *f.textures[size_t(i) % size_t(state.range(1))];
      f.batch->Draw(t, Vector2(float(i * 7 % 512), float(i * 13 % 384)), std::nullopt, Color::White(),
                    float(i % 8) * 0.1f, Vector2(16, 16), 1.0f, SpriteEffects_None, float(i % 100) / 100.0f);
    }
    f.batch->End();
    benchmark::DoNotOptimize(f.target->GetData(Rectangle(0, 0, 1, 1)));
  }
  device.SetRenderTarget(nullptr);
  // Reported per second with a k suffix: "57k/s" is 57 sprites per millisecond.
  state.counters["sprites"] = benchmark::Counter(double(sprites) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
}

}  // namespace

BENCHMARK_CAPTURE(BM_SpriteBatch, deferred, SpriteSortMode::Deferred)->Args({1000, 4})->Args({1000, 1})->Args({10000, 4})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteBatch, texture_sorted, SpriteSortMode::Texture)->Args({10000, 4})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpriteBatch, back_to_front, SpriteSortMode::BackToFront)->Args({10000, 4})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
