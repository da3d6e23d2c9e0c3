// What the resource cache saves: a picture asked for again is served from memory, while the first
// request of a name and hue reads the PNG and, for a hue other than 0, shifts every pixel on the
// CPU. Headless (Mesa's llvmpipe), with a 256 x 256 picture in a temporary content root.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "platform/image_io.h"

namespace {

constexpr int kSide = 256;
constexpr const char* kName = "sample";

struct Fixture {
  Fixture() {
    game = bench::HeadlessGame();
    std::filesystem::create_directories(root / RPG::Cache::kPicturesFolder);
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 % 251);
    platform::SavePng((root / RPG::Cache::kPicturesFolder / (std::string(kName) + ".png")).string(), kSide, kSide,
                      rgba.data());
    content = bench::CachedContent(*game, root.string());
  }
  ~Fixture() { std::filesystem::remove_all(root); }

  std::filesystem::path root = std::filesystem::temp_directory_path() / "rpg-cache-bench";
  std::unique_ptr<platform::Game> game;
  std::unique_ptr<RPG::MyContentManager> content;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

RPG::Cache::Texture Request(int hue) {
  return RPG::Cache::LoadTextureResource(RPG::Cache::kPicturesFolder,
                                         *RPG::Cache::FolderOf(RPG::Cache::kPicturesFolder), kName, hue);
}

void BM_CachedPicture(benchmark::State& state) {
  Shared();
  Request(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Request(int(state.range(0))));
}

// Each iteration releases the picture, so the next request loads it again.
void BM_FirstRequest(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    benchmark::DoNotOptimize(Request(int(state.range(0))));
    RPG::Cache::ReleaseFile(RPG::Cache::kPicturesFolder, kName);
  }
}

}  // namespace

BENCHMARK(BM_CachedPicture)->Arg(0)->Arg(40)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FirstRequest)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
