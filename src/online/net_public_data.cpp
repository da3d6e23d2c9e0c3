#include "online/net_public_data.h"

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/stream.h"

namespace {

// Entries of the record's fixed tables in its current form.
constexpr int32_t kPerkSlots = 8;
constexpr int32_t kOrderSlots = 4;
constexpr int32_t kResourceKinds = 11;
constexpr int32_t kPerkKeyBase = 15500;
constexpr int32_t kOrderKeyBase = 15600;
// A first integer at or above this is a version, below it the message count of the older form.
constexpr int32_t kVersionThreshold = 1000;
// The only actor count whose actor records are present.
constexpr int32_t kActorCount = 4;
// Integers of one auto-battle action.
constexpr int32_t kActionInts = 10;

void SkipInts(Common::BinaryReader& reader, int32_t count) {
  for (int32_t i = 0; i < count; ++i) reader.ReadInt32();
}

void SkipActor(Common::BinaryReader& reader) {
  reader.ReadInt32();   // actor id
  reader.ReadString();  // class name
  SkipInts(reader, 1 + 1 + 4 + 1);  // level, weapon, armours, costume
  SkipInts(reader, reader.ReadCount(sizeof(int32_t)));
  const int32_t actions = reader.ReadCount(kActionInts * sizeof(int32_t));
  SkipInts(reader, actions * kActionInts);
}

// Walks over one public record, in either form.
void SkipRecord(Common::BinaryReader& reader) {
  const int32_t first = reader.ReadInt32();
  const bool current = first >= kVersionThreshold;
  const int32_t messages = current ? reader.ReadCount(1) : first;
  if (messages < 0) throw Common::FormatError("negative message count in a public record");
  for (int32_t i = 0; i < messages; ++i) {
    reader.ReadString();
    SkipInts(reader, 4);
  }
  SkipInts(reader, 2 * reader.ReadCount(2 * sizeof(int32_t)));
  if (reader.ReadInt32() == kActorCount) {
    for (int32_t i = 0; i < kActorCount; ++i) SkipActor(reader);
  }
  reader.ReadInt32();  // battle background
  if (current) SkipInts(reader, reader.ReadCount(sizeof(int32_t)));
}

void WriteEmptyRecord(Common::BinaryWriter& writer) {
  writer.WriteInt32(Net_PublicData::kRecordVersion);
  writer.WriteInt32(0);
  writer.WriteInt32(kPerkSlots + kOrderSlots);
  for (int32_t i = 0; i < kPerkSlots; ++i) {
    writer.WriteInt32(kPerkKeyBase + i);
    writer.WriteInt32(0);
  }
  for (int32_t i = 0; i < kOrderSlots; ++i) {
    writer.WriteInt32(kOrderKeyBase + i);
    writer.WriteInt32(i + 1);
  }
  writer.WriteInt32(0);  // actors
  writer.WriteInt32(0);  // battle background
  writer.WriteInt32(kResourceKinds);
  for (int32_t i = 0; i < kResourceKinds; ++i) writer.WriteInt32(0);
}

}  // namespace

void Net_PublicData::binary_write(Common::BinaryWriter& writer) const {
  if (!saved_block_.empty()) {
    writer.WriteBytes(saved_block_.data(), saved_block_.size());
    return;
  }
  WriteEmptyRecord(writer);
  writer.WriteInt32(0);  // reserved
  writer.WriteInt32(0);  // friends
}

void Net_PublicData::binary_read(Common::BinaryReader& reader) {
  Common::Stream& stream = reader.BaseStream();
  const int64_t start = stream.Position();
  SkipRecord(reader);
  reader.ReadInt32();  // reserved
  const int32_t friends = reader.ReadInt32();
  for (int32_t i = 0; i < friends; ++i) {
    reader.ReadString();
    SkipRecord(reader);
  }
  const int64_t end = stream.Position();
  stream.SetPosition(start);
  saved_block_ = reader.ReadBytes(static_cast<int32_t>(end - start));
}
