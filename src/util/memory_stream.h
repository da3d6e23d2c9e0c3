#pragma once
// A growable stream over bytes in memory, readable, writable and seekable.
#include <cstdint>
#include <vector>

#include "util/stream.h"

namespace Common {

class MemoryStream : public Stream {
 public:
  explicit MemoryStream(size_t capacity = 0);
  // A stream over the given bytes, positioned at 0.
  explicit MemoryStream(std::vector<uint8_t> bytes);

  bool CanRead() const override { return true; }
  bool CanWrite() const override { return true; }
  bool CanSeek() const override { return true; }
  int64_t Length() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const override { return position_; }
  void SetPosition(int64_t position) override;
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;

  void SetLength(int64_t length);
  size_t Capacity() const { return bytes_.capacity(); }
  const uint8_t* data() const { return bytes_.data(); }
  // A copy of the whole content, whatever the position.
  std::vector<uint8_t> ToArray() const { return bytes_; }
  // Hands the content over; the stream is empty afterwards.
  std::vector<uint8_t> Release();

 private:
  std::vector<uint8_t> bytes_;
  int64_t position_ = 0;
};

}  // namespace Common
