// The battle runner: plays the sample party against every sample troop, headless, from fixed
// seeds, and reports each battle's result and event hash; then plays a run of seeded battles over
// all troops and reports how many battles and timeline entries it played per second, with one
// digest of every battle's hash (two runs must print the same); then the same run as online
// battles with perks on both sides. Run from the build tree (release):
// the sample game is read from <build>/content. Options: --battles N (default 10000), --seed N
// (first seed).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/game_perks.h"
#include "battle/headless_battles.h"
#include "bench_support.h"
#include "data/system.h"
#include "state/game_party.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace {

// One battle of the party against a sample troop.
HeadlessBattles::Played Play(int32_t troop_id, int32_t seed) {
  return HeadlessBattles::Play(Globals::database(), *Globals::game_party, troop_id, seed, 1000000);
}

}  // namespace

int main(int argc, char** argv) {
  int64_t runs = 10000;
  int32_t first_seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--battles") == 0) runs = std::max<int64_t>(1, std::atoll(argv[i + 1]));
    if (std::strcmp(argv[i], "--seed") == 0) first_seed = std::atoi(argv[i + 1]);
  }

  auto game = bench::HeadlessGame();
  auto content = bench::CachedContent(*game, bench::ContentRoot());
  bench::NewSampleGame(*content);
  HeadlessBattles::EquipFirstSkills(*Globals::game_party);
  const auto troops = static_cast<int32_t>(Globals::data_troops.size());
  if (troops == 0) {
    std::fprintf(stderr, "the sample game has no troops\n");
    return 1;
  }

  for (int32_t troop_id = 1; troop_id <= troops; ++troop_id) {
    const HeadlessBattles::Played played = Play(troop_id, first_seed);
    std::printf("troop %d seed %d: result %d, %lld steps, %lld timeline entries, event hash %016llx\n", troop_id,
                first_seed, played.result, static_cast<long long>(played.steps),
                static_cast<long long>(played.entries), static_cast<unsigned long long>(played.event_hash));
  }

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int64_t entries = 0;
  uint64_t digest = 14695981039346656037ull;
  for (int64_t battle = 0; battle < runs; ++battle) {
    const HeadlessBattles::Played played =
        Play(static_cast<int32_t>(battle % troops) + 1, first_seed + static_cast<int32_t>(battle));
    entries += played.entries;
    digest = (digest ^ played.event_hash) * 1099511628211ull;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%lld battles in %.2f s, digest of their hashes %016llx\n", static_cast<long long>(runs), elapsed,
              static_cast<unsigned long long>(digest));
  std::printf("battles per second: %.0f\n", static_cast<double>(runs) / elapsed);
  std::printf("timeline entries per second: %.0f\n", static_cast<double>(entries) / elapsed);

  // The same run as online battles, with eight sample perks on each side: what the perks cost.
  const std::vector<int32_t> party_perks = {1, 5, 6, 14, 24, 29, 37, 46};
  const std::vector<int32_t> troop_perks = {7, 10, 11, 18, 25, 26, 35, 50};
  const auto perk_count = static_cast<int32_t>(Globals::data_perks.size());
  for (int32_t slot = 0; slot < Game_Perks::slot_count; ++slot) {
    const int32_t id = party_perks[static_cast<size_t>(slot)];
    Globals::game_party->get_perks().equipPerk(id <= perk_count ? id : 0, slot);
  }
  std::vector<int32_t> troop_side;
  for (int32_t id : troop_perks) troop_side.push_back(id <= perk_count ? id : 0);
  const auto online_start = Clock::now();
  int64_t online_entries = 0;
  uint64_t online_digest = 14695981039346656037ull;
  for (int64_t battle = 0; battle < runs; ++battle) {
    const HeadlessBattles::Played played =
        HeadlessBattles::PlayOnline(Globals::database(), *Globals::game_party, static_cast<int32_t>(battle % troops) + 1,
                                    troop_side, first_seed + static_cast<int32_t>(battle), 1000000);
    online_entries += played.entries;
    online_digest = (online_digest ^ played.event_hash) * 1099511628211ull;
  }
  const double online_elapsed = std::chrono::duration<double>(Clock::now() - online_start).count();
  std::printf("%lld online battles with perks in %.2f s, digest of their hashes %016llx\n",
              static_cast<long long>(runs), online_elapsed, static_cast<unsigned long long>(online_digest));
  std::printf("online battles per second: %.0f\n", static_cast<double>(runs) / online_elapsed);
  std::printf("online timeline entries per second: %.0f\n", static_cast<double>(online_entries) / online_elapsed);
  Globals::Reset();
  return 0;
}
