/*
 * Keeps an actor's battle counters as arrays, reading them at view_index and passing changes with
 * the current episode and actor level to Progress_Counters, which also sets their length.
 */
#include "state/actor_stats.h"

#include "app/globals.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_temp.h"
#include "state/progress_counters.h"
#include "util/binary_extensions.h"

namespace {

// The pointers refer into counters itself, so the result must not outlive it.
template <class Counters>
auto pointers(Counters& counters) {
  std::array<decltype(&counters[0]), Actor_Stats::kCounterCount> result{};
  for (size_t i = 0; i < result.size(); ++i) result[i] = &counters[i];
  return result;
}

}  // namespace

Actor_Stats::Actor_Stats() {
  for (auto& counter : counters) counter.assign(Progress_Counters::array_length(), 0);
}

Actor_Stats::Actor_Stats(Common::BinaryReader& reader) { binary_read(reader); }

Game_Actor* Actor_Stats::get_actor() const { return Globals::game_actors->get_Item(actor_id); }

// at() throws std::out_of_range for a view_index outside the array, including a negative one,
// which converts to a huge size_t.
int32_t Actor_Stats::get(Counter counter) const { return counters[counter].at(static_cast<size_t>(view_index)); }

void Actor_Stats::set(Counter counter, int32_t value) {
  Progress_Counters::record_change(counters[counter], value, Game_Temp::get_episode(), get_actor()->get_level(), true);
}

void Actor_Stats::binary_write(Common::BinaryWriter& writer) const {
  writer.WriteInt32(actor_id);
  writer.WriteInt32(view_index);
  for (const auto& counter : counters) BinaryExtensions::binary_write(counter, writer);
}

// Must read in the order binary_write uses: actor id, view index, arrays.
void Actor_Stats::binary_read(Common::BinaryReader& reader) {
  actor_id = reader.ReadInt32();
  view_index = reader.ReadInt32();
  for (auto& counter : counters) counter = BinaryExtensions::ReadArrayInt32(reader);
  auto arrays = pointers(counters);
  Progress_Counters::grow_to_length(arrays, counters[0].size());
}
