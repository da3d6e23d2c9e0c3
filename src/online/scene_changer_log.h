#pragma once
// The news since the player last looked: after a new game or a load, while the game is online,
// this scene asks the game server for the change-log entries newer than the last one seen and shows
// them one at a time over the start-up screen; accept shows the next, back skips the rest. It shows
// at most once per process. Offline it is not shown at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/game_change_log.h"
#include "ui/scene_startup_base.h"

class Window_Command;

class Scene_ChangerLog : public Scene_StartupBase {
 public:
  static constexpr int32_t kWindowWidth = 416;
  static constexpr int32_t kMaxRows = 11;
  static constexpr int32_t kWindowX = 64;
  static constexpr int32_t kWindowY = 29;

  Scene_ChangerLog();
  ~Scene_ChangerLog() override;

  // Made after a new game or a load; none when it was shown already or the game is offline.
  static void RegisterScene();
  static bool wanted();

  void Update() override;
  void download_next_page();
  // The reply of the request; any thread. The work is done on the game thread.
  void onCompleted(const std::string& reply);
  void create_window(const std::vector<std::string>& lines);
  void parseNewLogs(int32_t index);
  void GoToNextScene();
  // Past the last entry the scene waits for a key or a tap, and says so.
  bool waiting_for_key() const { return waiting_for_player; }

  // The id of the newest entry seen, kept in the options file.
  static int32_t get_last_changelog_id();
  static void set_last_changelog_id(int32_t id);
  // The language number the request sends: the stored language choice minus 1, or 0.
  static int32_t language_number();

  // The entries of the last reply.
  static std::vector<Game_ChangeLog> change_log_list;
  // Once set, the change log is not shown again in this process.
  static bool changelog_done;
  static bool changelog_wait_key;
  // Back to the state at process start (tests).
  static void Reset();

  int32_t page = -1;
  bool downloading = false;
  bool received = false;
  bool empty = false;
  std::unique_ptr<Window_Command> window;

 private:
  void apply_reply(const std::string& reply);
  static void Deliver(Scene_ChangerLog* scene, const std::string& reply);
  // The scene replies are for; null once it is gone.
  static Scene_ChangerLog* current_;
};
