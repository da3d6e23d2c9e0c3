#pragma once
// The choice of the opponent of a ranked battle: the game server proposes three players, each shown
// in a column with the party's look, level and perks; the player fights one, goes back, or pays one
// kelvstone for three new ones. A proposed set expires: the header counts down and a new set is
// asked for when the time is up. The outcome goes to the map's events in game variable 308.
//
// Replies reach the scene on the game thread only: the social client sets its request flags from
// the game-thread queue, and the columns queue their table replies the same way. A refresh that the
// server refuses or that fails gives the kelvstone back.
#include <array>
#include <cstdint>
#include <memory>

#include "ui/scene_base.h"

class Window_Base;
class Window_Action;
class Window_OpponentPreview;

namespace KR {

class Scene_SelectOpponent : public Scene_Base {
 public:
  static constexpr int32_t kWaitFrames = 600;
  static constexpr int32_t kLevelMargin = 3;
  static constexpr int32_t kInputRepeat = 15;
  static constexpr int32_t kColumnWidth = 181;
  static constexpr int32_t kColumnTop = 128;
  static constexpr int32_t kColumnHeight = 288;
  // The two header windows along the top: the time to new opponents and the kelvstones.
  static constexpr int32_t kHeaderWidth = 272;
  static constexpr int32_t kHeaderHeight = 48;

  Scene_SelectOpponent();
  ~Scene_SelectOpponent() override;
  // The map scene opens it on the opponent-choice request.
  static void RegisterScene();

  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
  void Update() override;
  void post_draw() override;
  void returnScene() override;
  // The game log's status icons run under the headers, clear of their texts.
  int32_t status_icons_top() const override { return kHeaderHeight; }

  void create_window();
  void setDataToWindows();
  void disegnaKelvstones_e_Timer();
  void Esci();
  void inputManage();
  void process_left();
  void process_right();
  void process_up();
  void process_down();

  // The commands.
  void refresh();
  void back();
  void fight(int32_t column);

  // The remaining time's header text.
  std::string timer_text() const;

  std::unique_ptr<Window_Base> window_kelvstones;
  std::unique_ptr<Window_Base> window_timer;
  std::unique_ptr<Window_Action> window_menu;
  std::array<std::unique_ptr<Window_OpponentPreview>, 3> window_previews;
  std::array<std::unique_ptr<Window_Action>, 3> window_fight;
  int32_t first_slot = 0;
  int32_t second_slot = 1;
  int32_t level_margin = kLevelMargin;
  bool opponents_ready = false;
  bool expiry_handled = false;
  int32_t wait_frames = kWaitFrames;
  int32_t wait_counter = kWaitFrames;
  // Seconds until the set expires.
  int64_t remaining = 0;
  int32_t input_delay = 0;
  int32_t input_repeat = kInputRepeat;
  // A kelvstone was paid for the request under way; it comes back unless a new set arrives.
  bool refresh_paid = false;
  bool leaving = false;

 private:
  // Leaves at once with a message in the popup (a failed request, no records, the time-out).
  void fail_with(const std::string& text);
  // The first three names that have a downloaded record, in list order.
  std::vector<int32_t> names_with_records() const;
  void set_commands_enabled(bool fights, bool menu);
  void focus(Window_Action* to, int32_t index);
  Window_Action* active_window() const;
  int32_t active_overlay() const;
  bool timed_out_ = false;
};

}  // namespace KR
