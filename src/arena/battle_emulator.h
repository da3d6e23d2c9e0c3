#pragma once
// Replays a stored arena battle without drawing and reports who won. Both sides are rebuilt from
// the two public records of the recording as emulated troops; the recording player's side (side 0)
// takes every command and target from the recorded events, the opponent's side acts by its enemy
// rules. The engine is the battle scene's own (Scene_BattleBase), the generators are reseeded with
// the recorded seed, so a replay that follows the recorded battle ends with its result; the log
// receives a per-turn trace of both sides that shows where a replay departs from the battle.
//
// The game's party and troop are put aside while an emulator lives and handed back when Emulate
// ends (or when the set-up fails). An emulator is used once.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/scene_battle_base.h"

class FileManager;
class Game_BattleRecording;
class Game_EmulationTroop;
class Game_Party;
class Game_Troop;
namespace Common {
class Log;
}
namespace RPG {
class EventCommand;
}

struct BattleEmulationReport {
  static constexpr int32_t kUndecided = -1, kWon = 1, kLost = 2;
  // The emulation's log (closed once Emulate returns); null without one.
  std::shared_ptr<Common::Log> log;
  std::vector<std::string> lines;
  int32_t result = kUndecided;
  // Why the replay stopped early; empty when it ran to a result.
  std::string failure;
};

// The few event commands an arena background's set-up event may hold, run on the emulated sides.
class Game_EmulatedInterpreter {
 public:
  // Runs the list on the two sides (side 0 first). Codes other than 0, 117, 214, 313 and 333 throw
  // std::runtime_error.
  void Run(const std::vector<RPG::EventCommand>& list, const std::array<Game_Unit*, 2>& units);
  // Add ([1] = 0) or remove state [2] of side 0's member [0] (0: all).
  bool command_313(const RPG::EventCommand& command);
  // Add or remove state [2] of side 2's member [0] (-1: all).
  bool command_333(const RPG::EventCommand& command);
  // Side 0's super enemies: all for 0, else the one at that position (none beyond the list).
  std::vector<Game_Battler*> iterate_actor_id(int32_t id) const;
  std::vector<Game_Battler*> iterate_enemy_index(int32_t index) const;

  std::array<Game_Unit*, 2> units{};
  int32_t indent = 0;
};

namespace battle_emulator {
// Puts the game's party and troop aside and builds both sides before the engine is made.
struct Sides {
  Sides(Game_BattleRecording& recording);
  ~Sides();
  void restore_globals();
  std::shared_ptr<Game_Party> saved_party;
  std::shared_ptr<Game_Troop> saved_troop;
  std::unique_ptr<Game_EmulationTroop> own;
  std::unique_ptr<Game_EmulationTroop> opponent;
  BattleListener quiet;
};
}  // namespace battle_emulator

class BattleEmulator : private battle_emulator::Sides, public Scene_BattleBase {
 public:
  // The name the arena background maps give the event that sets the battle up.
  static constexpr const char* kSetupEventName = "battle_setup";
  // Emulation logs: this prefix, the recording's opponent name made safe, this extension.
  static constexpr const char* kLogPrefix = "emulation_";
  static constexpr const char* kLogExtension = ".log";
  // Phases of the replayed input.
  static constexpr int32_t kEnemyTarget = 0, kAllyTarget = 1, kCommand = 3;

  // The log goes into `storage` (no log with none); throws when a side or the background's set-up
  // event cannot be built, with the game's party and troop handed back.
  BattleEmulator(FileManager* storage, std::shared_ptr<Game_BattleRecording> recording,
                 std::shared_ptr<Common::Log> log = nullptr);
  ~BattleEmulator() override;

  // Runs the battle to its end and reports the result.
  BattleEmulationReport Emulate();
  static std::string log_name_for(const std::string& opponent_name);

  void setup() override;
  void setup_map();
  bool judge_win_loss() override;
  void start_actor_command_selection() override { emulation_phase = kCommand; }
  void update_actor_command_selection() override;
  void start_target_enemy_selection() override { emulation_phase = kEnemyTarget; }
  void end_target_enemy_selection() override { emulation_phase = kCommand; }
  void update_target_enemy_selection() override { update_target_selection(false); }
  void start_target_actor_selection(bool, bool) override { emulation_phase = kAllyTarget; }
  void end_target_actor_selection() override { emulation_phase = kCommand; }
  void update_target_actor_selection() override { update_target_selection(true); }
  void SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                              const std::vector<Game_Battler*>& targets) override;
  // Blows are still to land: the engine waits for them as for the scene's clip.
  bool get_animation() override { return landing; }

  FileManager* file_manager;
  std::shared_ptr<Game_BattleRecording> recording;
  Game_EmulatedInterpreter interpreter;
  BattleEmulationReport report;
  int32_t emulation_phase = kCommand;
  // The attack command's skill, remade for each attack.
  std::unique_ptr<RPG::Skill> attack_skill;
  // A log given to the constructor, used instead of one of its own.
  std::shared_ptr<Common::Log> given_log;
  bool landing = false;

 private:
  void update_target_selection(bool ally);
  void fail(const std::string& why);
};
