/*
 * Encodes the fields that BinaryReader decodes and hands them straight to a Stream. Fixed-width
 * numbers go out as their in-memory bytes through WriteRaw, which is why the build insists on a
 * little-endian machine. Strings are a length prefix followed by their bytes, in two separate
 * writes. No field carries a type or name, so the order of calls is the format.
 */
#include "util/binary_writer.h"

#include <bit>
#include <cstring>
#include <string>

#include "util/io_errors.h"
#include "util/stream.h"
#include "util/utf16.h"

namespace Common {
namespace {

static_assert(std::endian::native == std::endian::little, "the record files are little-endian");

template <class T>
void WriteRaw(Stream& stream, T value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  stream.Write(bytes, sizeof(T));
}

}  // namespace

BinaryWriter::BinaryWriter(Stream& stream) : stream_(&stream) {}
// stream_ is taken from owned_, which is initialised first; the parameter is already empty by
// then.
BinaryWriter::BinaryWriter(std::unique_ptr<Stream> stream) : owned_(std::move(stream)), stream_(owned_.get()) {}
BinaryWriter::BinaryWriter(BinaryWriter&&) noexcept = default;
BinaryWriter& BinaryWriter::operator=(BinaryWriter&&) noexcept = default;
BinaryWriter::~BinaryWriter() = default;

void BinaryWriter::WriteByte(uint8_t value) { stream_->Write(&value, 1); }
void BinaryWriter::WriteBytes(const void* data, size_t count) { stream_->Write(data, count); }
void BinaryWriter::WriteBoolean(bool value) { WriteByte(value ? 1 : 0); }
void BinaryWriter::WriteInt16(int16_t value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteUInt16(uint16_t value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteInt32(int32_t value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteUInt32(uint32_t value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteInt64(int64_t value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteUInt64(uint64_t value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteSingle(float value) { WriteRaw(*stream_, value); }
void BinaryWriter::WriteDouble(double value) { WriteRaw(*stream_, value); }

void BinaryWriter::WriteChar(char16_t value) {
  std::string bytes;
  AppendUtf8(bytes, value);
  stream_->Write(bytes.data(), bytes.size());
}

void BinaryWriter::WriteString(std::string_view value) {
  // The prefix is a signed 32-bit number. Checking before the first write means a rejected string
  // leaves nothing in the stream.
  if (value.size() > static_cast<size_t>(INT32_MAX)) throw FormatError("string too long to write");
  Write7BitEncodedInt(static_cast<int32_t>(value.size()));
  stream_->Write(value.data(), value.size());
}

void BinaryWriter::Write7BitEncodedInt(int32_t value) {
  // Five groups of 7 bits cover 32 bits, so the buffer cannot overflow.
  uint8_t bytes[5];
  size_t n = 0;
  // The unsigned copy makes the shift bring in zeros, so the loop ends for negative values too,
  // after five bytes. 300 is written as AC 02: the low seven bits 0x2C with the continuation bit,
  // then 2.
  for (auto rest = static_cast<uint32_t>(value); ; rest >>= 7) {
    if (rest < 0x80) {
      bytes[n++] = static_cast<uint8_t>(rest);
      break;
    }
    bytes[n++] = static_cast<uint8_t>(rest | 0x80);
  }
  stream_->Write(bytes, n);
}

void BinaryWriter::Flush() { stream_->Flush(); }

}  // namespace Common
