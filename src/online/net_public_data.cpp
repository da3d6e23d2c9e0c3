#include "online/net_public_data.h"

#include "arena/public_data.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/stream.h"

namespace net_public_data {

// Walks over one public record, in either form, with the record's own reader and limits.
void SkipRecord(Common::BinaryReader& reader) {
  PublicData record;
  record.binary_read(reader);
  if (record.read_error) throw Common::FormatError(*record.read_error);
}

}  // namespace net_public_data

void Net_PublicData::binary_write(Common::BinaryWriter& writer) const {
  if (!saved_block_.empty()) {
    writer.WriteBytes(saved_block_.data(), saved_block_.size());
    return;
  }
  PublicData().binary_write(writer);
  writer.WriteInt32(0);  // reserved
  writer.WriteInt32(0);  // friends
}

void Net_PublicData::binary_read(Common::BinaryReader& reader) {
  Common::Stream& stream = reader.BaseStream();
  const int64_t start = stream.Position();
  net_public_data::SkipRecord(reader);
  reader.ReadInt32();  // reserved
  const int32_t friends = reader.ReadInt32();
  for (int32_t i = 0; i < friends; ++i) {
    reader.ReadString();
    net_public_data::SkipRecord(reader);
  }
  const int64_t end = stream.Position();
  stream.SetPosition(start);
  saved_block_ = reader.ReadBytes(static_cast<int32_t>(end - start));
}
