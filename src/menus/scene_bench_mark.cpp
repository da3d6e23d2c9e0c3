/*
 * Times the loading of twenty animation images through the resource cache and shows the results in
 * a menu. Confirming an entry runs both image loads one after the other and stores the times under
 * the entries' names, where the row drawing looks them up. The loaded images stay in a shared
 * array that each run overwrites, and post_draw paints whatever it holds.
 */
#include "menus/scene_bench_mark.h"

#include <chrono>

#include "app/globals.h"
#include "app/my_sprite_batch.h"
#include "data/cache.h"
#include "menus/window_smart.h"
#include "platform/texture.h"
#include "ui/scene_registry.h"
#include "ui/window.h"
#include "util/ext_generic.h"

Scene_BenchMark::Scene_BenchMark() : bench_names(BenchNames()) { build(); }

void Scene_BenchMark::RegisterScene() {
  SceneRegistry::set_factory(SceneRequest::Benchmark, [] { return std::make_unique<Scene_BenchMark>(); });
}

std::vector<std::string> Scene_BenchMark::BenchNames() {
  std::vector<std::string> names;
  // Pads to two digits, giving bench_00 to bench_19.
  for (int32_t i = 0; i < kImages; ++i) names.push_back((i < 10 ? "bench_0" : "bench_") + std::to_string(i));
  return names;
}

void Scene_BenchMark::PopulateThreeStructure() {
  Scene_NewInterface::PopulateThreeStructure();
  MainBenchmark();
}

void Scene_BenchMark::MainBenchmark() {
  // Opens the group, so the entries added below become its children until the current node is set
  // back to the parent.
  addNodeToCurrentAndBegin(std::string(kGroupName), drawer(&Scene_NewInterface::h_drawNodeNameWithArrow));
  const DrawHandler draw = [this](ThreeNode& node, std::optional<platform::Point> point) {
    return h_drawBenchmarkName(node, point);
  };
  const ActionHandler run = [this](ThreeNode& node, int32_t index) { a_runBenchmarkName(node, index); };
  for (const char* name : {kRunAllName, kHueName, kNoHueName, kSoundName, kMusicName})
    addNodeToCurrent(std::string(name), draw, run);
  setCurrentNodeToParent();
}

// The map keys are the entry names themselves, which ties each result to its row. The run without
// hue comes second, so its images are the ones left in the grid.
void Scene_BenchMark::a_runBenchmarkName(ThreeNode&, int32_t) {
  bench_results[kHueName] = BenchHue();
  bench_results[kNoHueName] = Bench0Hue();
  bench_results[kSoundName] = BenchSE();
  bench_results[kMusicName] = BenchBGM();
}

std::string Scene_BenchMark::BenchHue() { return timed_run(true); }

std::string Scene_BenchMark::Bench0Hue() { return timed_run(false); }

// Loads the images in order and returns the time as text; 2.5 milliseconds gives "25000". In the
// hue run image 0 uses 33 and image 2 uses 33 + 32 * 2 = 97.
std::string Scene_BenchMark::timed_run(bool hue_shift) {
  // Two clears in a row drop everything not fetched in between, so the loads below read the files.
  RPG::Cache::Clear();
  // The clock starts after the clear and is read before the next one, so only the loads are
  // measured.
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < kImages && i < static_cast<int32_t>(bench_names.size()); ++i)
    bench_images[i] = RPG::Cache::Animation(bench_names[i], hue_shift ? kFirstHue + kHueStep * i : 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // Together with the clear that opens the next run, this forms the pair that keeps that run from
  // reusing these images.
  RPG::Cache::Clear();
  // Ticks of 100 nanoseconds.
  return std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100);
}

int32_t Scene_BenchMark::h_drawBenchmarkName(ThreeNode& node, std::optional<platform::Point> point) {
  if (!point) return kRowHeight;
  Window_Smart& w = *smart_window;
  // Before the first run there is no result and the plain name is shown. "Run all" never gets one,
  // so it stays plain.
  auto result = bench_results.find(node.text);
  const std::string text =
      result == bench_results.end() ? node.text : Ext_Generic::Format(kResultFormat, {node.text, result->second});
  w.font_color = node.enabled ? Window::get_normalFontColor() : Window::disabled_font_color;
  w.draw_text_now(point->X + 2, point->Y, kNameBoxWidth, kRowHeight, text, 0);
  w.font_color = Window::get_normalFontColor();
  return point->Y + kRowHeight;
}

void Scene_BenchMark::post_draw() {
  Scene_NewInterface::post_draw();
  MySpriteBatch* batch = Globals::sprite_batch;
  // Leaving before the batch begins keeps begin and end paired.
  if (!batch) return;
  Globals::SpriteBatchBegin(DrawContext::Menu, platform::SpriteSortMode::Deferred);
  for (int32_t k = 0; k < kImages; ++k) {
    const platform::Texture2D* image = bench_images[k].get();
    // A slot is empty until a run fills it, and a texture can be disposed while the array still
    // holds it.
    if (!image || image->IsDisposed()) continue;
    // Slots fill row by row: image 7 is in column 2 of row 1, at (192, 96). The source rectangle
    // then takes just the top-left 96 by 96 pixels, so larger images do not overlap.
    const platform::Vector2 at{static_cast<float>(k % kGridColumns * kCell),
                               static_cast<float>(k / kGridColumns * kCell)};
    batch->Draw(image, at, platform::Rectangle(0, 0, kCell, kCell), platform::Color::White());
  }
  batch->End();
}
