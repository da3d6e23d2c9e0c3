#pragma once
// The credits: the lines of the localised credits file scroll slowly upwards over a dark-tinted
// background picture, starting from the middle of the screen. The options page calls it; going
// back returns. The scene never ends by itself: once the last line has passed, the background stays
// alone. Game thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math_types.h"
#include "ui/scene_base.h"

namespace platform {
class Texture2D;
}

class Scene_Credits : public Scene_Base {
 public:
  // The array of the credits file the scene shows, and the system picture behind it.
  static constexpr const char* kCreditsKey = "credits";
  static constexpr const char* kBackgroundPicture = "credits_background";
  static constexpr platform::Color kBackgroundTint{47, 79, 79, 255};
  // Pixels per second upwards, the distance between lines, and how many lines may be on screen.
  static constexpr double kScrollSpeed = 25;
  static constexpr int32_t kLineSpacing = 32;
  static constexpr int32_t kShownLines = 14;
  static constexpr int32_t kMenuWidth = 544;
  static constexpr int32_t kCentreX = kMenuWidth / 2;
  static constexpr float kTextLayer = 0.5f;

  // One line as DrawCredits places it: its index and the y of its centre.
  struct PlacedLine {
    int32_t index;
    int32_t y;
    bool operator==(const PlacedLine&) const = default;
  };

  Scene_Credits();
  ~Scene_Credits() override;

  // Loads the background and the lines.
  void start() override;
  void post_start() override {}
  void Update() override;
  void returnScene() override;
  void terminate() override;
  void draw() override;
  void post_draw() override;
  int32_t get_screen_type() override { return 0; }
  int32_t get_scene_type() override { return 3; }

  // The game's running time in seconds.
  static double get_t();
  // The lines to draw now and where; DrawCredits draws exactly these.
  std::vector<PlacedLine> placed_lines() const;
  // The same for `elapsed` seconds after the start, `line_count` lines and a screen that high.
  static std::vector<PlacedLine> place_lines(double elapsed, int32_t line_count, int32_t screen_height);
  void DrawCredits();

  std::vector<std::string> lines;
  std::shared_ptr<platform::Texture2D> background;
  double start_time = 0;
};
