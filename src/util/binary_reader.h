#pragma once
// Reads the primitive fields of the binary record conventions from a stream (see BinaryWriter).
// Every failure is a Common::FormatError (io_errors.h); a truncated stream raises its
// EndOfStreamError. Lengths and counts are checked against the bytes left before anything is
// allocated, so a damaged or hostile file cannot exhaust memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/io_errors.h"

namespace Common {

class Stream;

class BinaryReader {
 public:
  // Reads from `stream`, which must outlive the reader.
  explicit BinaryReader(Stream& stream);
  // Reads from a stream the reader owns and closes with itself.
  explicit BinaryReader(std::unique_ptr<Stream> stream);
  BinaryReader(BinaryReader&&) noexcept;
  BinaryReader& operator=(BinaryReader&&) noexcept;
  ~BinaryReader();

  Stream& BaseStream() const { return *stream_; }

  uint8_t ReadByte();
  std::vector<uint8_t> ReadBytes(int32_t count);
  // Any non-zero byte is true.
  bool ReadBoolean();
  int16_t ReadInt16();
  uint16_t ReadUInt16();
  int32_t ReadInt32();
  uint32_t ReadUInt32();
  int64_t ReadInt64();
  uint64_t ReadUInt64();
  float ReadSingle();
  double ReadDouble();
  // One UTF-16 code unit stored as 1 to 3 UTF-8 bytes; malformed bytes read as U+FFFD.
  char16_t ReadChar();
  std::string ReadString();
  // A length prefix: more than 5 bytes or a negative value is a format error.
  int32_t Read7BitEncodedInt();

  // A 32-bit item count of a list, array or dictionary. Negative counts, and counts whose items
  // (each at least `min_item_bytes` long) cannot fit in the bytes left, are format errors.
  int32_t ReadCount(size_t min_item_bytes = 1);
  // Whether ReadCount could check against the bytes left (the stream can seek). Readers reserve
  // room for `count` items only then; otherwise they grow as the items arrive.
  bool CountsAreChecked() const;

 private:
  template <class T>
  T ReadRaw();
  // Fails unless `bytes` more bytes can still be read (always passes on a stream that cannot seek).
  void RequireBytes(uint64_t bytes, const char* what) const;

  std::unique_ptr<Stream> owned_;
  Stream* stream_;
};

}  // namespace Common
