#pragma once
// The tuning values of the game that come with the database in the game-constants dictionary
// (column 0 of each key). A missing key keeps the value's default, except the base resources of
// online battles, which the game cannot do without.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Common {
class LocalDictionary;
}

class GameConstants {
 public:
  static constexpr const char* kDictionaryName = "data/game_constants";
  static constexpr const char* kDataVersionPrefix = "data ";
  static constexpr const char* kDataVersionKey = "data_version";
  static constexpr const char* kSecretsTotalKey = "secrets_total";
  static constexpr const char* kEquipmentLimitKey = "equipment_limit";
  static constexpr const char* kLevelEntriesKey = "level_entries";
  static constexpr const char* kMaxClassLevelKey = "max_class_level";
  static constexpr std::array<const char*, 7> kProgressionKeys = {
      "progression_1", "progression_2", "progression_3", "progression_4",
      "progression_5", "progression_6", "progression_7"};
  static constexpr const char* kBattleSceneKey = "battle_scene_value";
  static constexpr const char* kFurtherKey = "further_value";
  static constexpr const char* kBaseResourcesKey = "base_resources_online";
  static constexpr const char* kDeveloperStringsKey = "developer_strings";
  static constexpr std::array<const char*, 5> kBattlerKeys = {
      "damage_variance", "summon_hate", "summon_hate_extra", "hate_per_state_token_bad", "hate_per_state_token_good"};
  static constexpr const char* kBattleRulesKey = "battle_rules";

  static int32_t data_version;
  static int32_t secrets_total;
  static int32_t equipment_limit;
  static int32_t level_entries;
  static int32_t max_class_level;
  static std::array<int32_t, 7> progression;
  static int32_t battle_scene_value;
  static int32_t further_value;
  static std::vector<std::string> developer_strings;
  static std::vector<int32_t> battle_rules;

  // Reads every value in its fixed order; a dictionary without the base resources throws
  // std::runtime_error naming the key.
  static void Read(const Common::LocalDictionary& dictionary);
  // The defaults back, and the battler and unit values Read wrote (the game resets).
  static void Reset();
};
