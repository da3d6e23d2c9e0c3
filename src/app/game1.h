#pragma once
// The game object the frame loop drives: brings up storage, the game log, settings and the device
// set-up; runs one or two frame steps per update and draws between them; locks the game while it
// is in the background and unlocks it 30 updates after it comes back; and owns the queue of
// actions that other threads hand to the game thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/game.h"

namespace platform {
class Texture2D;
}
namespace RPG {
struct GameServices;
}
namespace Common {
class Log;
}
class MySpriteBatch;

class Game1 : public platform::Game {
 public:
  // Updates a resumed game stays locked for.
  static constexpr int32_t kLockUpdates = 30;
  // Shown once when the game log cannot be written, followed by the reason.
  static constexpr const char* kLogFailedText = "The game log cannot be written: ";

  explicit Game1(const platform::GameOptions& options);
  ~Game1() override;

  static Game1* instance;
  // The thread that constructed the game object: the game thread.
  static std::thread::id game_thread_id;
  // Updates a locked game still waits before it unlocks.
  static int32_t lock_frames;
  // A language code chosen on the command line: the constructor stores it as the player's choice,
  // so a first start asks no question. Empty: the stored choice stands.
  static std::string start_language;

  // Runs the action at once on the game thread; from any other thread queues it for the end of the
  // next update.
  static void RunOnUIThread(std::function<void()> action);
  // True when the caller is NOT the game thread.
  static bool isUiThread();

  void Game1_Activated();
  // Locks the game until kLockUpdates updates have passed.
  void Game1_Deactivated();
  // Closing the game keeps the game played so far, as leaving it for the background does.
  void Game1_Exiting();

  // Frame steps per update: 1, or 2 on devices that draw 30 frames a second.
  int32_t updates_per_frame = 1;
  bool can_update = false;
  bool can_draw = false;
  bool first_update = true;

 protected:
  void Initialize() override;
  void LoadContent() override;
  void Update(const platform::GameTime& time) override;
  void Draw(const platform::GameTime& time) override;
  void OnActivated() override { Game1_Activated(); }
  void OnDeactivated() override { Game1_Deactivated(); }
  void OnExiting() override { Game1_Exiting(); }

 private:
  RPG::GameServices createGameServices();
  // The game log on the save storage, handed to everything that logs failures.
  static void OpenGameLog();
  static void CloseGameLog();
  static void SetLogs(Common::Log* log);
  // The game-server client on the current endpoint, and the blob-storage address.
  static void Init_Web_Services();
  void update_internal(const platform::GameTime& time);
  void Draw_Locked();
  void DrawGame();
  void lockgame_elapsed();
  // Runs the queued game-thread actions, those queued meanwhile included.
  static void DrainUiActions();

  std::unique_ptr<MySpriteBatch> sprite_batch_;
  std::shared_ptr<platform::Texture2D> lock_texture_;
};
