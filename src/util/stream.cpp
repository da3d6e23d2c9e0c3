/*
 * Builds whole-buffer reads, copying and the remaining length on the virtual calls of a stream.
 */
#include "util/stream.h"

#include "util/io_errors.h"

namespace Common {

void Stream::ReadExact(void* buffer, size_t count) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    // Read may return fewer bytes than asked, so only 0 means the end.
    size_t got = Read(bytes, count);
    if (got == 0) throw EndOfStreamError();
    bytes += got;
    count -= got;
  }
}

void Stream::CopyTo(Stream& target) {
  uint8_t chunk[81920];
  for (size_t got; (got = Read(chunk, sizeof chunk)) > 0;) target.Write(chunk, got);
}

int64_t Stream::Remaining() const {
  if (!CanSeek()) return -1;
  int64_t left = Length() - Position();
  return left > 0 ? left : 0;
}

}  // namespace Common
