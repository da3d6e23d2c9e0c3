#pragma once
// What the benchmark programs share: the sample content next to them, a headless device, the
// resource cache on a content manager, and fresh world state for map work.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/short_table.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_variables.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace bench {

// With RPG_BENCH_BRIEF set (the test suite's run of every benchmark), loops of a fixed length run a
// thousandth of it: each program still builds and runs to its end, and its figures mean nothing.
inline bool Brief() { return std::getenv("RPG_BENCH_BRIEF") != nullptr; }
inline int Scaled(int count) { return Brief() ? std::max(1, count / 1000) : count; }

// The sample content next to the program (<build>/bench/..), unless RPG_CONTENT_ROOT names one.
inline std::string ContentRoot() {
  if (const char* env = std::getenv("RPG_CONTENT_ROOT")) return env;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content").string();
}

inline std::unique_ptr<platform::Game> HeadlessGame(int32_t width = 64, int32_t height = 64) {
  platform::GameOptions options;
  options.headless = true;
  options.back_buffer_width = width;
  options.back_buffer_height = height;
  return std::make_unique<platform::Game>(options);
}

// A content manager on `root`, with the resource cache reading through it.
inline std::unique_ptr<RPG::MyContentManager> CachedContent(platform::Game& game, const std::string& root) {
  platform::TitleContainer::SetRoot(root);
  auto content = std::make_unique<RPG::MyContentManager>(game.Graphics(), "", false);
  RPG::GameServices services;
  services.graphics_device = &game.Graphics();
  services.content = content.get();
  RPG::Cache::initialize(services, nullptr);
  return content;
}

// The sample database read through `content`, and a new game's objects with the sample's starting
// party; the rules' generator seeded 1, the presentation's 2.
inline void NewSampleGame(RPG::MyContentManager& content) {
  Globals::content = &content;
  Vocab::Initialize();
  Scene_Loading::load_database_thread();
  Globals::data_system = std::make_unique<RPG::System>(
      content.Load_Binary<RPG::System>(Scene_Loading::kCommonFolder, Scene_Loading::kSystemFile));
  Globals::random = std::make_unique<Random>(1);
  Globals::presentation_random = std::make_unique<Random>(2);
  Scene_Loading::create_game_objects();
  Globals::game_party->setup_starting_members();
}

// The sample's passage tables into the system record (made empty when there is none).
inline void LoadPassages() {
  if (!Globals::data_system) Globals::data_system = std::make_unique<RPG::System>();
  for (auto& table : XnaExtensions::Content_Load_Binary_KR<RPG::ShortTable>("data/Passages"))
    Globals::data_system->passages.push_back(*table);
}

// Fresh switches, variables, self switches, system state and seeded random generators.
inline void FreshWorldState() {
  Globals::game_switches = std::make_shared<Game_Switches>();
  Globals::game_variables = std::make_shared<Game_Variables>();
  Globals::game_self_switches = std::make_shared<Game_SelfSwitches>();
  Globals::game_system = std::make_shared<Game_System>();
  Globals::random = std::make_unique<Random>(1);
  Globals::presentation_random = std::make_unique<Random>(2);
}

}  // namespace bench
