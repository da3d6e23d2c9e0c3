#include "samplegame/first_session.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/game1.h"
#include "app/gameplay_recorder.h"
#include "app/globals.h"
#include "app/graphics_management.h"
#include "ui/scene_language.h"
#include "data/file_tools.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "platform/event_injection.h"
#include "platform/folders.h"
#include "ui/scene_map.h"
#include "util/file_manager.h"

namespace samplegame {

namespace {

using platform::Keys;

constexpr int32_t kTown = 1;
constexpr int32_t kInn = 2;
// Where the elder is talked to, and the inn door's column and the row in front of it.
constexpr int32_t kElderTalkX = 9;
constexpr int32_t kInnDoorX = 14;
constexpr int32_t kInnFrontY = 7;

class Session {
 public:
  explicit Session(Game1& game) : game_(game) {}

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i)
      if (!game_.Tick()) throw std::runtime_error("the game ended during the first session");
  }

  void StepUntil(const std::function<bool()>& done, int limit, const char* what) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    if (!done()) throw std::runtime_error(std::string("first session: ") + what + " did not happen");
  }

  // The scene sees the input of the step before: the key is held for two steps, then two pass.
  void Press(Keys key) {
    platform::PushKey(key, true);
    Step(2);
    platform::PushKey(key, false);
    Step(2);
  }

  static Game_Player& Player() { return *Globals::game_player; }
  static bool OnMap() { return dynamic_cast<Scene_Map*>(Globals::get_scene()) != nullptr; }
  static bool MessageUp() { return Globals::game_message && Globals::game_message->visible; }
  static int32_t MapId() { return Globals::game_map ? Globals::game_map->get_map_id() : 0; }

  // Holds the key until the player has walked `tiles` tiles and stands still again.
  void Walk(Keys key, int tiles) {
    if (tiles <= 0) return;
    const int32_t x0 = Player().x, y0 = Player().y;
    platform::PushKey(key, true);
    StepUntil([&] { return std::abs(Player().x - x0) + std::abs(Player().y - y0) >= tiles; }, 40 * tiles,
              "a walk");
    platform::PushKey(key, false);
    StepUntil([] { return !Player().get_moving(); }, 40, "stopping");
  }

  // Until no fade, wait or slide runs: the screen shows the scene as it stands.
  void Settle() {
    StepUntil(
        [] {
          const Scene_Base* scene = Globals::get_scene();
          return scene && Globals::graphics->can_pause() && !scene->transition_in && !scene->transition_out;
        },
        300, "the screen settling");
    Step(30);
  }

  // Accept, one press per box, until no message is up.
  void CloseMessages() {
    for (int i = 0; i < 10; ++i) {
      Step(20);
      if (!MessageUp()) return;
      Press(Keys::Enter);
      StepUntil([] { return !MessageUp(); }, 60, "a message closing");
    }
    throw std::runtime_error("first session: the messages do not close");
  }

 private:
  Game1& game_;
};

platform::GameOptions Headless() {
  platform::GameOptions options;
  options.title = "first session";
  options.headless = true;
  // The menu area's own size: keys only, so the window size does not matter to the replay.
  options.back_buffer_width = 544;
  options.back_buffer_height = 416;
  return options;
}

}  // namespace

std::string RecordFirstSession(const std::string& content_root, const std::string& save_root,
                               const std::string& out_folder) {
  namespace fs = std::filesystem;
  platform::SetFoldersRoot(save_root);
  platform::TitleContainer::SetRoot(content_root);
  fs::path record, snapshot;
  {
    Game1 game(Headless());
    Session s(game);
    // A first start: the intro, then the language question, answered with the first language.
    s.StepUntil([] { return dynamic_cast<Scene_Language*>(Globals::get_scene()) != nullptr; }, 1200,
                "the language question");
    s.Step(30);
    s.Press(Keys::Enter);
    s.StepUntil(Session::OnMap, 3000, "a new game on the town map");
    s.Settle();

    // As the developer menu starts it: the recorder saves the game as its snapshot and loads it.
    Globals::RunOnNextUpdate([] { Game_Gameplay_Recording::set_is_recording(true); });
    s.StepUntil([] { return Globals::gameplay_recorder && Globals::gameplay_recorder->get_is_recording(); }, 60,
                "the recording");
    s.StepUntil(Session::OnMap, 600, "the snapshot loading");
    s.Settle();

    // West along the row to the elder; his greeting and question, the first answer, his thanks.
    s.Walk(Keys::Left, Session::Player().x - kElderTalkX);
    s.Press(Keys::Left);
    s.Press(Keys::Enter);
    s.StepUntil(Session::MessageUp, 60, "the elder's message");
    s.Step(90);
    s.Press(Keys::Enter);
    s.Step(30);
    s.Press(Keys::Enter);
    s.Step(30);
    s.CloseMessages();

    // Into the inn by its door, a look around, and out again.
    s.Walk(Keys::Right, kInnDoorX - 1 - Session::Player().x);
    s.Walk(Keys::Up, Session::Player().y - kInnFrontY);
    s.Walk(Keys::Right, 1);
    s.Walk(Keys::Up, 1);
    s.StepUntil([] { return Session::MapId() == kInn; }, 120, "entering the inn");
    s.Settle();
    s.CloseMessages();
    s.Step(60);
    s.Walk(Keys::Down, 1);
    s.StepUntil([] { return Session::MapId() == kTown; }, 120, "leaving the inn");
    s.Settle();
    // A last step in the town: the recording ends with its last change of input.
    s.Walk(Keys::Left, 1);
    s.Step(30);
    Globals::gameplay_recorder->stop();

    using Recorder = Game_Gameplay_Recording;
    record = RPG::FileTools::Saves->getWinPath(Recorder::make_path_rec(Recorder::kDefaultName));
    snapshot = RPG::FileTools::Saves->getWinPath(Recorder::make_path_sav(Recorder::kDefaultName));
    fs::create_directories(out_folder);
    const fs::path out = fs::path(out_folder) / kFirstSessionName;
    fs::copy_file(record, fs::path(out).replace_extension(Recorder::kRecordExtension),
                  fs::copy_options::overwrite_existing);
    fs::copy_file(snapshot, fs::path(out).replace_extension(Recorder::kSnapshotExtension),
                  fs::copy_options::overwrite_existing);
    record = fs::path(out).replace_extension(Recorder::kRecordExtension);
  }
  return record.string();
}

}  // namespace samplegame
