// The battle runner: plays the sample party against every sample troop, headless, from fixed
// seeds, and reports each battle's result and event hash; then plays a run of seeded battles over
// all troops and reports how many battles and timeline entries it played per second, with one
// digest of every battle's hash (two runs must print the same); then the same run as online
// battles with perks on both sides. The rates are per core: they count the processor time the run
// took, so a busy machine does not change them much (the time on the clock is printed beside).
// Every battle is watched for broken rules of the battle, and the count of violations is printed
// last; any fails the run. Run from the build tree (release):
// the sample game is read from <build>/content. Options: --battles N (default 10000), --seed N
// (first seed), --watch 0 (skip the watched runs, for a profiler that should see only the timed ones).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/battle_invariants.h"
#include "battle/game_perks.h"
#include "battle/headless_battles.h"
#include "bench_support.h"
#include "data/system.h"
#include "state/game_party.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace {

constexpr int64_t kStepCap = 1000000;

// The runs' battles: every troop in turn, one seed after another.
struct Run {
  int64_t entries = 0;
  uint64_t digest = 14695981039346656037ull;
  // Processor time of the running thread, and time on the clock.
  double seconds = 0;
  double clock_seconds = 0;
};

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Plays `runs` battles from `first_seed`, `play` playing one of a troop and a seed.
template <class PlayOne>
Run PlayRun(int64_t runs, int32_t first_seed, const std::vector<int32_t>& troops, PlayOne play) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const double cpu_start = thread_seconds();
  Run run;
  for (int64_t battle = 0; battle < runs; ++battle) {
    const HeadlessBattles::Played played =
        play(troops[static_cast<size_t>(battle) % troops.size()], first_seed + static_cast<int32_t>(battle));
    run.entries += played.entries;
    run.digest = (run.digest ^ played.event_hash) * 1099511628211ull;
  }
  run.seconds = thread_seconds() - cpu_start;
  run.clock_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int64_t runs = 10000;
  int32_t first_seed = 1;
  bool watched_runs = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--battles") == 0) runs = std::max<int64_t>(1, std::atoll(argv[i + 1]));
    if (std::strcmp(argv[i], "--seed") == 0) first_seed = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--watch") == 0) watched_runs = std::atoi(argv[i + 1]) != 0;
  }

  auto game = bench::HeadlessGame();
  auto content = bench::CachedContent(*game, bench::ContentRoot());
  bench::NewSampleGame(*content);
  HeadlessBattles::EquipFirstSkills(*Globals::game_party);
  // Only troops with members of their own are fought: the ids between the sample's troops are
  // empty, and the online troop takes its members from an opponent's record.
  const std::vector<int32_t> playable = HeadlessBattles::PlayableTroops(Globals::database());
  if (playable.empty()) {
    std::fprintf(stderr, "the sample game has no troops\n");
    return 1;
  }

  for (int32_t troop_id : playable) {
    const HeadlessBattles::Played played =
        HeadlessBattles::Play(Globals::database(), *Globals::game_party, troop_id, first_seed, kStepCap);
    std::printf("troop %d seed %d: result %d, %lld steps, %lld timeline entries, event hash %016llx\n", troop_id,
                first_seed, played.result, static_cast<long long>(played.steps),
                static_cast<long long>(played.entries), static_cast<unsigned long long>(played.event_hash));
  }

  // The timed runs play unwatched; the same battles are played again watched afterwards, and the
  // watch must not change them.
  BattleInvariants watch;
  const auto offline = [&](BattleInvariants* invariants) {
    return [&, invariants](int32_t troop, int32_t seed) {
      return HeadlessBattles::Play(Globals::database(), *Globals::game_party, troop, seed, kStepCap, invariants);
    };
  };
  const Run timed = PlayRun(runs, first_seed, playable, offline(nullptr));
  std::printf("%lld battles in %.2f s (%.2f s on the clock), digest of their hashes %016llx\n",
              static_cast<long long>(runs), timed.seconds, timed.clock_seconds,
              static_cast<unsigned long long>(timed.digest));
  std::printf("battles per second: %.0f\n", static_cast<double>(runs) / timed.seconds);
  std::printf("timeline entries per second: %.0f\n", static_cast<double>(timed.entries) / timed.seconds);
  const Run watched = watched_runs ? PlayRun(runs, first_seed, playable, offline(&watch)) : timed;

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
  const auto online = [&](BattleInvariants* invariants) {
    return [&, invariants](int32_t troop, int32_t seed) {
      return HeadlessBattles::PlayOnline(Globals::database(), *Globals::game_party, troop, troop_side, seed, kStepCap,
                                         {}, invariants);
    };
  };
  const Run online_timed = PlayRun(runs, first_seed, playable, online(nullptr));
  std::printf("%lld online battles with perks in %.2f s (%.2f s on the clock), digest of their hashes %016llx\n",
              static_cast<long long>(runs), online_timed.seconds, online_timed.clock_seconds,
              static_cast<unsigned long long>(online_timed.digest));
  std::printf("online battles per second: %.0f\n", static_cast<double>(runs) / online_timed.seconds);
  std::printf("online timeline entries per second: %.0f\n",
              static_cast<double>(online_timed.entries) / online_timed.seconds);
  const Run online_watched = watched_runs ? PlayRun(runs, first_seed, playable, online(&watch)) : online_timed;

  if (watched_runs) {
    std::printf("invariant violations: %lld\n", static_cast<long long>(watch.count()));
  } else {
    std::printf("invariant violations: not watched\n");
  }
  if (watch.count() > 0) std::fprintf(stderr, "%s", watch.report().c_str());
  const bool same = watched.digest == timed.digest && online_watched.digest == online_timed.digest;
  if (!same) std::fprintf(stderr, "the watched battles played otherwise than the timed ones\n");
  Globals::Reset();
  // A broken rule, or a watch that changed a battle, fails the run.
  return same && watch.count() == 0 ? 0 : 1;
}
