/*
 * Decodes scalars, byte blocks, strings and item counts from a Stream. Fixed-width values go
 * through ReadRaw, while variable-sized ones first pass their size to RequireBytes, so a bad
 * prefix throws early. Nothing is buffered here: each read advances the stream, so fields must be
 * read in the order they were written, and a throw leaves the bytes already taken consumed.
 */
#include "util/binary_reader.h"

#include <bit>
#include <cstring>

#include "util/stream.h"

namespace Common {

BinaryReader::BinaryReader(Stream& stream) : stream_(&stream) {}
// owned_ is declared before stream_ and so is initialised first; the pointer must come from
// owned_, because the parameter is null after the move.
BinaryReader::BinaryReader(std::unique_ptr<Stream> stream) : owned_(std::move(stream)), stream_(owned_.get()) {}
// A move transfers owned_ and copies stream_, which stays valid because the Stream object itself
// keeps its address.
BinaryReader::BinaryReader(BinaryReader&&) noexcept = default;
BinaryReader& BinaryReader::operator=(BinaryReader&&) noexcept = default;
// Defaulted here because destroying owned_ needs the complete Stream type, which the header only
// forward-declares.
BinaryReader::~BinaryReader() = default;

template <class T>
T BinaryReader::ReadRaw() {
  static_assert(std::endian::native == std::endian::little, "the record files are little-endian");
  unsigned char bytes[sizeof(T)];
  stream_->ReadExact(bytes, sizeof(T));
  T value;
  // Copying avoids alignment and aliasing trouble; the bytes 34 12 become 0x1234 in a uint16_t.
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

void BinaryReader::RequireBytes(uint64_t bytes, const char* what) const {
  int64_t left = stream_->Remaining();
  // A negative value means the length is unknown and the check is skipped; testing it first also
  // keeps the cast from turning it into a huge limit.
  if (left >= 0 && bytes > static_cast<uint64_t>(left)) {
    throw FormatError(std::string(what) + " larger than the bytes left in the stream");
  }
}

uint8_t BinaryReader::ReadByte() { return ReadRaw<uint8_t>(); }

std::vector<uint8_t> BinaryReader::ReadBytes(int32_t count) {
  if (count < 0) throw FormatError("negative byte count");
  RequireBytes(static_cast<uint64_t>(count), "byte count");
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  stream_->ReadExact(bytes.data(), bytes.size());
  return bytes;
}

bool BinaryReader::ReadBoolean() { return ReadByte() != 0; }
int16_t BinaryReader::ReadInt16() { return ReadRaw<int16_t>(); }
uint16_t BinaryReader::ReadUInt16() { return ReadRaw<uint16_t>(); }
int32_t BinaryReader::ReadInt32() { return ReadRaw<int32_t>(); }
uint32_t BinaryReader::ReadUInt32() { return ReadRaw<uint32_t>(); }
int64_t BinaryReader::ReadInt64() { return ReadRaw<int64_t>(); }
uint64_t BinaryReader::ReadUInt64() { return ReadRaw<uint64_t>(); }
float BinaryReader::ReadSingle() { return ReadRaw<float>(); }
double BinaryReader::ReadDouble() { return ReadRaw<double>(); }

char16_t BinaryReader::ReadChar() {
  constexpr char16_t kReplacement = 0xFFFD;
  uint8_t lead = ReadByte();
  if (lead < 0x80) return lead;
  int continuation;
  char32_t value;
  char32_t smallest;
  // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation = 1, value = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation = 2, value = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    throw FormatError("a character field cannot hold a character outside the basic plane");
  } else {
    return kReplacement;
  }
  for (int i = 0; i < continuation; ++i) {
    uint8_t next = ReadByte();
    // The byte that failed the test is already consumed, so the next read starts after it.
    if ((next & 0xC0) != 0x80) return kReplacement;
    value = (value << 6) | (next & 0x3F);
  }
  // Rejects overlong forms and surrogates. E2 82 AC gives 2, then 0x82, then 0x20AC and passes; E0
  // 80 80 gives 0, below 0x800, and is replaced.
  if (value < smallest || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  return static_cast<char16_t>(value);
}

std::string BinaryReader::ReadString() {
  int32_t length = Read7BitEncodedInt();
  if (length < 0) throw FormatError("negative string length");
  RequireBytes(static_cast<uint64_t>(length), "string length");
  std::string text(static_cast<size_t>(length), '\0');
  stream_->ReadExact(text.data(), text.size());
  return text;
}

int32_t BinaryReader::Read7BitEncodedInt() {
  uint32_t value = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    uint8_t byte = ReadByte();
    // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. The value is
    // unsigned so that the fifth byte's shift by 28 is well defined.
    value |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return static_cast<int32_t>(value);
  }
  throw FormatError("length prefix longer than 5 bytes");
}

bool BinaryReader::CountsAreChecked() const { return stream_->CanSeek(); }

int32_t BinaryReader::ReadCount(size_t min_item_bytes) {
  int32_t count = ReadInt32();
  if (count < 0) throw FormatError("negative count");
  // Widening before the multiplication matters: 0x40000000 items of 4 bytes would wrap to 0 in 32
  // bits and pass the check.
  RequireBytes(static_cast<uint64_t>(count) * min_item_bytes, "count");
  return count;
}

}  // namespace Common
