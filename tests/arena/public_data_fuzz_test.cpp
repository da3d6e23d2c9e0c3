// Another player's record is outside input: damaged or hostile bytes must never crash the reader,
// throw out of it, or make it ask for more memory than the record could justify. The program's
// allocations are counted while a record is read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <random>

#include "arena/public_data.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace public_data_fuzz {

// Counted only while `counting` is set, on the thread that set it.
thread_local bool counting = false;
thread_local size_t largest = 0;
thread_local size_t total = 0;

void* Allocate(size_t size) {
  if (counting) {
    largest = std::max(largest, size);
    total += size;
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace public_data_fuzz

void* operator new(size_t size) { return public_data_fuzz::Allocate(size); }
void* operator new[](size_t size) { return public_data_fuzz::Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return public_data_fuzz::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

constexpr int kRecords = 100000;

std::vector<uint8_t> Written(const PublicData& record) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  record.binary_write(writer);
  return stream.ToArray();
}

// A full record: messages, shared pairs, four actors with bonuses and rules.
PublicData FullRecord() {
  PublicData record;
  record.messages = {{"left by the well", 3, 4, 2, -1}, {"beware", 9, 1, 5, 7}};
  record.shared_variables = {{40, 1}, {41, 0}, {42, 3}};
  for (int32_t id = 1; id <= 4; ++id) {
    PublicData::PublicActorData actor;
    actor.actor_id = id;
    actor.class_name = "Knight";
    actor.level = 7;
    actor.weapon_id = 21;
    actor.armor_ids = {22, 0, 23, 0};
    actor.costume_id = 103;
    actor.stat_bonus = {2, 2, 0, 4, 0, 0, 2, 0};
    actor.auto_actions.resize(3);
    record.actors.push_back(actor);
  }
  record.equipped_perks = {3, 5, 0, 0, 0, 0, 0, 0};
  record.battleback_id = 288;
  return record;
}

// The same actors in the older form: no version, no resource maxima.
std::vector<uint8_t> OlderForm(const std::vector<uint8_t>& current) {
  std::vector<uint8_t> old(current.begin() + 4, current.end() - 4 * (1 + PublicData::kResourceKinds));
  return old;
}

// Values a hostile record would put in a count.
constexpr int32_t kHostile[] = {0, 1, -1, 4, 5, 999, 1000, 2760, 0x7fffffff, INT32_MIN, 0x40000000, 0x10000};

std::vector<uint8_t> Mutated(const std::vector<uint8_t>& base, std::mt19937& random) {
  std::vector<uint8_t> bytes = base;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0:  // a flipped byte
        bytes[at] ^= static_cast<uint8_t>(1 + random() % 255);
        break;
      case 1: {  // a hostile integer at any offset
        const int32_t value = kHostile[random() % std::size(kHostile)];
        for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        break;
      }
      case 2:  // cut short
        bytes.resize(at);
        break;
      case 3:  // bytes left out
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), at + 1 + random() % 8)));
        break;
      default:  // bytes put in
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), 1 + random() % 8,
                     static_cast<uint8_t>(random()));
    }
  }
  return bytes;
}

TEST(PublicDataFuzz, MutatedRecordsNeverCrashThrowOrAllocateBeyondASmallBound) {
  const std::vector<uint8_t> current = Written(FullRecord());
  const std::vector<std::vector<uint8_t>> bases = {current, OlderForm(current)};
  // A record this size may justify a few kilobytes of messages, pairs and rules; a count honoured
  // beyond the bytes would ask for megabytes or more.
  constexpr size_t kLargestAllocation = 64 * 1024;
  constexpr size_t kTotalPerRecord = 256 * 1024;
  // The count sees the program's allocations (the replaced operator new is the one in use).
  public_data_fuzz::largest = 0;
  public_data_fuzz::counting = true;
  auto probe = std::make_unique<std::vector<uint8_t>>(kLargestAllocation + 1);
  public_data_fuzz::counting = false;
  ASSERT_GT(public_data_fuzz::largest, kLargestAllocation);
  probe.reset();
  std::mt19937 random(20261218);
  size_t failures = 0;
  for (int n = 0; n < kRecords; ++n) {
    Common::MemoryStream stream(Mutated(bases[static_cast<size_t>(n) % bases.size()], random));
    Common::BinaryReader reader(stream);
    PublicData record;
    public_data_fuzz::largest = public_data_fuzz::total = 0;
    public_data_fuzz::counting = true;
    try {
      record.binary_read(reader);
    } catch (...) {
      public_data_fuzz::counting = false;
      FAIL() << "record " << n << " threw out of the reader";
    }
    public_data_fuzz::counting = false;
    failures += record.read_error.has_value();
    ASSERT_LE(public_data_fuzz::largest, kLargestAllocation) << "record " << n;
    ASSERT_LE(public_data_fuzz::total, kTotalPerRecord) << "record " << n;
    // What was read stays within the record's limits.
    ASSERT_TRUE(record.actors.empty() || record.actors.size() == 4u) << "record " << n;
    ASSERT_LE(record.messages.size(), size_t{PublicData::kMaxMessages});
    ASSERT_LE(record.shared_variables.size(), size_t{PublicData::kMaxPairs});
  }
  // Most mutations break the record; some leave it readable. Both kinds must have been fed.
  EXPECT_GT(failures, size_t{kRecords / 4});
  EXPECT_LT(failures, size_t{kRecords});
}

}  // namespace
