// The arena's promise: a ranked battle fought in the battle scene with the player's keys, recorded
// and written to its file, plays the same when another process reads that file and emulates it:
// the same result and, turn by turn, the same trace of both sides. The battles vary what the two
// sides bring (levels, gold, party orders, perks on both sides, ranks, auto-battle rules with and
// without target conditions) and what the player does (attacks on either target, cancels, skills,
// auto-battle). Each is fought once, in one of four batches; a child process per batch emulates
// that batch's files.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "battle/game_perks.h"
#include "battle_ui/battle_stage_fixture.h"
#include "battle_ui/scene_battle.h"
#include "battle_ui/window_actor_command.h"
#include "battle_ui/window_battle_status.h"
#include "battle_ui/window_target_enemy.h"
#include "online/social_utilities.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "state/game_variables.h"
#include "ui/scene_base.h"
#include "ui/scene_map.h"
#include "ui/scene_registry.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/file_manager_storage_folder.h"
#include "util/log.h"
#include "util/memory_stream.h"

namespace arena_determinism {

using battle_stage_test::BattleStageTest;
using Recording = Game_BattleRecording;

// The folder the child process emulates, named by the parent.
constexpr const char* kFolderVariable = "RPG_ARENA_RECORDINGS";
constexpr int32_t kBatches = 4;
constexpr int32_t kBattlesPerBatch = 26;

// Perks of the sample game the battles equip.
constexpr int32_t kSupplyPack = 1, kLingeringVenom = 5, kOpeningWard = 6, kMarshCall = 11, kQuickStart = 14,
                  kLastWords = 17, kMomentum = 18, kHeavyBlows = 24, kWildCard = 28, kDrill = 29, kVeteran = 31,
                  kMimic = 33, kTreasureHunt = 35, kAmbush = 37, kDesperation = 46, kShamansCall = 50;

class LinesLog : public Common::Log {
 public:
  LinesLog(FileManager& storage, const std::string& name) : Common::Log(storage, name, false, false, false) {}
  void log(const std::string& text, Category) override { lines.push_back(text); }
  void transferDataToFile() override {}
  std::vector<std::string> lines;
};

class AfterBattle : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 2; }
  int32_t get_scene_type() override { return 0; }
};

// What the player does when the battle asks for a command.
enum class Turn {
  Attack,            // the attack row, then the first target
  AttackNext,        // the attack row, the next target, then that one
  CancelThenAttack,  // the attack, backs out of the target list, then the attack again
  Skill,             // the row below the attack: its target when it opens one, else the attack
  Auto,              // holds the accept key: the party chooses by its auto-battle rules
};

// One battle: what both sides bring and what the player does.
struct Plan {
  int32_t seed = 1;
  int32_t own_level = 1;
  int32_t foe_level = 1;
  int32_t own_gold = 0;
  int32_t own_rank = 0;
  int32_t foe_rank = 0;
  std::vector<int32_t> own_perks;
  std::vector<int32_t> foe_perks;
  bool own_order_turned = false;
  bool target_conditions = false;
  std::vector<Turn> turns;
};

// What a battle left: its file, its result and its trace.
struct Fought {
  Plan plan;
  std::string file;
  int32_t result = -1;
  std::vector<Recording::Entry> entries;
  std::vector<std::string> trace;
};

// What an emulation in the child left: the result, why it stopped early, the trace.
struct Emulated {
  int32_t result = BattleEmulationReport::kUndecided;
  std::string failure;
  std::vector<std::string> trace;
};

Plan PlanOf(int32_t n) {
  static const std::vector<std::vector<int32_t>> kPerkSets = {
      {},
      {kWildCard},
      {kVeteran},
      {kDesperation},
      {kLastWords},
      {kMomentum},
      {kMarshCall, kSupplyPack},
      {kOpeningWard, kLingeringVenom},
      {kWildCard, kVeteran},
      {kShamansCall, kMomentum},
      {kHeavyBlows, kDrill},
      {kQuickStart, kDesperation, kSupplyPack},
      {kMimic, kTreasureHunt},
      {kAmbush},
  };
  static const std::vector<std::vector<Turn>> kTurnPlans = {
      {Turn::Attack, Turn::CancelThenAttack, Turn::Skill, Turn::Auto},
      {Turn::Auto},
      {Turn::AttackNext, Turn::Skill, Turn::Attack},
      {Turn::CancelThenAttack, Turn::AttackNext, Turn::Auto},
      {Turn::Skill, Turn::Skill, Turn::AttackNext},
      {Turn::Attack},
  };
  Plan plan;
  plan.seed = 1 + n * 7919;
  plan.own_level = 1 + (n * 5) % 9;
  plan.foe_level = 1 + (n * 3 + 2) % 8;
  plan.own_gold = (n % 4) * 250;
  plan.own_rank = (n % 3 == 0) ? 0 : 5 + (n * 11) % 30;
  plan.foe_rank = (n % 5 == 0) ? 0 : 3 + (n * 13) % 35;
  plan.own_perks = kPerkSets[size_t(n) % kPerkSets.size()];
  plan.foe_perks = kPerkSets[size_t(n * 5 + 3) % kPerkSets.size()];
  plan.own_order_turned = n % 2 == 1;
  plan.target_conditions = n % 3 == 1;
  plan.turns = kTurnPlans[size_t(n) % kTurnPlans.size()];
  return plan;
}

std::string Describe(const Plan& p) {
  std::string perks;
  for (int32_t id : p.own_perks) perks += " " + std::to_string(id);
  perks += " |";
  for (int32_t id : p.foe_perks) perks += " " + std::to_string(id);
  return "seed " + std::to_string(p.seed) + " levels " + std::to_string(p.own_level) + "/" +
         std::to_string(p.foe_level) + " ranks " + std::to_string(p.own_rank) + "/" + std::to_string(p.foe_rank) +
         " gold " + std::to_string(p.own_gold) + " perks" + perks + (p.target_conditions ? " conditions" : "");
}

std::filesystem::path Folder(int32_t batch) {
  return std::filesystem::path(::testing::TempDir()) /
         ("arena_determinism_" + std::to_string(::getpid()) + "_" + std::to_string(batch));
}

class ArenaDeterminismTest : public BattleStageTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  void SetUp() override {
    BattleStageTest::SetUp();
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

  // The battles of a batch, each fought once, their files in the batch's folder.
  std::vector<Fought> Battles(int32_t batch) {
    std::vector<Fought> fought;
    std::filesystem::create_directories(Folder(batch));
    for (int32_t n = batch * kBattlesPerBatch; n < (batch + 1) * kBattlesPerBatch; ++n)
      fought.push_back(FightOne(n, Folder(batch)));
    return fought;
  }

  // The opponent: the party as it stood before this battle's changes, another player's stored
  // copy with its own levels, perks, rank and rules.
  static std::shared_ptr<PublicData> Opponent(const Plan& plan) {
    std::shared_ptr<PublicData> record = OpponentRecords::own_party_record();
    std::rotate(record->party_order.begin(), record->party_order.begin() + 1, record->party_order.end());
    for (PublicData::PublicActorData& actor : record->actors) {
      if (!actor.names_hero()) continue;
      actor.level = plan.foe_level;
      std::fill(actor.stat_bonus.begin(), actor.stat_bonus.end(), 0);
      if (!actor.stat_bonus.empty()) actor.stat_bonus[size_t(plan.foe_level) % actor.stat_bonus.size()] =
          2 * (plan.foe_level - 1);
      // The plain attack first: a rule with a target condition aims at a foe it fits.
      RPG::Enemy_Action attack;
      attack.kind = 0;
      attack.basic = 0;
      attack.int_e = 5;
      if (plan.target_conditions) {
        attack.target_condition = 2;  // hp between the two percentages
        attack.int_c = 0;
        attack.int_d = 70;
      }
      actor.auto_actions.insert(actor.auto_actions.begin(), attack);
    }
    std::fill(record->equipped_perks.begin(), record->equipped_perks.end(), 0);
    for (size_t s = 0; s < plan.foe_perks.size(); ++s) record->equipped_perks[s] = plan.foe_perks[s];
    Common::MemoryStream stream;
    Common::BinaryWriter writer(stream);
    record->binary_write(writer);
    Common::MemoryStream bytes(stream.ToArray());
    Common::BinaryReader reader(bytes);
    auto stored = std::make_shared<PublicData>();
    stored->binary_read(reader);
    EXPECT_FALSE(stored->read_error);
    stored->rank = plan.foe_rank;
    return stored;
  }

  Fought FightOne(int32_t n, const std::filesystem::path& folder) {
    Fought fought;
    fought.plan = PlanOf(n);
    const Plan& plan = fought.plan;
    NewGame(true);
    UseInput();
    Globals::game_map->setup(battle_stage_test::kField);
    Globals::game_player->moveto(5, 5);
    const std::string opponent = "rival " + std::to_string(n);
    OpponentRecords::downloaded()[opponent] = Opponent(plan);
    for (Game_Actor* hero : Globals::game_party->get_actor_members()) hero->change_level(plan.own_level, false);
    if (plan.own_order_turned && Globals::game_party->actors.size() > 1)
      std::rotate(Globals::game_party->actors.begin(), Globals::game_party->actors.begin() + 1,
                  Globals::game_party->actors.end());
    Globals::game_party->gain_gold(plan.own_gold);
    Game_Perks& perks = Globals::game_party->get_perks();
    for (int32_t s = 0; s < Game_Perks::slot_count; ++s) perks.disequipPerk(s);
    for (size_t s = 0; s < plan.own_perks.size(); ++s) perks.equipPerk(plan.own_perks[s], int32_t(s));
    SocialUtilities::set_Rank(plan.own_rank);

    Globals::random = std::make_unique<Random>(plan.seed);
    FileManager_StorageFolder storage(folder.string(), false);
    LinesLog live(storage, "trace.log");
    Recording::live_trace_log = &live;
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

    std::optional<std::string> written;
    bool ended = false;
    Scene_Battle::send_ranked_result = [&](int32_t result, std::shared_ptr<Recording> recording) {
      ended = true;
      fought.result = result;
      written = recording->AddBattleEnd(result, &storage);
      battle.report_online_result(result, true);
    };
    size_t turn = 0;
    for (int frame = 0; frame < 60000 && !ended; ++frame) {
      if (Reads(battle) && battle.command_window->active) {
        Choose(battle, plan.turns[std::min(turn++, plan.turns.size() - 1)]);
        continue;
      }
      InputFrame();
      battle.Update();
    }
    fought.entries = battle.recording->entries;
    if (written) fought.file = *written;
    // The battle's log ends with the recording itself.
    if (live.lines.size() >= 2) fought.trace.assign(live.lines.begin(), live.lines.end() - 2);
    Recording::live_trace_log = nullptr;
    Scene_Battle::send_ranked_result = nullptr;
    Key(platform::Keys::Enter, false);
    DropScenes();
    Game_Troop::online_ranked = false;
    Game_Troop::online_opponent_name.clear();
    OpponentRecords::downloaded().clear();
    return fought;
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
  static bool Targets(Scene_Battle& battle) {
    return battle.target_enemy_window->visible || battle.status_window->target_mode;
  }
  void Press(Scene_Battle& battle, platform::Keys key) {
    for (int frame = 0; frame < 600 && !Reads(battle); ++frame) {
      InputFrame();
      battle.Update();
    }
    Tap(battle, key);
  }
  void MoveTo(Scene_Battle& battle, int32_t row) {
    for (int i = 0; i < 8 && battle.command_window->get_index() != row; ++i)
      Press(battle, battle.command_window->get_index() > row ? platform::Keys::W : platform::Keys::S);
  }
  void Attack(Scene_Battle& battle) {
    MoveTo(battle, 0);
    Press(battle, platform::Keys::Enter);
    Press(battle, platform::Keys::Enter);
  }

  void Choose(Scene_Battle& battle, Turn turn) {
    using platform::Keys;
    switch (turn) {
      case Turn::Attack:
        Attack(battle);
        break;
      case Turn::AttackNext:
        MoveTo(battle, 0);
        Press(battle, Keys::Enter);
        Press(battle, Keys::S);
        Press(battle, Keys::Enter);
        break;
      case Turn::CancelThenAttack:
        MoveTo(battle, 0);
        Press(battle, Keys::Enter);
        Press(battle, Keys::Escape);
        Attack(battle);
        break;
      case Turn::Skill:
        MoveTo(battle, 1);
        Press(battle, Keys::Enter);
        if (Targets(battle))
          Press(battle, Keys::Enter);
        else
          Attack(battle);
        break;
      case Turn::Auto:
        Key(Keys::Enter, true);
        for (int frame = 0; frame < 40; ++frame) {
          InputFrame();
          battle.Update();
        }
        Key(Keys::Enter, false);
        break;
    }
  }

  // Runs the child that emulates every recording of the folder; false when it did not finish.
  static bool EmulateInChild(const std::filesystem::path& folder) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ") + kFolderVariable +
                                "='" + folder.string() + "' '" + program +
                                "' --gtest_also_run_disabled_tests"
                                " --gtest_filter=ArenaDeterminismChild.DISABLED_EmulatesEveryRecordingOfTheFolder"
                                " > '" +
                                (folder / "child.txt").string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
  }

  static std::optional<Emulated> ReadEmulated(const std::filesystem::path& folder, const std::string& file) {
    std::ifstream in(folder / (file + ".emulated"));
    if (!in) return std::nullopt;
    Emulated emulated;
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    emulated.result = std::atoi(line.c_str());
    std::getline(in, emulated.failure);
    // The trace: each entry is one line count, then its lines.
    while (std::getline(in, line)) {
      const int count = std::atoi(line.c_str());
      std::string entry;
      for (int i = 0; i < count && std::getline(in, line); ++i) entry += (i ? "\n" : "") + line;
      emulated.trace.push_back(entry);
    }
    return emulated;
  }
};

// Each battle's file, emulated in another process, ends as the battle ended and writes the same
// trace, line for line. Each batch holds every kind of input: commands, targets closed by the
// player and by auto-battle, cancelled targets, attacks and skills.
TEST_P(ArenaDeterminismTest, EveryRecordedBattleEmulatesInAnotherProcessToItsResultAndTrace) {
  const int32_t batch = GetParam();
  const std::filesystem::path folder = Folder(batch);
  const std::vector<Fought> battles = Battles(batch);
  ASSERT_TRUE(EmulateInChild(folder)) << "the emulating process failed; see " << (folder / "child.txt").string();
  int32_t won = 0;
  std::set<int32_t> types;
  std::set<int32_t> commands;
  for (const Fought& fought : battles) {
    SCOPED_TRACE(fought.file + ": " + Describe(fought.plan));
    for (const Recording::Entry& entry : fought.entries) {
      types.insert(entry.type);
      if (entry.type == Recording::ActorCommand) commands.insert(entry.value);
    }
    ASSERT_FALSE(fought.file.empty()) << "the battle never ended";
    ASSERT_GT(fought.trace.size(), size_t{4});
    const std::optional<Emulated> emulated = ReadEmulated(folder, fought.file);
    ASSERT_TRUE(emulated) << "no emulation";
    EXPECT_TRUE(emulated->failure.empty()) << emulated->failure;
    EXPECT_EQ(emulated->result,
              fought.result == Scene_Battle::kVictory ? BattleEmulationReport::kWon : BattleEmulationReport::kLost);
    won += fought.result == Scene_Battle::kVictory ? 1 : 0;
    size_t same = 0;
    while (same < fought.trace.size() && same < emulated->trace.size() &&
           fought.trace[same] == emulated->trace[same])
      ++same;
    if (same < std::max(fought.trace.size(), emulated->trace.size())) {
      // The battle's own trace beside its emulation's, to compare them whole.
      std::ofstream live(folder / (fought.file + ".live"));
      for (const std::string& entry : fought.trace) live << entry << "\n";
      std::ofstream replayed(folder / (fought.file + ".replayed"));
      for (const std::string& entry : emulated->trace) replayed << entry << "\n";
      ADD_FAILURE() << "the emulation departs at trace entry " << same << " of " << fought.trace.size() << "\nlive:\n"
                    << (same < fought.trace.size() ? fought.trace[same] : "(none)") << "\nemulated:\n"
                    << (same < emulated->trace.size() ? emulated->trace[same] : "(none)");
    }
  }
  // Both endings occur.
  EXPECT_GT(won, 0);
  EXPECT_LT(won, kBattlesPerBatch);
  for (int32_t type : {Recording::AutoAction, Recording::ActorCommand, Recording::TargetSelection,
                       Recording::BattleEnd, Recording::TargetCancel})
    EXPECT_TRUE(types.count(type)) << "no input of type " << type;
  EXPECT_TRUE(commands.count(-1)) << "no attack";
  EXPECT_GT(commands.size(), size_t{1}) << "no skill";
  // The files stay for a look only when something departed.
  if (!HasFailure()) std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Batches, ArenaDeterminismTest, ::testing::Range(0, kBatches));

// The child's part: every recording of the folder read from its file and emulated, the result, the
// failure and the trace written beside it.
class ArenaDeterminismChild : public BattleStageTest {};

TEST_F(ArenaDeterminismChild, DISABLED_EmulatesEveryRecordingOfTheFolder) {
  const char* folder = std::getenv(kFolderVariable);
  ASSERT_NE(folder, nullptr);
  FileManager_StorageFolder storage(folder, false);
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::directory_iterator(folder))
    if (item.path().extension() == Recording::kFileExtension) files.push_back(item.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    NewGame(true);
    auto read = std::make_shared<Recording>();
    storage.readFromFile(file, *read);
    LinesLog replay(storage, "emulation.log");
    Emulated emulated;
    try {
      BattleEmulator emulator(nullptr, read, std::shared_ptr<Common::Log>(&replay, [](Common::Log*) {}));
      const BattleEmulationReport report = emulator.Emulate();
      emulated.result = report.result;
      emulated.failure = report.failure;
    } catch (const std::exception& error) {
      emulated.failure = std::string("the emulator could not be built: ") + error.what();
    }
    std::replace(emulated.failure.begin(), emulated.failure.end(), '\n', ' ');
    std::ofstream out(std::filesystem::path(folder) / (file + ".emulated"));
    out << emulated.result << "\n" << emulated.failure << "\n";
    for (const std::string& entry : replay.lines) {
      const size_t lines = size_t(std::count(entry.begin(), entry.end(), '\n')) + 1;
      out << lines << "\n" << entry << "\n";
    }
  }
}

}  // namespace arena_determinism
