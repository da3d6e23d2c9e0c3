// Writing and reading a 1 MB record file, against a plain memcpy of the same bytes.
// Each result carries `x_memcpy`: its throughput as a fraction of memcpy's (1.0 = as fast).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "util/binary_extensions.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"

namespace {

// A record shaped like the game's: integers, a float, a flag, a name and a small list.
struct Entry : IBinarizable {
  int32_t id = 0;
  int32_t x = 0;
  float speed = 0;
  bool active = false;
  std::string name;
  std::vector<int32_t> tags;
  void binary_write(Common::BinaryWriter& w) const override {
    w.WriteInt32(id);
    w.WriteInt32(x);
    w.WriteSingle(speed);
    w.WriteBoolean(active);
    w.WriteString(name);
    BinaryExtensions::binary_write(tags, w);
  }
  void binary_read(Common::BinaryReader& r) override {
    id = r.ReadInt32();
    x = r.ReadInt32();
    speed = r.ReadSingle();
    active = r.ReadBoolean();
    name = r.ReadString();
    tags = BinaryExtensions::ReadListInt32(r);
  }
};

struct RecordFile : IBinarizable {
  std::vector<Entry> entries;
  void binary_write(Common::BinaryWriter& w) const override { BinaryExtensions::binary_write(entries, w); }
  void binary_read(Common::BinaryReader& r) override { entries = BinaryExtensions::ReadValueList<Entry>(r); }
};

constexpr size_t kFileBytes = 1 << 20;

// Entries of 64 bytes each until the file holds 1 MB.
const RecordFile& Sample() {
  static const RecordFile file = [] {
    RecordFile made;
    for (int i = 0; i < static_cast<int>(kFileBytes / 64); ++i) {
      Entry entry;
      entry.id = i;
      entry.x = i * 7;
      entry.speed = i * 0.5f;
      entry.active = i % 2 == 0;
      entry.name = "entry name " + std::string(25 - std::to_string(i).size(), '-') + std::to_string(i);
      entry.tags = {i, -i};
      made.entries.push_back(std::move(entry));
    }
    return made;
  }();
  return file;
}

size_t SampleBytes() {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  Sample().binary_write(writer);
  return static_cast<size_t>(stream.Length());
}

// Seconds for one memcpy of `bytes`, the best of many runs.
double MemcpySeconds(size_t bytes) {
  std::vector<char> from(bytes, 1), to(bytes);
  double best = 1e9;
  for (int run = 0; run < 200; ++run) {
    auto start = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// Runs `step` in the benchmark loop and reports bytes per second and the memcpy ratio.
template <class Step>
void Measure(benchmark::State& state, Step step) {
  const size_t bytes = SampleBytes();
  const double memcpy_seconds = MemcpySeconds(bytes);
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) step();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["x_memcpy"] = memcpy_seconds / seconds;
}

std::string BenchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rpg-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = SampleBytes();
  std::vector<char> from(bytes, 1), to(bytes);
  Measure(state, [&] {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  });
}

void BM_SerialiseToMemory(benchmark::State& state) {
  Measure(state, [] {
    Common::MemoryStream stream(FileManager::kMemoryStreamCapacity);
    Common::BinaryWriter writer(stream);
    Sample().binary_write(writer);
    benchmark::DoNotOptimize(stream.data());
  });
}

void BM_ParseFromMemory(benchmark::State& state) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  Sample().binary_write(writer);
  Measure(state, [&] {
    stream.SetPosition(0);
    Common::BinaryReader reader(stream);
    RecordFile file;
    file.binary_read(reader);
    benchmark::DoNotOptimize(file.entries.data());
  });
}

// writeToFile: serialise, write a temporary file, put it on the device, rename it over the target.
void BM_WriteRecordFile(benchmark::State& state) {
  std::string folder = BenchFolder();
  {
    FileManager_StorageFolder storage(folder, true);
    Measure(state, [&] { storage.writeToFile("records.bin", Sample()); });
  }
  std::filesystem::remove_all(folder);
}

// readFromFile: one copy of the file into memory, then parse.
void BM_ReadRecordFile(benchmark::State& state) {
  std::string folder = BenchFolder();
  {
    FileManager_StorageFolder storage(folder, true);
    storage.writeToFile("records.bin", Sample());
    Measure(state, [&] {
      RecordFile file = storage.readFromFile<RecordFile>("records.bin");
      benchmark::DoNotOptimize(file.entries.data());
    });
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_SerialiseToMemory);
BENCHMARK(BM_ParseFromMemory);
BENCHMARK(BM_WriteRecordFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadRecordFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
