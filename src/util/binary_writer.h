#pragma once
// Writes the primitive fields of the binary record conventions to a stream: little-endian
// integers and floats, one-byte booleans, characters as UTF-8 of one UTF-16 unit, and strings
// as a 7-bit-encoded byte length followed by the UTF-8 bytes.
#include <cstdint>
#include <memory>
#include <string_view>

namespace Common {

class Stream;

class BinaryWriter {
 public:
  // Writes to `stream`, which must outlive the writer.
  explicit BinaryWriter(Stream& stream);
  // Writes to a stream the writer owns and closes with itself.
  explicit BinaryWriter(std::unique_ptr<Stream> stream);
  BinaryWriter(BinaryWriter&&) noexcept;
  BinaryWriter& operator=(BinaryWriter&&) noexcept;
  ~BinaryWriter();

  Stream& BaseStream() const { return *stream_; }

  void WriteByte(uint8_t value);
  void WriteBytes(const void* data, size_t count);
  void WriteBoolean(bool value);
  void WriteInt16(int16_t value);
  void WriteUInt16(uint16_t value);
  void WriteInt32(int32_t value);
  void WriteUInt32(uint32_t value);
  void WriteInt64(int64_t value);
  void WriteUInt64(uint64_t value);
  void WriteSingle(float value);
  void WriteDouble(double value);
  void WriteChar(char16_t value);
  void WriteString(std::string_view value);
  void Write7BitEncodedInt(int32_t value);
  void Flush();

 private:
  std::unique_ptr<Stream> owned_;
  Stream* stream_;
};

}  // namespace Common
