#pragma once
// The arena ladder: twelve players a page around the player (or from the page last shown), the
// player's own public table and the one of the entry under the cursor, the time left in the season,
// and a listed player's full profile on accept. Replies come back on the game thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "arena/arena_scene_support.h"
#include "ui/scene_base.h"

class Window_Base;
class Window_Ladder;
class Window_LadderInfo;

class Scene_Ladder : public Scene_Base {
 public:
  static constexpr int32_t kListWidth = 380;
  static constexpr int32_t kSideWidth = 164;

  // The ladder selected when the scene opens; -1 for none. Game thread only.
  static inline int32_t start_selection = -1;
  // 0-based index of the first entry of the page asked for last; kept between visits.
  static inline int32_t page_start = 0;

  Scene_Ladder();
  ~Scene_Ladder() override;
  // The map scene opens it on the ladder request.
  static void RegisterScene();

  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
  void start() override;
  void create_window();
  void Update() override;
  void post_draw() override;
  void returnScene() override;

  // Replies (game thread).
  void ladderInfo_onCompleted(const std::string& reply);
  void on_classifica_received(const std::string& reply);
  void on_classifica_received_centered(const std::string& reply);

  void classifica_pagina_successiva();
  void classifica_pagina_precedente();
  void aggiorna_classifica(bool centred);

  // The two lines of the time-left window.
  std::string time_caption() const;
  std::string time_left_text() const;
  bool showing_profile() const;

  std::unique_ptr<Window_Ladder> window_ladder;
  std::unique_ptr<Window_LadderInfo> window_own_info;
  std::unique_ptr<Window_LadderInfo> window_selected_info;
  std::unique_ptr<Window_Base> window_profile;
  std::unique_ptr<Window_Base> window_time;
  int64_t end_time = -1;

 private:
  void show_list(bool shown);
  void leave();
  // A reply callback that runs `handler` on the game thread while this scene lives.
  std::function<void(const std::string&)> on_game_thread(void (Scene_Ladder::*handler)(const std::string&));
  ArenaScenes::AliveToken alive_ = ArenaScenes::MakeAliveToken();
};
