/*
 * Keeps the party's encyclopedia counters, visited maps, kills and quest levels, and copies and
 * stores them. A new object takes its counter lengths from the loaded database, while one that is
 * read takes them from the record, so get_isLegal compares the two. The counter arrays are handled
 * as one list whose order must match table_sizes and also fixes the record layout.
 */
#include "state/party_unlocks.h"

#include <algorithm>

#include "app/globals.h"
#include "data/enemy.h"
#include "data/equip.h"
#include "data/state.h"
#include "data/usable_item.h"
#include "state/game_sidequest.h"
#include "util/binary_extensions.h"
#include "util/ext_generic.h"

namespace {

// The record counts of the database tables, in the order of the counter arrays.
std::array<size_t, 6> table_sizes() {
  // Matched by position with counters(): swapping two entries here would size and check the wrong
  // arrays.
  return {Globals::data_enemies.size(), Globals::data_states.size(), Globals::data_weapons.size(),
          Globals::data_armors.size(),  Globals::data_skills.size(), Globals::data_items.size()};
}

}  // namespace

Party_Unlocks::Party_Unlocks()
    : visited_maps(kMaxVisitedMaps, false),
      kills(std::make_shared<Counts>()),
      quest_levels(std::make_shared<Counts>()) {
  const auto sizes = table_sizes();
  auto arrays = counters(*this);
  for (size_t i = 0; i < arrays.size(); ++i) arrays[i]->assign(sizes[i], 0);
}

Party_Unlocks::Party_Unlocks(Common::BinaryReader& reader) { binary_read(reader); }

bool Party_Unlocks::get_isLegal() const {
  const auto sizes = table_sizes();
  const auto arrays = counters(*this);
  for (size_t i = 0; i < arrays.size(); ++i)
    if (arrays[i]->size() != sizes[i]) return false;
  return true;
}

// After the copy, a kill or quest level added through either object shows in both, until one of
// them reads a record and gets tables of its own.
void Party_Unlocks::CopyTo(Party_Unlocks& other) const {
  other.quest_levels = quest_levels;
  other.kills = kills;
  const auto mine = counters(*this);
  const auto theirs = counters(other);
  for (size_t i = 0; i < mine.size(); ++i) {
    // With 120 entries here and 100 there, the first 100 are copied; in the opposite case the last
    // 20 of the target keep their values.
    const size_t n = std::min(mine[i]->size(), theirs[i]->size());
    std::copy_n(mine[i]->begin(), n, theirs[i]->begin());
  }
  const size_t n = std::min(visited_maps.size(), other.visited_maps.size());
  std::copy_n(visited_maps.begin(), n, other.visited_maps.begin());
}

void Party_Unlocks::add_kills(const std::string& name, int32_t count) {
  (*kills)[Ext_Generic::ToLowerInvariant(name)] += count;
}

int32_t Party_Unlocks::get_kills(const std::string& name) const {
  // Uses find, so asking about an enemy never killed adds no entry to the table that is saved.
  auto it = kills->find(Ext_Generic::ToLowerInvariant(name));
  return it == kills->end() ? 0 : it->second;
}

// Call this once per completed level: the completed flag is not tested, so a second call raises
// the chain again.
void Party_Unlocks::complete_quest_level(Game_Sidequest& quest) {
  quest.completed = true;
  ++(*quest_levels)[quest.name];
}

int32_t Party_Unlocks::get_quest_level(const Game_Sidequest& quest) const { return get_quest_level(quest.name); }

int32_t Party_Unlocks::get_quest_level(const std::string& name) const {
  auto it = quest_levels->find(name);
  return it == quest_levels->end() ? 0 : it->second;
}

void Party_Unlocks::visit_map(int32_t map_id) {
  // The bound is the array's actual length, which comes from the record after a read and may
  // differ from kMaxVisitedMaps.
  if (map_id >= 0 && static_cast<size_t>(map_id) < visited_maps.size())
    visited_maps[static_cast<size_t>(map_id)] = true;
}

bool Party_Unlocks::is_visited(int32_t map_id) const {
  return map_id >= 0 && static_cast<size_t>(map_id) < visited_maps.size() && visited_maps[static_cast<size_t>(map_id)];
}

void Party_Unlocks::binary_write(Common::BinaryWriter& writer) const {
  for (const auto* counter : counters(*this)) BinaryExtensions::binary_write(*counter, writer);
  // The flags are written by hand as a count and one boolean per map, to be read back by
  // ReadArrayBool.
  writer.WriteInt32(static_cast<int32_t>(visited_maps.size()));
  for (bool visited : visited_maps) writer.WriteBoolean(visited);
  BinaryExtensions::binary_write(*kills, writer);
  BinaryExtensions::binary_write(*quest_levels, writer);
}

void Party_Unlocks::binary_read(Common::BinaryReader& reader) {
  for (auto* counter : counters(*this)) *counter = BinaryExtensions::ReadArrayInt32(reader);
  visited_maps = BinaryExtensions::ReadArrayBool(reader);
  // A new table replaces the old one instead of being filled in place, so an object that shares
  // the old table keeps its kills.
  kills = std::make_shared<Counts>(BinaryExtensions::ReadDictionaryStringInt32<Counts>(reader));
  quest_levels = std::make_shared<Counts>();
  // Keys that become equal once the separator is dropped share one entry, and the value read last
  // stays.
  for (const auto& [key, value] : BinaryExtensions::ReadDictionaryStringInt32<Counts>(reader))
    (*quest_levels)[Ext_Generic::MyReplace(key, kJoinSeparator, "")] = value;
}
