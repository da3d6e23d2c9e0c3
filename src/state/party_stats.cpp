/*
 * Sizes, updates, sums and stores the play statistics. The setters go through record, which takes
 * the episode from Game_Temp and the level from the global party, so a party must exist before a
 * setter runs. Writing and reading walk the same two lists, counts and then times, whose order
 * fixes the record layout.
 */
#include "state/party_stats.h"

#include "app/globals.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/progress_counters.h"
#include "util/binary_extensions.h"

Party_Stats::Party_Stats() {
  for (auto* counter : counts(*this)) counter->assign(Progress_Counters::array_length(), 0);
  for (auto* counter : times(*this)) counter->assign(Progress_Counters::array_length(), 0);
}

Party_Stats::Party_Stats(Common::BinaryReader& reader) { binary_read(reader); }

Game_Party* Party_Stats::get_party() { return Globals::game_party.get(); }

int32_t Party_Stats::total_time() const {
  const int64_t milliseconds =
      get_time_spent_in_menus() + get_time_spent_in_dialogues() + get_time_spent_in_battle() + get_time_spent_in_map();
  // The cast drops the fraction: 61,999 milliseconds give 61 seconds.
  return static_cast<int32_t>(static_cast<float>(milliseconds) / 1000.0f);
}

// An episode or a lowest level beyond the arrays (an empty party counts as level 1000) only
// changes the total.
void Party_Stats::record(std::vector<int32_t>& counter, int32_t value) {
  // Going from 50 to 53 in episode 2 at level 7 sets entry 0 to 53 and adds 3 to entries 2 and 17.
  Progress_Counters::record_change(counter, value, Game_Temp::get_episode(), get_party()->get_min_level(), false);
}

void Party_Stats::record(std::vector<int64_t>& counter, int64_t value) {
  Progress_Counters::record_change(counter, value, Game_Temp::get_episode(), get_party()->get_min_level(), false);
}

void Party_Stats::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(req_index);
  for (const auto* counter : counts(*this)) BinaryExtensions::binary_write(*counter, writer);
  for (const auto* counter : times(*this)) BinaryExtensions::binary_write(*counter, writer);
}

void Party_Stats::binary_read(Common::BinaryReader& reader) {
  req_index = reader.ReadInt32();
  for (auto* counter : counts(*this)) *counter = BinaryExtensions::ReadArrayInt32(reader);
  for (auto* counter : times(*this)) *counter = BinaryExtensions::ReadArrayInt64(reader);
  // Taken before steps itself grows: measured again for the times, it would show no shortfall and
  // leave them short.
  const size_t first_length = steps.size();
  auto count_arrays = counts(*this);
  auto time_arrays = times(*this);
  Progress_Counters::grow_to_length(count_arrays, first_length);
  Progress_Counters::grow_to_length(time_arrays, first_length);
}
