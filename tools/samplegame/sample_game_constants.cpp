/*
 * Collects the tuning values as lists of strings under the keys GameConstants declares, then
 * writes them together as one database record.
 */
#include "samplegame/sample_game_constants.h"

#include "app/game_constants.h"
#include "samplegame/sample_database.h"
#include "util/local_dictionary.h"

namespace samplegame {

void WriteSampleGameConstants(const std::string& content_root) {
  using C = GameConstants;
  Common::LocalDictionary d;
  d[C::kDataVersionKey] = {"3"};
  d[C::kSecretsTotalKey] = {"12"};
  d[C::kEquipmentLimitKey] = {"9"};
  d[C::kLevelEntriesKey] = {"20"};
  d[C::kMaxClassLevelKey] = {"12"};
  // Each key gets its one-based position as text: index 0 stores "1", index 1 stores "2".
  for (size_t i = 0; i < C::kProgressionKeys.size(); ++i) d[C::kProgressionKeys[i]] = {std::to_string(i + 1)};
  d[C::kBaseResourcesKey] = {"30", "10", "0", "0", "5", "5"};
  d[C::kDeveloperStringsKey] = {"Brookvale", "Greenway"};
  // Of the battler keys, just the first is set here.
  d[C::kBattlerKeys[0]] = {"15"};
  d[C::kBattleRulesKey] = {"1", "2", "3"};
  WriteDatabaseRecord(content_root, "", C::kDictionaryName, d);
}

}  // namespace samplegame
