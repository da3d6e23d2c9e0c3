#pragma once
// A recorded battle: the seed both shared generators start from, both sides' public records and
// the player's decisions, one event per input. Battles are deterministic given the generators, so
// a recording holds no outcomes: replaying its decisions from its seed plays the same battle.
// Starting a recording reseeds the generators; ending one reseeds the rules' generator from the
// system's entropy, so what follows a battle is not predictable from it.
//
// A replay reads the decisions back with NextEvent. With a log attached, each closed turn (a
// target selection) writes a trace of both sides' state, to compare a replay with its battle.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/public_data.h"
#include "util/ibinarizable.h"

class FileManager;
class Game_Unit;
namespace Common {
class Log;
}
namespace RPG {
class Skill;
}

class Game_BattleRecording : public IBinarizable {
 public:
  static constexpr int32_t kRecordVersion = 2760;
  // Recording files: this prefix, the opponent's name made safe, this extension.
  static constexpr const char* kFilePrefix = "battle_";
  static constexpr const char* kFileExtension = ".rec";
  // The longest part of a file name taken from the opponent's name.
  static constexpr size_t kMaxNameInFile = 48;
  // Bytes of the name's digest that end a name made safe or shortened (two hex digits each,
  // within kMaxNameInFile).
  static constexpr size_t kNameDigestBytes = 4;
  // The most events a recording file may bring.
  static constexpr int32_t kMaxEvents = 200000;
  static constexpr const char* kReplayUserName = "replay";

  enum EntryType : int32_t { AutoAction = 0, ActorCommand = 1, TargetSelection = 2, BattleEnd = 3, TargetCancel = 4 };
  struct Entry {
    int32_t type = AutoAction;
    int32_t value = 0;
    std::string ToString() const;
    bool operator==(const Entry&) const = default;
  };

  // Empty, for binary_read.
  Game_BattleRecording();
  // Starts recording a battle: both shared generators are reseeded with `seed`.
  Game_BattleRecording(int32_t seed, std::shared_ptr<PublicData> opponent, std::string opponent_name,
                       bool replayed_battle);

  void AddAutoAction() { add(AutoAction, -1); }
  void AddActorCommand(int32_t skill_id) { add(ActorCommand, skill_id); }
  // Closes the turn's input and writes its trace.
  void AddTargetSelection(int32_t battle_index);
  void AddTargetCancel() { add(TargetCancel, 0); }
  // Appends the end, writes the file into `storage` (none for a replayed battle or without a
  // storage), closes the log and reseeds the rules' generator. Returns the file name written.
  std::optional<std::string> AddBattleEnd(int32_t result, FileManager* storage);
  // The next recorded decision of a replay; none after the last.
  std::optional<Entry> NextEvent();
  // Prepares a recording read from a file for a headless replay of `first` against `second`.
  void setup_replaying(Common::Log* log, Game_Unit* first, Game_Unit* second);
  void stopReplaying();

  // The state trace of both sides (the game's party and troop, resp. the replayed units).
  void NewTurnRecording(bool first_turn = false);
  void NewTurnEmulating(bool first_turn = false);
  std::string ToString() const;
  // The file a recording against `opponent_name` is written to.
  static std::string file_name_for(const std::string& opponent_name);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t get_seed() const { return seed; }
  void set_seed(int32_t value) { seed = value; }
  bool get_replayed_battle() const { return replayed_battle; }
  void set_replayed_battle(bool value) { replayed_battle = value; }

  std::vector<Entry> entries;
  std::shared_ptr<PublicData> own_record;
  std::shared_ptr<PublicData> opponent_record;
  std::string opponent_name;
  std::string replay_user_name = kReplayUserName;
  Game_Unit* replay_units[2] = {nullptr, nullptr};
  // Receives the state trace; not owned.
  Common::Log* emulation_log = nullptr;
  int32_t record_version = 0;
  int32_t data_version = 0;
  size_t replay_cursor = 0;
  int32_t seed = 0;
  // The battle scene replays this recording: no trace while reading it.
  bool in_scene_replay = false;
  bool replayed_battle = false;

  // The recording the next battle scene replays (null for none); cleared when that battle ends.
  static std::shared_ptr<Game_BattleRecording> replay_recording;
  // The log new recordings of played (not replayed) battles write their trace to, to compare a
  // battle with its emulation; none by default. Not owned.
  static inline Common::Log* live_trace_log = nullptr;

 private:
  void add(int32_t type, int32_t value) { entries.push_back({type, value}); }
  // Both sides' state, then the input of the turn the first `seen` events close.
  void trace(Game_Unit* first, Game_Unit* second, bool first_turn, size_t seen);
  static void reseed(int32_t value);
};
