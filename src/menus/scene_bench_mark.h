#pragma once
// A developer scene that times how long the resource cache takes to load a set of animation images
// from their files, with a hue shift and without, shows the times beside its entries and draws the
// images of the last run as a grid over the top-left part of the screen.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/scene_new_interface.h"

namespace platform {
class Texture2D;
}

class Scene_BenchMark : public Scene_NewInterface {
 public:
  static constexpr int32_t kImages = 20;
  static constexpr int32_t kGridColumns = 5;
  static constexpr int32_t kCell = 96;
  static constexpr int32_t kRowHeight = 24;
  static constexpr int32_t kNameBoxWidth = 185;
  // The hue of image i in the hue-shift run.
  static constexpr int32_t kFirstHue = 33;
  static constexpr int32_t kHueStep = 32;
  // The entries, in order; only the two image runs are measured.
  static constexpr const char* kGroupName = "Benchmark";
  static constexpr const char* kRunAllName = "Run all";
  static constexpr const char* kHueName = "Images, hue shift";
  static constexpr const char* kNoHueName = "Images, no hue";
  static constexpr const char* kSoundName = "Sound effects";
  static constexpr const char* kMusicName = "Music";
  static constexpr const char* kNotMeasured = "not measured";
  static constexpr const char* kResultFormat = "{0}: {1}";

  Scene_BenchMark();

  void PopulateThreeStructure() override;
  void post_draw() override;

  // The sample animation images the runs load, in load order.
  static std::vector<std::string> BenchNames();

  void MainBenchmark();
  // Every entry runs every measurement.
  void a_runBenchmarkName(ThreeNode& node, int32_t index);
  // One timed run: the elapsed time in 100-nanosecond ticks, as text.
  std::string BenchHue();
  std::string Bench0Hue();
  std::string BenchSE() const { return kNotMeasured; }
  std::string BenchBGM() const { return kNotMeasured; }
  int32_t h_drawBenchmarkName(ThreeNode& node, std::optional<platform::Point> point);

  const std::map<std::string, std::string>& results() const { return bench_results; }
  const std::array<std::shared_ptr<platform::Texture2D>, kImages>& images() const { return bench_images; }

  static void RegisterScene();

 private:
  std::string timed_run(bool hue_shift);

  std::array<std::shared_ptr<platform::Texture2D>, kImages> bench_images;
  std::map<std::string, std::string> bench_results;
  std::vector<std::string> bench_names;
};
