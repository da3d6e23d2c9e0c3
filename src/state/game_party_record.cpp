// The party's record in a save: statistics, unlocks, followers, quests, side-quest completions,
// gold and steps, members, inventory, the followers' move list and the item maxima.
#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "data/usable_item.h"
#include "map/game_follower.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_variables.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"
#include "state/quest_log.h"
#include "util/binary_extensions.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"

// The order of these calls is the save format: the fields carry no names or tags here, so
// binary_read has to take them back in this same order, and a field added or moved here needs the
// same change there.
void Game_Party::binary_write(Common::BinaryWriter& writer) const {
  party_stats->binary_write(writer);
  party_unlocks->binary_write(writer);
  BinaryExtensions::binary_write(followers, writer);
  BinaryExtensions::binary_write(quest_logs, writer);
  BinaryExtensions::binary_write(sidequest_completion, writer);
  BinaryExtensions::binary_write(sidequest_completion_before, writer);
  // The three reserved values are written back as they were read, so loading and saving again does
  // not lose them.
  for (int32_t value : {gold, steps, reserved[0], reserved[1], reserved[2]}) writer.WriteInt32(value);
  BinaryExtensions::binary_write(actors, writer);
  for (const Counts* counts : {&items, &weapons, &armors}) BinaryExtensions::binary_write(*counts, writer);
  BinaryExtensions::binary_write(move_list, writer);
  BinaryExtensions::binary_write(max_counts, writer);
}

void Game_Party::binary_read(Common::BinaryReader& reader) {
  initialize();
  party_stats = std::make_unique<Party_Stats>(reader);
  party_unlocks = std::make_unique<Party_Unlocks>(reader);
  followers = BinaryExtensions::ReadRecordList<Game_Follower>(reader);
  quest_logs = BinaryExtensions::ReadRecordList<Quest_Log>(reader);
  sidequest_completion = BinaryExtensions::ReadListSingle(reader);
  sidequest_completion_before = BinaryExtensions::ReadListSingle(reader);
  for (int32_t* value : {&gold, &steps, &reserved[0], &reserved[1], &reserved[2]}) *value = reader.ReadInt32();
  actors = BinaryExtensions::ReadListInt32(reader);
  // Each map is replaced whole, not merged, so no count from before the load survives.
  for (Counts* counts : {&items, &weapons, &armors}) *counts = BinaryExtensions::ReadDictionaryInt32Int32<Counts>(reader);
  move_list = BinaryExtensions::ReadRecordList<Game_MoveListElement>(reader);
  // This waits for the member list, since the leader comes from it; with no leader the variable
  // keeps its value.
  if (const Game_Actor* leader = actor(0)) Globals::game_variables->set_party_leader_class(leader->get_class_id());
  max_counts = BinaryExtensions::ReadDictionaryInt32Int32<Counts>(reader);
  // Without this entry resource_max would answer with the default for items, not the one for gold.
  // A stored maximum is kept as it is.
  if (!max_counts.contains(kGoldItemId)) max_counts[kGoldItemId] = kDefaultGoldMax;
  // Only the first match is removed, and the members behind it move up one place.
  if (auto it = std::find(actors.begin(), actors.end(), kRetiredActorId); it != actors.end()) actors.erase(it);
  // Items the database no longer has are dropped.
  const int32_t item_count = static_cast<int32_t>(Globals::data_items.size());
  // The ids are collected first because erasing from items inside the loop would disturb the walk
  // over it.
  std::vector<int32_t> unknown;
  for (const auto& [id, count] : items) {
    if (id > item_count) unknown.push_back(id);
  }
  for (int32_t id : unknown) items.erase(id);
}
