/*
 * Holds the table as a plain vector searched by id, starting as a copy of fixed_list; a table
 * built before that list is filled starts empty. Both counts are worked out afresh on each call,
 * so changing an entry through get_Item needs no further step. Loading merges a save into the
 * table instead of replacing it.
 */
#include "online/game_achievements.h"

#include <algorithm>
#include <cctype>

#include "util/binary_reader.h"
#include "util/binary_writer.h"

std::vector<AchievementData> Game_Achievements::fixed_list;

bool AchievementData::listed() const {
  // An empty text counts as all blank, so it is not listed. The unsigned char parameter matters:
  // isspace is undefined for negative values, which bytes above 127 can be as plain char.
  return target > 0 && !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

Game_Achievements::Game_Achievements() : values_(fixed_list) {}

// The pointer leads into the vector, so do not keep it across binary_read, which may append and
// move the entries.
AchievementData* Game_Achievements::get_Item(int32_t id) {
  auto it = std::find_if(values_.begin(), values_.end(), [id](const AchievementData& a) { return a.id == id; });
  return it == values_.end() ? nullptr : &*it;
}

void Game_Achievements::SetSteps(int32_t id, int32_t steps) {
  // Stored as given. Completion asks for equality: with a target of 10, 10 steps complete the
  // entry and 11 do not.
  if (AchievementData* entry = get_Item(id)) entry->steps = steps;
}

int32_t Game_Achievements::get_Count() const {
  return static_cast<int32_t>(std::count_if(values_.begin(), values_.end(), [](const auto& a) { return a.listed(); }));
}

int32_t Game_Achievements::get_CompletedCount() const {
  return static_cast<int32_t>(
      std::count_if(values_.begin(), values_.end(), [](const auto& a) { return a.completed(); }));
}

void Game_Achievements::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<int32_t>(values_.size()));
  for (const AchievementData& entry : values_) writer.WriteInt32(entry.id);
  for (const AchievementData& entry : values_) {
    writer.WriteInt32(entry.id);
    writer.WriteInt32(entry.points);
    writer.WriteInt32(entry.target);
    writer.WriteString(entry.text);
    writer.WriteInt32(entry.steps);
  }
}

void Game_Achievements::binary_read(Common::BinaryReader& reader) {
  const int32_t count = reader.ReadCount(sizeof(int32_t));
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t& id : ids) id = reader.ReadInt32();
  for (int32_t id : ids) {
    AchievementData entry;
    // The id is stored a second time here; it is read only to step past it, and the one from the
    // leading list is used.
    reader.ReadInt32();
    entry.id = id;
    entry.points = reader.ReadInt32();
    entry.target = reader.ReadInt32();
    entry.text = reader.ReadString();
    entry.steps = reader.ReadInt32();
    // A table with ids 1, 2, 3 that reads 2 and 9 ends as 1, 2, 3, 9, with 2 taken whole from the
    // save, points and text included. If an id comes twice, the later entry wins.
    if (AchievementData* existing = get_Item(entry.id)) {
      *existing = std::move(entry);
    } else {
      values_.push_back(std::move(entry));
    }
  }
}
