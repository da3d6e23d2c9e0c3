/*
 * Moves tuning numbers from the dictionary into static members, and the battle ones straight into
 * the statics of Game_Battler and Game_Unit, where battle code finds them without asking this
 * class. Read overwrites only what the dictionary holds, so values from an earlier Read stay in
 * force unless Reset runs in between. Copies of the battler and unit values, taken as the program
 * starts, are what lets Reset undo those outside writes.
 */
#include "app/game_constants.h"

#include <charconv>
#include <stdexcept>

#include "app/application_utilities.h"
#include "app/globals.h"
#include "battle/game_battler.h"
#include "state/game_unit.h"
#include "util/local_dictionary.h"

namespace {

constexpr int32_t kDefaultDataVersion = 1;
constexpr int32_t kDefaultSecretsTotal = 138;
constexpr int32_t kDefaultEquipmentLimit = 9;
constexpr int32_t kDefaultLevelEntries = 0;
constexpr int32_t kDefaultMaxClassLevel = 12;

// The battler and unit values the constants overwrite, as the program starts with them (constant
// initialised, so already set when these copies are made): a reset puts them back.
const std::array<int32_t, 5> kBattlerStartValues = {Game_Battler::damage_variance, Game_Battler::summon_hate,
                                                     Game_Battler::summon_hate_extra,
                                                     Game_Battler::hate_per_state_token_bad,
                                                     Game_Battler::hate_per_state_token_good};
const std::array<int32_t, 7> kBaseResourcesStartValues = Game_Unit::base_resources_online;

// Pointers in the same order as kBattlerKeys and kBattlerStartValues. Read and Reset pair these
// arrays by position, so a value added or moved in one must be added or moved in the others.
std::array<int32_t*, 5> BattlerValues() {
  return {&Game_Battler::damage_variance, &Game_Battler::summon_hate, &Game_Battler::summon_hate_extra,
          &Game_Battler::hate_per_state_token_bad, &Game_Battler::hate_per_state_token_good};
}

// The whole text must be a number: "12" gives 12 and "-3" gives -3, while "12x", " 5", an empty
// text and a number beyond 32 bits give 0.
int32_t ParseOrZero(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

int32_t GameConstants::data_version = kDefaultDataVersion;
int32_t GameConstants::secrets_total = kDefaultSecretsTotal;
int32_t GameConstants::equipment_limit = kDefaultEquipmentLimit;
int32_t GameConstants::level_entries = kDefaultLevelEntries;
int32_t GameConstants::max_class_level = kDefaultMaxClassLevel;
std::array<int32_t, 7> GameConstants::progression = {};
int32_t GameConstants::battle_scene_value = 0;
int32_t GameConstants::further_value = 0;
std::vector<std::string> GameConstants::developer_strings;
std::vector<int32_t> GameConstants::battle_rules;

void GameConstants::Read(const Common::LocalDictionary& d) {
  d.TryGetInt(kDataVersionKey, 0, data_version);
  // Built after the version was looked up, so without the key the text shows the version already
  // held.
  Globals::data_version_text = kDataVersionPrefix + ApplicationUtilities::intToVersionString(data_version);
  d.TryGetInt(kSecretsTotalKey, 0, secrets_total);
  d.TryGetInt(kEquipmentLimitKey, 0, equipment_limit);
  d.TryGetInt(kLevelEntriesKey, 0, level_entries);
  d.TryGetInt(kMaxClassLevelKey, 0, max_class_level);
  for (size_t i = 0; i < progression.size(); ++i) d.TryGetInt(kProgressionKeys[i], 0, progression[i]);
  d.TryGetInt(kBattleSceneKey, 0, battle_scene_value);
  d.TryGetInt(kFurtherKey, 0, further_value);
  const auto resources = d.find(kBaseResourcesKey);
  // By now the values above are already overwritten, while those below still hold their old
  // contents.
  if (resources == d.end())
    throw std::runtime_error(std::string("the game constants lack the key ") + kBaseResourcesKey);
  Game_Unit::set_base_resources_online_battle(resources->second);
  if (const auto developer = d.find(kDeveloperStringsKey); developer != d.end()) developer_strings = developer->second;
  const auto battler_values = BattlerValues();
  for (size_t i = 0; i < kBattlerKeys.size(); ++i) d.TryGetInt(kBattlerKeys[i], 0, *battler_values[i]);
  if (const auto rules = d.find(kBattleRulesKey); rules != d.end()) {
    // Clearing first makes a second Read replace the list instead of growing it. A column that is
    // no number still takes a place, as 0, so the columns after it keep their index.
    battle_rules.clear();
    for (const std::string& column : rules->second) battle_rules.push_back(ParseOrZero(column));
  }
}

void GameConstants::Reset() {
  data_version = kDefaultDataVersion;
  secrets_total = kDefaultSecretsTotal;
  equipment_limit = kDefaultEquipmentLimit;
  level_entries = kDefaultLevelEntries;
  max_class_level = kDefaultMaxClassLevel;
  progression = {};
  battle_scene_value = further_value = 0;
  developer_strings.clear();
  battle_rules.clear();
  const auto battler_values = BattlerValues();
  for (size_t i = 0; i < battler_values.size(); ++i) *battler_values[i] = kBattlerStartValues[i];
  Game_Unit::base_resources_online = kBaseResourcesStartValues;
}
