#pragma once
// What the party has met, obtained and achieved: a counter per enemy, state, weapon, armour,
// skill and item of the database (the encyclopedia), a flag per visited map, kills per enemy
// name, and the highest completed level of each side-quest chain.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/ibinarizable.h"
#include "util/ordered_map.h"

class Game_Sidequest;

class Party_Unlocks : public IBinarizable {
 public:
  using Counts = Common::OrderedMap<std::string, int32_t>;

  // Maps of id kMaxVisitedMaps and above are not recorded.
  static constexpr int32_t kMaxVisitedMaps = 800;
  // Script lines join their parts with this text; it is dropped from side-quest keys on reading.
  static constexpr const char* kJoinSeparator = " ";

  // Counter arrays sized to the database tables; nothing visited, killed or completed.
  Party_Unlocks();
  explicit Party_Unlocks(Common::BinaryReader& reader);

  // Each counter array has exactly as many entries as its database table.
  bool get_isLegal() const;
  // `other` takes over this object's kill and quest-level tables (the same tables, shared), and
  // the leading entries of every counter array and of the visited maps that both can hold.
  void CopyTo(Party_Unlocks& other) const;

  // Names count case-insensitively.
  void add_kills(const std::string& name, int32_t count = 1);
  int32_t get_kills(const std::string& name) const;
  // Marks the level completed and raises the completed level of its chain by one.
  void complete_quest_level(Game_Sidequest& quest);
  int32_t get_quest_level(const Game_Sidequest& quest) const;
  // The completed level of a chain by its name, 0 when none.
  int32_t get_quest_level(const std::string& name) const;

  // Map ids outside 0 .. kMaxVisitedMaps - 1 are neither recorded nor visited.
  void visit_map(int32_t map_id);
  bool is_visited(int32_t map_id) const;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  std::vector<int32_t> enemy_counters;
  std::vector<int32_t> state_counters;
  std::vector<int32_t> weapon_counters;
  std::vector<int32_t> armor_counters;
  std::vector<int32_t> skill_counters;
  std::vector<int32_t> item_counters;
  std::vector<bool> visited_maps;
  std::shared_ptr<Counts> kills;
  std::shared_ptr<Counts> quest_levels;

 private:
  template <class Self>
  static auto counters(Self& self) {
    return std::array{&self.enemy_counters, &self.state_counters, &self.weapon_counters,
                      &self.armor_counters, &self.skill_counters, &self.item_counters};
  }
};
