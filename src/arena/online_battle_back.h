#pragma once
// An arena battle background: a battle map of the game that an arena party is fought in front of,
// with the name, description and preview cell the arena's menus show. Map 292 is always there and
// stands in for every map without texts; items the party owns unlock the others.
#include <cstdint>
#include <string>
#include <vector>

class OnlineBattleBack {
 public:
  static constexpr int32_t kDefaultId = 292;
  // A map that was replaced: records naming the old one get the new one.
  static constexpr int32_t kReplacedId = 228;
  static constexpr int32_t kReplacementId = 288;
  // Battle-map ids an item may unlock.
  static constexpr int32_t kFirstUnlockable = 1;
  static constexpr int32_t kLastUnlockable = 999;
  // The key of a background's entry in the item texts: the pattern with "{0}" replaced by the map
  // id. An entry holds the name, the description and the preview cell as "column,row".
  static constexpr const char* kEntryPattern = "battleback_{0}";

  // The background of a map id; an id without texts gives the default background.
  explicit OnlineBattleBack(int32_t map_id);

  // The default background, then one for each owned item that unlocks one, the items taken by
  // their priority, highest first. Built afresh from the party's items on every call; repeats are
  // kept.
  static std::vector<OnlineBattleBack> get_unlockedBattleBacks();

  static std::string entry_name(int32_t map_id);

  std::string name;
  std::string description;
  int32_t id = kDefaultId;
  int32_t cell_x = 0;
  int32_t cell_y = 0;
};
