// The whole database load of the sample game, as the loading scene's worker runs it, and the
// record kinds on their own, to see which share of the load each takes. Run from the build tree:
// the sample game is read from <build>/content.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "bench_support.h"
#include "data/actor.h"
#include "data/animation.h"
#include "data/area.h"
#include "data/cache.h"
#include "data/class.h"
#include "data/common_event.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/state.h"
#include "data/troop.h"
#include "data/usable_item.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "ui/scene_loading.h"

namespace {

struct Fixture {
  Fixture() {
    game = bench::HeadlessGame();
    content = bench::CachedContent(*game, bench::ContentRoot());
    // The global is a plain pointer, so the fixture has to keep owning the manager for as long as
    // a benchmark loads through it.
    Globals::content = content.get();
    Vocab::Initialize();
  }

  // Declared before the content manager so that it is destroyed after it: the manager was built on
  // this game's graphics device.
  std::unique_ptr<platform::Game> game;
  std::unique_ptr<RPG::MyContentManager> content;
};

// Built on the first call and then kept, so the benchmarks share one device and content manager,
// and a run that executes none of them sets up neither.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_WholeDatabase(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    // Both tables are emptied inside the timed loop, so each load starts with them empty; the
    // clearing counts towards the figure.
    Globals::enemy_tags.clear();
    Globals::battle_graphics.clear();
    Scene_Loading::load_database_thread();
  }
}
BENCHMARK(BM_WholeDatabase)->Unit(benchmark::kMillisecond);

template <class Record>
void Register(const char* file) {
  // The lambda runs long after this function has returned, so it copies the pointer `file`, whose
  // text must outlive the run, as the loading scene's constants do.
  benchmark::RegisterBenchmark((std::string("BM_RecordKind/") + file).c_str(), [file](benchmark::State& state) {
    // Called ahead of the loop to keep the setup out of the timing, and needed even when a filter
    // picks this benchmark alone, since it sets the content global used below.
    Shared();
    for (auto _ : state)
      benchmark::DoNotOptimize(Globals::content->Load_BinaryA<Record>(Scene_Loading::kCommonFolder, file));
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

// Written out in place of the library's ready-made main because the record kinds are registered at
// run time, which must happen before the benchmarks are run.
int main(int argc, char** argv) {
  Register<RPG::Actor>(Scene_Loading::kActorsFile);
  Register<RPG::Class>(Scene_Loading::kClassesFile);
  Register<RPG::Skill>(Scene_Loading::kSkillsFile);
  Register<RPG::Item>(Scene_Loading::kItemsFile);
  Register<RPG::Weapon>(Scene_Loading::kWeaponsFile);
  Register<RPG::Armor>(Scene_Loading::kArmorsFile);
  Register<RPG::Enemy>(Scene_Loading::kEnemiesFile);
  Register<RPG::Troop>(Scene_Loading::kTroopsFile);
  Register<RPG::State>(Scene_Loading::kStatesFile);
  Register<RPG::Animation>(Scene_Loading::kAnimationsFile);
  Register<RPG::CommonEvent>(Scene_Loading::kCommonEventsFile);
  Register<RPG::Area>(Scene_Loading::kAreasFile);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
