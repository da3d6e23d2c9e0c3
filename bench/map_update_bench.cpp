// One map frame (page refresh, scrolling, live events, vehicles, parallax, screen) on the busiest
// sample map with 100 extra events walking at random, run for 10,000 frames.
// Reports `updates_per_second`: map frames per second of wall time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/globals.h"
#include "bench_support.h"
#include "data/rpg_map.h"
#include "data/short_table.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "util/random.h"

namespace {

// Sets up the global game state without a graphics device, chooses a map by comparing event
// counts, fills it with walkers and times only the update loop. Setup sits outside that loop, so
// loading and placement are not measured. The map and player live in Globals, which is why the
// benchmark drops them itself at the end.
constexpr int kFrames = 10000;
constexpr int kWalkers = 100;

// The sample map with the most events, and its id (from its file name, Map<id>).
std::pair<int32_t, std::shared_ptr<RPG::Map>> BusiestMap() {
  std::pair<int32_t, std::shared_ptr<RPG::Map>> busiest{0, nullptr};
  const std::filesystem::path root = bench::ContentRoot();
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "maps")) {
    if (entry.path().extension() != XnaExtensions::kDatabaseSuffix) continue;
    // The loader is given a name relative to the content root, with forward slashes and no
    // extension, so both parts are stripped here.
    std::filesystem::path name = std::filesystem::relative(entry.path(), root);
    name.replace_extension();
    auto map = std::make_shared<RPG::Map>(XnaExtensions::Content_Load_Binary1<RPG::Map>(name.generic_string()));
    map->DigestParameters();
    // The strict comparison keeps the first map found when counts tie. The id is the stem after
    // its three-letter prefix: "Map012" gives "012", hence 12.
    if (!busiest.second || map->events.size() > busiest.second->events.size())
      busiest = {std::stoi(entry.path().stem().string().substr(3)), map};
  }
  return busiest;
}

void SetUpGame() {
  platform::TitleContainer::SetRoot(bench::ContentRoot());
  Globals::data_system = std::make_unique<RPG::System>();
  bench::LoadPassages();
  bench::FreshWorldState();
  Globals::game_map = std::make_shared<Game_Map>();
  Globals::game_set = Globals::game_map;
  Globals::game_player = std::make_shared<Game_Player>();
}

// An event that walks at random, deciding every frame it stands.
RPG::Event Walker(int32_t id, int32_t x, int32_t y) {
  RPG::Event event;
  event.id = id;
  event.name = "walker";
  event.x = x;
  event.y = y;
  // A reference, so the settings below land in the event that is returned.
  RPG::Event_Page& page = event.pages[0];
  page.graphic.character_name = "sheep";
  page.priority_type = 1;
  page.move_type = 1;
  page.move_frequency = 5;
  page.move_speed = 4;
  page.list = {RPG::EventCommand()};
  return event;
}

void BM_MapUpdate(benchmark::State& state) {
  SetUpGame();
  const auto [map_id, record] = BusiestMap();
  Game_Map& map = *Globals::game_map;
  map.setup(map_id, record);
  Globals::game_player->moveto(map.get_width() / 2, map.get_height() / 2);
  // The fixed seed repeats the same placements on each run, which keeps results comparable.
  Random placement(3);
  for (int32_t i = 0; i < kWalkers; ++i) {
    map.add_event(Walker(1000 + i, placement.Next(map.get_width()), placement.Next(map.get_height())));
  }
  for (auto _ : state) {
    for (int frame = 0; frame < bench::Scaled(kFrames); ++frame) {
      // Raised again before each update so that every timed frame includes the page refresh.
      map.need_refresh = true;
      map.update();
    }
  }
  state.counters["map_id"] = map_id;
  state.counters["events"] = static_cast<double>(map.events.size());
  // Frames summed over all iterations, which kIsRate divides by the measured seconds: 30,000
  // frames in 2 seconds reads as 15,000.
  state.counters["updates_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * bench::Scaled(kFrames), benchmark::Counter::kIsRate);
  // The counters above must be read first, since `map` refers to the object released here. Both
  // game_set and game_map share it, so both are reset.
  Globals::game_player.reset();
  Globals::game_set.reset();
  Globals::game_map.reset();
}
BENCHMARK(BM_MapUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
