// A scripted play session on the sample town is recorded, then a new game process replays it with
// --replay, and the game state (switches, variables, self switches, the player, the map's events,
// the party) matches the recorded session every 60 updates.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../app/game1_fixture.h"
#include "app/gameplay_recorder.h"
#include "app/globals.h"
#include "app/program_options.h"
#include "data/account_preferences.h"
#include "map/game_event.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_variables.h"
#include "ui/scene_base.h"
#include "util/binary_writer.h"
#include "util/file_manager.h"
#include "util/memory_stream.h"

namespace {

using Recorder = Game_Gameplay_Recording;
constexpr int kSessionUpdates = 300;
constexpr int kCheckPeriod = 60;

struct Checkpoint {
  uint64_t hash;
  int32_t player_x, player_y;
};

void Mix(uint64_t& h, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}

void Mix(uint64_t& h, int32_t v) { Mix(h, reinterpret_cast<const uint8_t*>(&v), sizeof v); }

Checkpoint State() {
  Common::MemoryStream stream;
  {
    Common::BinaryWriter writer(stream);
    Globals::game_switches->binary_write(writer);
    Globals::game_variables->binary_write(writer);
    Globals::game_self_switches->binary_write(writer);
  }
  uint64_t h = 14695981039346656037ull;
  Mix(h, stream.data(), size_t(stream.Length()));
  const Game_Player& p = *Globals::game_player;
  for (int32_t v : {Globals::game_map->get_map_id(), p.x, p.y, p.real_x, p.real_y, p.direction}) Mix(h, v);
  for (const auto& [id, event] : Globals::game_map->events)
    if (event)
      for (int32_t v : {id, event->x, event->y, event->real_x, event->real_y, event->direction}) Mix(h, v);
  Mix(h, Globals::game_party->gold);
  for (const Game_Actor* a : Globals::game_party->get_actor_members())
    for (int32_t v : {a->get_id(), a->get_level(), a->get_hp()}) Mix(h, v);
  return {h, p.x, p.y};
}

bool OnMap() { return Globals::get_scene() && Globals::get_scene()->get_scene_type() == 0; }

class GameplayRecordingTest : public Game1Test {
 protected:

  // A window of the menu area's own size: nothing is scaled, and frames draw fast.
  void BootToMap() {
    Boot("Desktop", 544, 416);
    RPG::Preferences::get_instance()->language = 1;
    for (int i = 0; i < 2000 && !OnMap(); ++i) ASSERT_TRUE(runner->Step());
    ASSERT_TRUE(OnMap());
  }

  // Steps until `started` holds, then the session's updates, with a checkpoint every 60.
  std::vector<Checkpoint> RunSession(const std::function<bool()>& started,
                                     const std::function<void(int)>& before_update) {
    for (int i = 0; i < 2000 && !started(); ++i) EXPECT_TRUE(runner->Step());
    EXPECT_TRUE(started());
    std::vector<Checkpoint> checkpoints;
    for (int update = 1; update <= kSessionUpdates; ++update) {
      before_update(update);
      EXPECT_TRUE(runner->Step());
      if (update % kCheckPeriod == 0) checkpoints.push_back(State());
    }
    return checkpoints;
  }

  // The script: walk right, down, left, a tap on the map, up, the accept key, right again.
  void Script(int update) {
    using platform::Keys;
    static const std::map<int, std::pair<Keys, bool>> keys = {
        {10, {Keys::Right, true}}, {50, {Keys::Right, false}},  {60, {Keys::Down, true}},
        {90, {Keys::Down, false}}, {100, {Keys::Left, true}},   {130, {Keys::Left, false}},
        {150, {Keys::Up, true}},   {175, {Keys::Up, false}},    {180, {Keys::Enter, true}},
        {182, {Keys::Enter, false}}, {200, {Keys::Right, true}}, {240, {Keys::Right, false}},
    };
    if (const auto k = keys.find(update); k != keys.end()) runner->Key(k->second.first, k->second.second);
    if (update == 140) runner->Press(350, 280);
    if (update == 142) runner->Release(350, 280);
  }
};

}  // namespace

TEST_F(GameplayRecordingTest, AReplayedSessionReachesTheRecordedStateEverySixtyUpdates) {
  BootToMap();
  ASSERT_TRUE(runner->Step(60));  // the map has faded in
  // As the developer menu does it: inside a scene step.
  Globals::RunOnNextUpdate([] { Recorder::set_is_recording(true); });
  const std::vector<Checkpoint> recorded = RunSession(
      [] { return Globals::gameplay_recorder->get_is_recording(); }, [this](int update) { Script(update); });
  Globals::gameplay_recorder->stop();
  ASSERT_EQ(recorded.size(), size_t(kSessionUpdates / kCheckPeriod));
  bool walked = false;
  for (const Checkpoint& c : recorded) walked |= c.player_x != recorded[0].player_x || c.player_y != recorded[0].player_y;
  EXPECT_TRUE(walked) << "the script moves the player";

  // The recording, taken out of the game's folders.
  harness::TempDir elsewhere;
  const std::string record = elsewhere / "session.rec";
  std::filesystem::copy_file(RPG::FileTools::Saves->getWinPath(Recorder::make_path_rec(Recorder::kDefaultName)), record);
  std::filesystem::copy_file(RPG::FileTools::Saves->getWinPath(Recorder::make_path_sav(Recorder::kDefaultName)),
                             elsewhere / "session.sav");

  // A new process on a new device: nothing of the first session but the two files.
  harness::TempDir second_device;
  TearDown();
  platform::SetFoldersRoot(second_device.path());
  platform::TitleContainer::SetRoot(harness::ContentRoot());
  ProgramOptions options;
  std::string error;
  ASSERT_TRUE(options.Parse({"--headless", "--replay", record}, error)) << error;
  ASSERT_TRUE(Recorder::ReplayFromFile(options.replay));
  BootToMap();
  const std::vector<Checkpoint> replayed =
      RunSession([] { return Globals::gameplay_recorder && Globals::gameplay_recorder->get_is_replaying(); },
                 [](int) {});
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(replayed[i].hash, recorded[i].hash) << "update " << (i + 1) * kCheckPeriod;
    EXPECT_EQ(replayed[i].player_x, recorded[i].player_x) << "update " << (i + 1) * kCheckPeriod;
    EXPECT_EQ(replayed[i].player_y, recorded[i].player_y) << "update " << (i + 1) * kCheckPeriod;
  }
}

TEST_F(GameplayRecordingTest, AMissingRecordingIsRefusedBeforeTheGameStarts) {
  harness::TempDir empty;
  EXPECT_FALSE(Recorder::ReplayFromFile(empty / "none.rec"));
}
