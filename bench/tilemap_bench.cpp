// The town map (map 1) drawn headless while the view scrolls across it and back, for 10,000
// frames: the tile map alone (pre-draw and tiles) and the whole map sprite set (update, pre-draw
// and draw). Each frame ends with a read of one pixel so that the GPU work is counted.
// Reports `ms_per_frame` (wall time) and `budget_share` (of the 16.7 ms of a 60-frames-a-second frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/globals.h"
#include "bench_support.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/short_table.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "render/spriteset_map.h"
#include "render/tilemap.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "util/random.h"

namespace {

constexpr int kFrames = 10000;
constexpr int32_t kTown = 1;
constexpr double kBudgetMs = 1000.0 / 60.0;

// A headless device, the hub's drawing services and the town set up as the current map.
struct Town {
  Town() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    game = bench::HeadlessGame(544, 416);
    Globals::graphics_device = &game->Graphics();
    batch = std::make_unique<MySpriteBatch>(game->Graphics());
    Globals::sprite_batch = batch.get();
    Globals::graphics = std::make_shared<GraphicsManagement>(&game->Graphics());
    Globals::screen_width = 544;
    Globals::screen_height = 416;
    content = bench::CachedContent(*game, bench::ContentRoot());
    Globals::data_system = std::make_unique<RPG::System>();
    bench::LoadPassages();
    Globals::game_temp = std::make_shared<Game_Temp>();
    bench::FreshWorldState();
    Globals::game_map = std::make_shared<Game_Map>();
    Globals::game_set = Globals::game_map;
    Globals::game_player = std::make_shared<Game_Player>();
    Globals::game_map->setup(kTown);
    spriteset = std::make_unique<Spriteset_Map>();
    screen = std::make_unique<platform::RenderTarget2D>(game->Graphics(), 544, 416);
    Globals::render_target.reset();
  }
  ~Town() {
    spriteset->Dispose();
    spriteset.reset();
    TileMap2D::InvalidateRTs();
    Globals::game_player.reset();
    Globals::game_set.reset();
    Globals::game_map.reset();
    RPG::Cache::Reset();
    Globals::graphics.reset();
    Globals::sprite_batch = nullptr;
    batch.reset();
    Globals::graphics_device = nullptr;
  }

  // Scrolls right and down two pixels a frame, back and forth across the town.
  void Scroll(int frame) {
    const int span_x = 30 * 32 - 544, span_y = 22 * 32 - 416;
    const int t = 2 * frame;
    const int x = (t / span_x) % 2 == 0 ? t % span_x : span_x - t % span_x;
    const int y = (t / span_y) % 2 == 0 ? t % span_y : span_y - t % span_y;
    Globals::game_map->display_x = x * 8;
    Globals::game_map->display_y = y * 8;
  }

  void BeginScreen() {
    Globals::graphics->SetRenderTarget(screen.get());
    game->Graphics().Clear(platform::Color::Black());
    Globals::SpriteBatchBegin(DrawContext::Screen, platform::SpriteSortMode::FrontToBack);
  }
  void EndScreen() {
    Globals::sprite_batch->End();
    Globals::graphics->SetRenderTarget(nullptr);
    benchmark::DoNotOptimize(screen->GetData(platform::Rectangle(0, 0, 1, 1)));
  }

  std::unique_ptr<platform::Game> game;
  std::unique_ptr<MySpriteBatch> batch;
  std::unique_ptr<RPG::MyContentManager> content;
  std::unique_ptr<Spriteset_Map> spriteset;
  std::unique_ptr<platform::RenderTarget2D> screen;
};

// Wall time per frame (the GPU work is in it), against the frame budget.
void Report(benchmark::State& state, std::chrono::steady_clock::duration elapsed) {
  const double frames = double(state.iterations()) * bench::Scaled(kFrames);
  const double ms = std::chrono::duration<double, std::milli>(elapsed).count() / frames;
  state.counters["ms_per_frame"] = ms;
  state.counters["budget_share"] = ms / kBudgetMs;
}

void BM_TileMapWhileScrolling(benchmark::State& state) {
  Town town;
  TileMap2D& tilemap = *town.spriteset->tilemap;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int frame = 0; frame < bench::Scaled(kFrames); ++frame) {
      town.Scroll(frame);
      tilemap.view_x = Globals::game_map->display_x / 8;
      tilemap.view_y = Globals::game_map->display_y / 8;
      tilemap.Update();
      tilemap.pre_draw();
      town.BeginScreen();
      tilemap.DrawTiles();
      town.EndScreen();
    }
  }
  Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_TileMapWhileScrolling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SpritesetWhileScrolling(benchmark::State& state) {
  Town town;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (int frame = 0; frame < bench::Scaled(kFrames); ++frame) {
      town.Scroll(frame);
      town.spriteset->update();
      town.spriteset->pre_draw();
      town.BeginScreen();
      town.spriteset->draw();
      town.EndScreen();
    }
  }
  Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_SpritesetWhileScrolling)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
