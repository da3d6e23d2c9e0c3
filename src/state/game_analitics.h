#pragma once
// Gameplay checkpoints: snapshots of the player's progress taken where the game content marks a
// checkpoint with a script line (per class the level, equipment tier and skills; the party's
// average level, secrets, battle counts, play times, gold, key items and maxima; the switches and
// variables the content asked to observe). They travel in the save (sections 2480 and 2507 of the
// versioned block) and are sent to the game server as analytics.
#include <cstdint>
#include <functional>
#include <vector>

#include "util/ibinarizable.h"
#include "util/ordered_map.h"

class Game_Analitics : public IBinarizable {
 public:
  // The tag that opens and closes the version-2507 record.
  static constexpr int32_t kTimesTag = 2507;
  // Developer mode is on while this switch is.
  static constexpr int32_t kDeveloperSwitch = 16;

  struct InfoCheckpoint {
    struct InfoClasse {
      int32_t class_id = 0;
      // The class is the current class of its actor.
      bool in_use = false;
      bool unlocked = false;
      float level = 0;
      float equipment_tier = 0;
      // The skill of every enabled slot whose skill id is positive.
      std::vector<int32_t> equipped_skills;
      // The learned skills, then the party's item skills.
      std::vector<int32_t> known_skills;

      bool operator==(const InfoClasse&) const = default;
    };

    int32_t id = 0;
    Common::OrderedMap<int32_t, InfoClasse> classes;
    float average_level = 0;
    int32_t secrets = 0;
    // Battle counts since the earlier checkpoints (never below 0).
    int32_t battles_fought = 0;
    int32_t battles_won = 0;
    int32_t fought_not_won = 0;
    int32_t battles_fled = 0;
    // Key 6: gold; keys 221 to 238: the count of each of those items the party has an entry for.
    Common::OrderedMap<int32_t, int32_t> party_values;
    // The party's maximum table entries of keys 0 to 4 and 6.
    Common::OrderedMap<int32_t, int32_t> party_maxima;
    // Play time in minutes; menu, battle and dialogue time in minutes.
    int32_t play_time = 0;
    int32_t menu_time = 0;
    int32_t battle_time = 0;
    int32_t dialogue_time = 0;
    // The four times minus the previous checkpoint's.
    int32_t play_time_delta = 0;
    int32_t menu_time_delta = 0;
    int32_t battle_time_delta = 0;
    int32_t dialogue_time_delta = 0;
    // The observed switches that were on, the observed variables that were not 0.
    std::vector<int32_t> switches_on;
    Common::OrderedMap<int32_t, int32_t> variables;
    int32_t previous_content_version = 0;
    int32_t content_version = 0;
    int32_t previous_game_version = 0;
    int32_t game_version = 0;
    // Unix seconds (UTC) of the global clock.
    int32_t time = 0;
  };

  // Sums of the battle counts over every checkpoint taken.
  struct CheckpointSums {
    int32_t battles_fought = 0;
    int32_t battles_fled = 0;
    int32_t battles_won = 0;
  };

  // Gets the whole table after every new checkpoint: the analytics upload; nothing while unset.
  static std::function<void(const Game_Analitics&)> on_checkpoint;

  // Takes checkpoint `id` once; a second call only notes developer mode.
  void Checkpoint(int32_t id);
  // Observe a switch or variable at the next checkpoint (each id once).
  void ObserveSw(int32_t id);
  void ObserveVar(int32_t id);
  CheckpointSums sommaCumulativaCkPrecedenti() const;

  // Checkpoints with their snapshots, then the observed lists.
  void binary_write_v2480(Common::BinaryWriter& writer) const;
  void binary_read_v2480(Common::BinaryReader& reader);
  // Tag, versions, the time of each checkpoint, the developer flag, tag.
  void binary_write_v2507(Common::BinaryWriter& writer) const;
  // Nothing at the end of the stream; a stream that does not hold this record keeps its position.
  void binary_read_v2507(Common::BinaryReader& reader);
  // Both records, 2480 first (the upload to the game server).
  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  const Common::OrderedMap<int32_t, InfoCheckpoint>& checkpoints() const { return checkpoints_; }
  const std::vector<int32_t>& observed_switches() const { return observed_switches_; }
  const std::vector<int32_t>& observed_variables() const { return observed_variables_; }
  bool developer() const { return developer_; }
  int32_t game_version() const { return game_version_; }
  int32_t content_version() const { return content_version_; }

 private:
  InfoCheckpoint previous_checkpoint(int32_t id) const;

  std::vector<int32_t> observed_switches_;
  std::vector<int32_t> observed_variables_;
  Common::OrderedMap<int32_t, InfoCheckpoint> checkpoints_;
  bool developer_ = false;
  int32_t game_version_ = 0;
  int32_t content_version_ = 0;
};
