#pragma once
// The results of a ranked battle the game server accepted, called over the battle scene once the
// server's answer has been applied: the outcome, the rank points counted up one per drawn frame from
// their value before the battle, the rank with its gauge, the kelvstones, the ladder tier and
// position, and, when the count reaches a new rank, the perk that rank makes available. Accept ends
// the count, closes the perk window, and then leaves for the map.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/scene_base.h"

class Window_Base;

class Scene_Victory_Online : public Scene_Base {
 public:
  static constexpr int32_t kWidth = 272;
  static constexpr int32_t kHeight = 312;
  static constexpr int32_t kPerkWidth = 416;
  static constexpr int32_t kLineHeight = 24;
  // The largest gain the points line shows.
  static constexpr int32_t kLargestShownGain = 100;
  static constexpr const char* kCountingSound = "results_counting";
  static constexpr const char* kRankUpSound = "results_level_up";
  static constexpr int32_t kCountingVolume = 30;
  static constexpr int32_t kRankUpVolume = 90;

  // What the gauge shows on a frame: the rank, and the band of points it runs across.
  struct Band {
    int32_t shown_rank = 0;
    int32_t lower = 0;
    int32_t upper = 0;
  };

  Scene_Victory_Online();
  ~Scene_Victory_Online() override;
  // The battle scene calls it over itself through the registry.
  static void RegisterScene();

  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
  void Update() override;
  void draw() override;
  void post_draw() override;
  void returnScene() override;
  void gestione_input();
  void Esci();

  // One drawn frame's count step, then the rank-up check; what post_draw does apart from drawing.
  void advance_frame();
  Band band() const;
  // Whether the points-gain line is drawn.
  bool shows_gain() const;
  static int32_t calcola_altezza_finestra_perk(int32_t perk_id);
  void writeLadder(int32_t tier, int32_t x, int32_t y);
  // The id of the perk the new rank opens: the first perk in database order of that required
  // rank; 0 when there is none.
  static int32_t perk_for_rank(int32_t rank);
  // The kelvstone line's value.
  std::string kelvstone_text() const;

  std::unique_ptr<Window_Base> main_window;
  std::unique_ptr<Window_Base> perk_window;
  // The last frame of the battle, under the results (see the constructor); null without graphics.
  std::shared_ptr<platform::RenderTarget2D> battle_view;
  std::string rank_message;
  bool count_finished = false;
  int32_t window_width = kWidth;
  int32_t line_height = kLineHeight;
  int32_t points_before = 0;
  int32_t start_rank = -1;
  int32_t shown_points = 0;
  bool count_pending = true;
  bool perk_shown = false;
  bool counting = true;
  bool loop_playing = false;
  static inline int32_t presented_perk = 0;

 private:
  void draw_results();
  void draw_perk_window();
  void play_loop(bool on);
  void line(int32_t k, const std::string& text, int32_t align = 1);
};
