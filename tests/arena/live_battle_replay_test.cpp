// A ranked battle against a stored party, played in the battle scene with the player's keys, is
// recorded and written; read back from its file and emulated headless, it ends with the same
// result and writes, turn by turn, the same trace of both sides as the battle did.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "battle_ui/battle_stage_fixture.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_target_enemy.h"
#include "arena_test_support.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "ui/scene_base.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/log.h"
#include "util/memory_stream.h"

namespace live_replay {

using battle_stage_test::BattleStageTest;
using Recording = Game_BattleRecording;

// Stands in for the scenes a battle ends in.
class AfterBattle : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
};

// What the player does when the battle asks for a command.
enum class Turn {
  Attack,            // the attack row, then the first target
  CancelThenAttack,  // the attack, backs out of the target list, then the attack again
  UnusableThenAttack,  // the skill row below the attack (no mp to use it yet), then the attack
  Auto,              // holds the accept key: the party chooses by its auto-battle rules
};

class LiveBattleReplayTest : public BattleStageTest {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
    UseInput();
    SceneRegistry::set_factory(SceneRequest::Map, [] { return std::make_unique<AfterBattle>(); });
    SceneRegistry::set_factory(SceneRequest::OnlineVictory, [] { return std::make_unique<AfterBattle>(); });
  }
  void TearDown() override {
    Recording::live_trace_log = nullptr;
    Scene_Battle::send_ranked_result = nullptr;
    OpponentRecords::downloaded().clear();
    Game_Troop::online_ranked = false;
    Game_Troop::online_opponent_name.clear();
    DropScenes();
    SceneRegistry::clear();
    BattleStageTest::TearDown();
  }

  // The player's own party as another player stored it: its public record passed through the
  // stored form, in another order.
  static std::shared_ptr<PublicData> StoredParty() {
    std::shared_ptr<PublicData> record = OpponentRecords::own_party_record();
    std::rotate(record->party_order.begin(), record->party_order.begin() + 1, record->party_order.end());
    return arena_test::Stored(*record);
  }

  // A ranked battle against `opponent`, the party stored as it stands, entered as the map enters
  // it once the heroes have reached `level`.
  static Scene_Battle& OpenRanked(const std::string& opponent, int32_t level) {
    OpponentRecords::downloaded()[opponent] = StoredParty();
    for (Game_Actor* hero : Globals::game_party->get_actor_members()) hero->change_level(level, false);
    Game_Troop::online_ranked = true;
    Game_Troop::online_opponent_name = opponent;
    Globals::game_troop->opponent_key = opponent;
    Globals::game_variables->set_Item(2, battle_stage_test::kBattlefield);
    Globals::game_troop->setup(Game_Troop::kOnlineTroop);
    Scene_Map::prepare_battle_sides();
    auto scene = std::make_unique<Scene_Battle>();
    Scene_Battle& battle = *scene;
    Globals::scene_stack_push(std::move(scene));
    battle.start();
    return battle;
  }

  // Plays the battle to its end: each time the scene asks for a command, the next turn of
  // `turns` (the last one repeats). Returns the result the scene handed to the result sender.
  std::optional<int32_t> Play(Scene_Battle& battle, const std::vector<Turn>& turns) {
    std::optional<int32_t> ending;
    Scene_Battle::send_ranked_result = [&](int32_t result, std::shared_ptr<Recording> recording) {
      ending = result;
      written = recording->AddBattleEnd(result, &storage);
      battle.report_online_result(result, true);
    };
    size_t turn = 0;
    for (int frame = 0; frame < 60000 && !ending; ++frame) {
      if (Reads(battle) && battle.command_window->active) {
        Choose(battle, turns[std::min(turn++, turns.size() - 1)]);
        continue;
      }
      InputFrame();
      battle.Update();
    }
    return ending;
  }

  // The scene reads the player's keys this update: a command or a target is asked for and
  // nothing plays, waits or is pending.
  static bool Reads(Scene_Battle& battle) {
    const bool commands =
        battle.command_window->active && battle.active_battler && battle.active_battler->get_isActor();
    const bool asks = commands || battle.target_enemy_window->visible || battle.status_window->target_mode;
    return asks && !battle.get_transitioning() && battle.deferred_actions.empty() && battle.wait_count == 0 &&
           !battle.get_spriteset().get_animation();
  }
  // A key tapped once the scene reads keys.
  void Press(Scene_Battle& battle, platform::Keys key) {
    for (int frame = 0; frame < 600 && !Reads(battle); ++frame) {
      InputFrame();
      battle.Update();
    }
    Tap(battle, key);
  }
  // Moves the command cursor to `row` as the player does, with the up and down keys.
  void MoveTo(Scene_Battle& battle, int32_t row) {
    for (int i = 0; i < 8 && battle.command_window->get_index() != row; ++i)
      Press(battle, battle.command_window->get_index() > row ? platform::Keys::W : platform::Keys::S);
    ASSERT_EQ(battle.command_window->get_index(), row);
  }

  void Choose(Scene_Battle& battle, Turn turn) {
    using platform::Keys;
    switch (turn) {
      case Turn::Attack:
        MoveTo(battle, 0);
        Press(battle, Keys::Enter);
        Press(battle, Keys::Enter);
        break;
      case Turn::CancelThenAttack:
        MoveTo(battle, 0);
        Press(battle, Keys::Enter);
        Press(battle, Keys::Escape);
        Press(battle, Keys::Enter);
        Press(battle, Keys::Enter);
        break;
      case Turn::UnusableThenAttack:
        MoveTo(battle, 1);
        Press(battle, Keys::Enter);
        MoveTo(battle, 0);
        Press(battle, Keys::Enter);
        Press(battle, Keys::Enter);
        break;
      case Turn::Auto:
        Key(Keys::Enter, true);
        for (int frame = 0; frame < 40; ++frame) {
          InputFrame();
          battle.Update();
        }
        break;
    }
  }

  FileManager_StorageFolder storage{::testing::TempDir(), false};
  std::optional<std::string> written;
};

// The player's keys: an attack, a target list backed out of, a skill there is no mp for yet,
// then the auto-battle rules. Against its stored self the party loses; grown a few levels, it wins.
struct Fight {
  int32_t seed;
  int32_t level;
  bool won;
};
class LiveBattleReplaySeeds : public LiveBattleReplayTest, public ::testing::WithParamInterface<Fight> {};

TEST_P(LiveBattleReplaySeeds, ARankedBattleReadBackFromItsFileEmulatesToTheSameResultAndTrace) {
  const std::vector<Turn> turns = {Turn::Attack, Turn::CancelThenAttack, Turn::UnusableThenAttack, Turn::Auto};
  Globals::random = std::make_unique<Random>(GetParam().seed);
  arena_test::LinesLog live(storage, "trace.log");
  Recording::live_trace_log = &live;
  Scene_Battle& battle = OpenRanked("rival", GetParam().level);
  // The sample's three heroes against their stored selves: the record's fourth place is empty.
  ASSERT_EQ(Globals::game_troop->members().size(), size_t{3});
  const std::optional<int32_t> ending = Play(battle, turns);
  ASSERT_TRUE(ending) << "the battle never ended";
  ASSERT_TRUE(written);
  EXPECT_EQ(*ending == Scene_Battle::kVictory, GetParam().won) << "the result " << *ending;
  const std::vector<Recording::Entry> recorded = battle.recording->entries;
  for (int32_t type : {Recording::ActorCommand, Recording::TargetCancel, Recording::AutoAction})
    EXPECT_TRUE(std::any_of(recorded.begin(), recorded.end(), [&](const auto& e) { return e.type == type; }))
        << "no input of type " << type;

  auto read = std::make_shared<Recording>();
  storage.readFromFile(*written, *read);
  EXPECT_EQ(read->entries, recorded);
  arena_test::LinesLog replay(storage, "trace.log");
  BattleEmulator emulator(nullptr, read, std::shared_ptr<Common::Log>(&replay, [](Common::Log*) {}));
  const BattleEmulationReport report = emulator.Emulate();
  EXPECT_TRUE(report.failure.empty()) << report.failure;
  // A won battle is won; a lost one, or both sides falling together, is a loss.
  EXPECT_EQ(report.result,
            *ending == Scene_Battle::kVictory ? BattleEmulationReport::kWon : BattleEmulationReport::kLost);
  EXPECT_EQ(read->replay_cursor + 1, recorded.size()) << "every input but the end is replayed";

  // The battle's log ends with the recording itself.
  ASSERT_GE(live.lines.size(), size_t{2});
  const std::vector<std::string> traced(live.lines.begin(), live.lines.end() - 2);
  ASSERT_GT(traced.size(), size_t{4});
  for (size_t i = 0; i < std::min(traced.size(), replay.lines.size()); ++i)
    ASSERT_EQ(traced[i], replay.lines[i]) << "the replay departs at line " << i;
  EXPECT_EQ(traced.size(), replay.lines.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, LiveBattleReplaySeeds,
                         ::testing::Values(Fight{1, 1, false}, Fight{2, 1, false}, Fight{1, 6, true},
                                           Fight{2, 6, true}));

}  // namespace live_replay
