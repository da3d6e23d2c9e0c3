#pragma once
// A byte stream: the one interface the binary reader and writer, the storage and the zip code share.
#include <cstddef>
#include <cstdint>

namespace Common {

class Stream {
 public:
  virtual ~Stream() = default;
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  virtual bool CanRead() const = 0;
  virtual bool CanWrite() const = 0;
  virtual bool CanSeek() const = 0;

  // Length and position fail with IOError on a stream that cannot seek.
  virtual int64_t Length() const = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t position) = 0;

  // Reads up to `count` bytes; returns how many were read, 0 at the end.
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual void Write(const void* buffer, size_t count) = 0;
  // Hands buffered bytes to the operating system.
  virtual void Flush() {}
  // Flushes and waits until the bytes are on the device (used before a file replaces another).
  virtual void Sync() { Flush(); }

  // Reads exactly `count` bytes or fails with EndOfStreamError.
  void ReadExact(void* buffer, size_t count);
  // Copies the rest of this stream to `target`.
  void CopyTo(Stream& target);
  // Bytes between the position and the end; -1 when the stream cannot seek.
  int64_t Remaining() const;
};

}  // namespace Common
