// Party and actor statistics: the total, episode and level slots a change lands in, and records
// that round-trip and grow the arrays of a build with a lower level cap.
#include <gtest/gtest.h>

#include <vector>

#include "../data/record_bytes.h"
#include "state/actor_stats.h"
#include "state/party_stats.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"
#include "world_fixture.h"

namespace {

// A record of int32 arrays then int64 arrays of `length` entries, each entry 7, after the head.
std::vector<uint8_t> ShortRecord(std::vector<int32_t> head, int32_t int_arrays, int32_t long_arrays, int32_t length) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  for (int32_t value : head) writer.WriteInt32(value);
  for (int32_t a = 0; a < int_arrays + long_arrays; ++a) {
    writer.WriteInt32(length);
    for (int32_t i = 0; i < length; ++i) {
      if (a < int_arrays)
        writer.WriteInt32(7);
      else
        writer.WriteInt64(7);
    }
  }
  return stream.ToArray();
}

// The entries of a counter that are not zero, by index.
template <class T>
std::vector<std::pair<size_t, T>> NonZero(const std::vector<T>& counter) {
  std::vector<std::pair<size_t, T>> entries;
  for (size_t i = 0; i < counter.size(); ++i)
    if (counter[i] != 0) entries.emplace_back(i, counter[i]);
  return entries;
}

class ProgressStatsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    variables().set_Item(10, 2);  // episode 2
  }
  Game_Party& party() { return *Globals::game_party; }
  Game_Actor& Actor(int32_t id) { return *Globals::game_actors->get_Item(id); }
};

TEST_F(ProgressStatsTest, PartySettersAddTheChangeToTotalEpisodeAndLowestLevel) {
  party().actors = {1, 2};
  Actor(1).set_level(7);
  Actor(2).set_level(5);
  Party_Stats stats;
  ASSERT_EQ(stats.steps.size(), 41u);
  stats.set_steps(stats.get_steps() + 1);
  EXPECT_EQ(NonZero(stats.steps), (std::vector<std::pair<size_t, int32_t>>{{0, 1}, {2, 1}, {15, 1}}));

  // A lower total takes the difference back from the same slots; a same total adds nothing.
  stats.set_gold_earned(100);
  stats.set_gold_earned(100);
  stats.set_gold_earned(60);
  EXPECT_EQ(NonZero(stats.gold_earned), (std::vector<std::pair<size_t, int32_t>>{{0, 60}, {2, 60}, {15, 60}}));

  stats.set_time_spent_in_map(1000);
  stats.set_time_spent_in_menus(999);
  EXPECT_EQ(stats.get_time_spent_in_map(), 1000);
  EXPECT_EQ(stats.total_time(), 1);
}

TEST_F(ProgressStatsTest, PartySlotsBeyondTheArraysOnlyChangeTheTotal) {
  // An empty party counts as level 1000, and episode 50 lies past the level slots.
  variables().set_Item(10, 50);
  Party_Stats stats;
  stats.set_battles_won(3);
  EXPECT_EQ(NonZero(stats.battles_won), (std::vector<std::pair<size_t, int32_t>>{{0, 3}}));
}

TEST_F(ProgressStatsTest, PartyRecordRoundTripsAndGrowsShortArrays) {
  party().actors = {1};
  Party_Stats stats;
  stats.req_index = 2;
  stats.set_battles_fought(4);
  stats.set_time_spent_in_battle(123456789012LL);
  const auto bytes = record_bytes::Bytes(stats);
  const auto copy = record_bytes::Read<Party_Stats>(bytes);
  EXPECT_EQ(copy.get_battles_fought(), 4);
  EXPECT_EQ(record_bytes::Bytes(copy), bytes);

  // 21 entries from a build whose level cap was 10: every array grows by the same 20 zeros.
  const auto grown = record_bytes::Read<Party_Stats>(ShortRecord({0}, 10, 4, 21));
  for (const auto* counter : {&grown.steps, &grown.reserved_counter_2, &grown.battles_fled}) {
    ASSERT_EQ(counter->size(), 41u);
    EXPECT_EQ((*counter)[20], 7);
    EXPECT_EQ((*counter)[21], 0);
  }
  ASSERT_EQ(grown.time_spent_in_map.size(), 41u);
  EXPECT_EQ(grown.time_spent_in_map[40], 0);
}

TEST_F(ProgressStatsTest, ActorSettersAddTheChangeToTotalEpisodeAndActorLevel) {
  Game_Actor& hero = Actor(1);
  hero.set_level(3);
  Actor_Stats& stats = *hero.stats;
  EXPECT_EQ(stats.actor_id, 1);
  stats.set_damage_dealt(50);
  stats.set_damage_dealt(50);
  EXPECT_EQ(NonZero(stats.counters[Actor_Stats::kDamageDealt]),
            (std::vector<std::pair<size_t, int32_t>>{{0, 50}, {2, 50}, {13, 50}}));
  stats.set_mp_spent(stats.get_mp_spent() + 8);
  stats.set_mp_spent(stats.get_mp_spent() - 3);
  EXPECT_EQ(NonZero(stats.counters[Actor_Stats::kMpSpent]),
            (std::vector<std::pair<size_t, int32_t>>{{0, 5}, {2, 5}, {13, 5}}));

  hero.set_level(Game_Actor::max_level + 1);
  EXPECT_THROW(stats.set_deaths(1), std::out_of_range);
}

TEST_F(ProgressStatsTest, StateChangesRaiseTheActorsStatistics) {
  Game_Actor& healer = Actor(1);
  Game_Actor& target = Actor(2);
  target.add_state(3, 1, &healer);
  target.add_state(4, 1, &healer);
  target.apply_state_removal(3, 1, &healer);
  target.add_state(1, 1, nullptr);
  target.apply_state_removal(1, 1, &healer);
  EXPECT_EQ(target.stats->get_statuses_gotten(), 3);
  EXPECT_EQ(target.stats->get_max_statuses_gotten(), 2);
  EXPECT_EQ(healer.stats->get_statuses_inflicted(), 2);
  EXPECT_EQ(healer.stats->get_statuses_removed(), 2);
  EXPECT_EQ(healer.stats->get_party_members_resurrected(), 1);
}

TEST_F(ProgressStatsTest, ActorRecordsCarryStatisticsForHeroesOnly) {
  Actor(2).stats->set_enemies_killed(9);
  for (int32_t id : {2, 7}) {
    const auto bytes = record_bytes::Bytes(Actor(id));
    Common::MemoryStream stream(bytes);
    Common::BinaryReader reader(stream);
    Game_Actor copy;
    copy.binary_read(reader);
    EXPECT_EQ(stream.Position(), stream.Length());
    EXPECT_EQ(record_bytes::Bytes(copy), bytes) << id;
    EXPECT_EQ(copy.stats->actor_id, id);
    EXPECT_EQ(copy.stats->get_enemies_killed(), id == 2 ? 9 : 0);
  }
  // 31 entries from a build whose level cap was 20: every array grows by 10 zeros.
  const auto grown = record_bytes::Read<Actor_Stats>(ShortRecord({3, 0}, 21, 0, 31));
  EXPECT_EQ(grown.actor_id, 3);
  for (const auto& counter : grown.counters) {
    ASSERT_EQ(counter.size(), 41u);
    EXPECT_EQ(counter[30], 7);
    EXPECT_EQ(counter[31], 0);
  }
}

}  // namespace
