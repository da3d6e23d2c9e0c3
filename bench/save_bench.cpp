// Saving and loading a whole slot of the sample game: a new game with some play, written to a
// slot file through the rotation and read back and installed. Reports `slot_bytes`, the size of
// the slot file. Run from the build tree: the sample game is read from <build>/content.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_options.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "bench_support.h"
#include "data/cache.h"
#include "data/file_tools.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/preferences.h"
#include "data/short_table.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "ui/scene_loading.h"
#include "util/clock.h"
#include "util/file_manager_storage_folder.h"
#include "util/random.h"

namespace {

struct Fixture {
  Fixture() {
    game = bench::HeadlessGame();
    content = bench::CachedContent(*game, bench::ContentRoot());
    Globals::content = content.get();
    Vocab::Initialize();
    Scene_Loading::load_database_thread();
    Globals::data_system = std::make_unique<RPG::System>(
        content->Load_Binary<RPG::System>(Scene_Loading::kCommonFolder, Scene_Loading::kSystemFile));
    bench::LoadPassages();
    saves = std::filesystem::temp_directory_path() / ("save_bench_" + std::to_string(::getpid()));
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(saves.string(), true));
    RPG::Preferences::SetToDefault();
    Common::Time::Update();
    Globals::random = std::make_unique<Random>(1);
    Globals::presentation_random = std::make_unique<Random>(2);
    Globals::game_options = std::make_shared<Game_Options>();
    LoadSaveUtilities::start_new_game();
    // Some play: variables, gold and a walk.
    for (int32_t id = 100; id < 400; ++id) Globals::game_variables->set_Item(id, id * 3);
    Globals::game_party->gold = 12345;
    Globals::game_player->moveto(4, 5);
  }
  ~Fixture() { std::filesystem::remove_all(saves); }

  std::unique_ptr<platform::Game> game;
  std::unique_ptr<RPG::MyContentManager> content;
  std::filesystem::path saves;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_SaveSlot(benchmark::State& state) {
  Shared();
  for (auto _ : state) LoadSaveUtilities::save_temp();
  state.counters["slot_bytes"] =
      static_cast<double>(RPG::FileTools::Saves->GetFileSize(LoadSaveUtilities::get_temp_save_file()));
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
  Shared();
  LoadSaveUtilities::save_temp();
  const std::string file = LoadSaveUtilities::get_temp_save_file();
  for (auto _ : state) LoadSaveUtilities::load_complete(file);
  state.counters["slot_bytes"] = static_cast<double>(RPG::FileTools::Saves->GetFileSize(file));
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
