#pragma once
// Database records to bytes and back, over a memory stream.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/memory_stream.h"

namespace record_bytes {

template <class Record>
std::vector<uint8_t> Bytes(const Record& record) {
  Common::MemoryStream stream;
  Common::BinaryWriter writer(stream);
  record.binary_write(writer);
  return stream.ToArray();
}

// A default record, then its binary_read of `bytes`; every byte must be used.
template <class Record>
Record Read(std::vector<uint8_t> bytes) {
  Common::MemoryStream stream(std::move(bytes));
  Common::BinaryReader reader(stream);
  Record record;
  record.binary_read(reader);
  if (stream.Position() != stream.Length()) throw std::runtime_error("record left bytes unread");
  return record;
}

// One case of a round-trip table: a record's bytes, and those bytes read into a record and written
// again, which must be the same.
struct RoundTripCase {
  std::string name;
  std::function<std::vector<uint8_t>()> write;
  std::function<std::vector<uint8_t>(std::vector<uint8_t>)> reread;
};

template <class Record>
RoundTripCase Case(std::string name, Record record) {
  return {std::move(name), [record] { return Bytes(record); },
          [](std::vector<uint8_t> bytes) { return Bytes(Read<Record>(std::move(bytes))); }};
}

// Bytes built field by field: int32s, then strings, in the order given to the calls.
class Fields {
 public:
  Fields() : writer_(stream_) {}
  Fields& Int32s(std::initializer_list<int32_t> values) {
    for (int32_t v : values) writer_.WriteInt32(v);
    return *this;
  }
  Fields& Strings(std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) writer_.WriteString(text);
    return *this;
  }
  std::vector<uint8_t> bytes() const { return stream_.ToArray(); }

 private:
  Common::MemoryStream stream_;
  Common::BinaryWriter writer_;
};

}  // namespace record_bytes
