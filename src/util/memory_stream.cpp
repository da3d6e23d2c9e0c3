/*
 * Keeps the content in one vector with a single position that reads and writes share and advance.
 * The position may lie past the end: Read then returns 0, and Write fills the gap first.
 */
#include "util/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "util/io_errors.h"

namespace Common {

MemoryStream::MemoryStream(size_t capacity) { bytes_.reserve(capacity); }

MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

void MemoryStream::SetPosition(int64_t position) {
  if (position < 0) throw IOError("negative stream position");
  position_ = position;
}

size_t MemoryStream::Read(void* buffer, size_t count) {
  int64_t left = Length() - position_;
  if (left <= 0 || count == 0) return 0;
  size_t n = count < static_cast<uint64_t>(left) ? count : static_cast<size_t>(left);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += static_cast<int64_t>(n);
  return n;
}

void MemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t at = static_cast<size_t>(position_);
  if (at > bytes_.size()) bytes_.resize(at);  // writing past the end leaves zeros between
  // The overlap is overwritten and the rest appended: with 5 bytes and position 3, writing 4
  // replaces 2, adds 2 and leaves both length and position at 7.
  size_t overlap = std::min(count, bytes_.size() - at);
  if (overlap > 0) std::memcpy(bytes_.data() + at, bytes, overlap);
  bytes_.insert(bytes_.end(), bytes + overlap, bytes + count);
  position_ = static_cast<int64_t>(at + count);
}

void MemoryStream::SetLength(int64_t length) {
  if (length < 0) throw IOError("negative stream length");
  bytes_.resize(static_cast<size_t>(length));
  // Shortening pulls the position back to the new end; lengthening leaves it alone.
  if (position_ > length) position_ = length;
}

std::vector<uint8_t> MemoryStream::Release() {
  position_ = 0;
  return std::exchange(bytes_, {});
}

}  // namespace Common
