// The map scene headless: its update and its draw into the virtual screen, each frame drawn to the
// end, 10,000 frames per run, for each case of the table below (a sample map and a place for the
// player, and what else the case sets up). Reports `ms_per_frame` against the frame budget of 60
// frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/globals.h"
#include "app/graphics_management.h"
#include "app/my_sprite_batch.h"
#include "bench_support.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"
#include "render/autolight_settings.h"
#include "state/game_party.h"
#include "state/game_screen.h"
#include "state/game_temp.h"
#include "ui/scene_map.h"

namespace {

constexpr int kFrames = 10000;
constexpr double kBudgetMs = 1000.0 / 60.0;

struct MapSceneCase {
  const char* name;
  int32_t map_id;
  int32_t x, y;
  // Anything more the case needs once the map is set up (lights, weather, ...); may be empty.
  std::function<void()> prepare;
};

// The mine with its lights on: lantern, torches and campfire, and a torch on the player.
void LightTheMine() {
  Globals::autolight_settings = std::make_shared<Autolight_Settings>(true, true, Autolight_Settings::kDefaultObstacleMode);
  Globals::autolight_settings->light_color = platform::Color(255, 220, 180, 255);
}

const MapSceneCase kCases[] = {
    {"town", 1, 12, 10, nullptr},
    {"mine", 4, 9, 5, nullptr},
    {"mine_lit", 4, 9, 5, LightTheMine},
};

void RunMapScene(benchmark::State& state, const MapSceneCase& c) {
  auto game = bench::HeadlessGame(544, 416);
  auto content = bench::CachedContent(*game, bench::ContentRoot());
  Globals::graphics_device = &game->Graphics();
  MySpriteBatch batch(game->Graphics());
  Globals::sprite_batch = &batch;
  Globals::graphics = std::make_shared<GraphicsManagement>(&game->Graphics());
  Globals::screen_width = 544;
  Globals::screen_height = 416;
  bench::LoadPassages();
  bench::FreshWorldState();
  Globals::game_temp = std::make_shared<Game_Temp>();
  Globals::game_message = std::make_shared<Game_Message>();
  Globals::game_party = std::make_shared<Game_Party>();
  Globals::game_map = std::make_shared<Game_Map>();
  Globals::game_map->screen = std::make_unique<Game_Screen>();
  Globals::game_set = Globals::game_map;
  Globals::game_player = std::make_shared<Game_Player>();
  Globals::game_map->setup(c.map_id);
  Globals::game_player->moveto(c.x, c.y);
  if (c.prepare) c.prepare();

  auto owned = std::make_unique<Scene_Map>();
  Scene_Map& scene = *owned;
  Globals::scene_stack_push(std::move(owned));
  scene.start();
  platform::RenderTarget2D screen(game->Graphics(), 544, 416);
  double total_ms = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < bench::Scaled(kFrames); ++frame) {
      Globals::graphics->Update();
      scene.Update();
      Globals::graphics->SetRenderTarget(&screen);
      scene.pre_draw();
      scene.draw();
      scene.post_draw();
      Globals::graphics->SetRenderTarget(nullptr);
      // As a presented frame would: the drawing is done before the next frame starts.
      game->Graphics().Finish();
    }
    total_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    frames += bench::Scaled(kFrames);
  }
  const double ms_per_frame = total_ms / static_cast<double>(frames);
  state.counters["ms_per_frame"] = ms_per_frame;
  state.counters["budget_ms"] = kBudgetMs;
  std::printf("map scene %s: %.3f ms per frame, %.1f %% of the %.1f ms budget\n", c.name, ms_per_frame,
              100.0 * ms_per_frame / kBudgetMs, kBudgetMs);
  Globals::Reset();
}

}  // namespace

int main(int argc, char** argv) {
  for (const MapSceneCase& c : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_MapScene/") + c.name).c_str(),
                                 [&c](benchmark::State& state) { RunMapScene(state, c); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
