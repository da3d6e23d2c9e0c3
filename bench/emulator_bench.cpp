// The arena emulator: records a set of arena battles of the sample party against itself (every
// side-0 turn by the auto-battle rules), writes each recording to its file form and reads it back,
// then emulates the recordings again and again and reports emulated battles per second, with a
// digest of the results and trace lengths (two runs must print the same). Run from the build tree
// (release): the sample game is read from <build>/content. Options: --battles N (default 2000),
// --recordings N (default 50).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/vocab.h"
#include "arena/battle_emulator.h"
#include "arena/game_battle_recording.h"
#include "arena/opponent_records.h"
#include "arena/public_data.h"
#include "bench_support.h"
#include "data/system.h"
#include "state/game_party.h"
#include "ui/scene_loading.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"
#include "util/random.h"

namespace {

// The bytes of a recording of `seed`, the sample party against itself in another order.
std::vector<uint8_t> RecordingBytes(int32_t seed) {
  Game_BattleRecording recording;
  recording.seed = seed;
  recording.opponent_name = "bench";
  recording.own_record = OpponentRecords::own_party_record();
  // The sample has three heroes: the first stands in for the fourth.
  recording.own_record->actors.at(3) = recording.own_record->actors.at(0);
  recording.opponent_record = std::make_shared<PublicData>(*recording.own_record);
  recording.opponent_record->party_order = {3, 1, 4, 2};
  for (int turn = 0; turn < 2000; ++turn) {
    recording.entries.push_back({Game_BattleRecording::AutoAction, -1});
    recording.entries.push_back({Game_BattleRecording::TargetSelection, 0});
  }
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  recording.binary_write(writer);
  return stream.ToArray();
}

std::shared_ptr<Game_BattleRecording> Read(const std::vector<uint8_t>& bytes) {
  Common::MemoryStream stream(bytes);
  Common::BinaryReader reader(stream);
  auto recording = std::make_shared<Game_BattleRecording>();
  recording->binary_read(reader);
  return recording;
}

}  // namespace

int main(int argc, char** argv) {
  int64_t runs = 2000;
  int32_t count = 50;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--battles") == 0) runs = std::max<int64_t>(1, std::atoll(argv[i + 1]));
    if (std::strcmp(argv[i], "--recordings") == 0) count = std::max(1, std::atoi(argv[i + 1]));
  }

  auto game = bench::HeadlessGame();
  auto content = bench::CachedContent(*game, bench::ContentRoot());
  bench::NewSampleGame(*content);

  std::vector<std::vector<uint8_t>> stored;
  for (int32_t seed = 1; seed <= count; ++seed) stored.push_back(RecordingBytes(seed));

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int64_t won = 0, lost = 0, undecided = 0, events = 0;
  uint64_t digest = 14695981039346656037ull;
  for (int64_t battle = 0; battle < runs; ++battle) {
    std::shared_ptr<Game_BattleRecording> recording = Read(stored[static_cast<size_t>(battle % count)]);
    BattleEmulator emulator(nullptr, recording);
    const BattleEmulationReport report = emulator.Emulate();
    won += report.result == BattleEmulationReport::kWon;
    lost += report.result == BattleEmulationReport::kLost;
    undecided += report.result == BattleEmulationReport::kUndecided;
    events += static_cast<int64_t>(recording->replay_cursor);
    digest = (digest ^ static_cast<uint64_t>(report.result)) * 1099511628211ull;
    digest = (digest ^ static_cast<uint64_t>(recording->replay_cursor)) * 1099511628211ull;
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%lld emulated battles in %.2f s (%lld won, %lld lost, %lld undecided), digest %016llx\n",
              static_cast<long long>(runs), elapsed, static_cast<long long>(won), static_cast<long long>(lost),
              static_cast<long long>(undecided), static_cast<unsigned long long>(digest));
  std::printf("emulated battles per second: %.0f\n", static_cast<double>(runs) / elapsed);
  std::printf("replayed inputs per second: %.0f\n", static_cast<double>(events) / elapsed);
  return 0;
}
