/*
 * Wraps a stdio stream around a descriptor opened with POSIX calls, so that the open flags are
 * exact while reads and writes stay buffered. The constructor either yields a usable stream or
 * throws, and the destructor closes it. Position and length are offered for regular files only,
 * and failures of the system calls are reported through Fail with the path and errno.
 */
#include "util/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "util/io_errors.h"

namespace Common {
namespace {

int OpenFlags(FileMode mode, FileAccess access) {
  int flags = access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
  switch (mode) {
    case FileMode::CreateNew: return flags | O_CREAT | O_EXCL;
    case FileMode::Create: return flags | O_CREAT | O_TRUNC;
    case FileMode::Open: return flags;
    case FileMode::OpenOrCreate: return flags | O_CREAT;
    case FileMode::Truncate: return flags | O_TRUNC;
    case FileMode::Append: return flags | O_CREAT | O_APPEND;
  }
  return flags;
}

// fdopen does not create or truncate, even with "wb", so those effects come from OpenFlags alone;
// this mode only has to agree with the descriptor's access.
const char* StdioMode(FileMode mode, FileAccess access) {
  if (access == FileAccess::Read) return "rb";
  if (mode == FileMode::Append) return access == FileAccess::Write ? "ab" : "a+b";
  return access == FileAccess::Write ? "wb" : "r+b";
}

}  // namespace

FileStream::FileStream(const std::string& path, FileMode mode, FileAccess access, size_t buffer_size)
    : path_(path), access_(access) {
  int fd = ::open(path.c_str(), OpenFlags(mode, access) | O_CLOEXEC, 0644);
  if (fd < 0) {
    // ENOENT also covers a missing parent folder, even in the modes that create the file.
    if (errno == ENOENT) throw FileNotFoundError("file not found: " + path);
    Fail("cannot open");
  }
  struct stat info {};
  // Opening a folder read-only succeeds on POSIX systems, so folders have to be refused by their
  // type.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    throw IOError("is a folder: " + path);
  }
  seekable_ = S_ISREG(info.st_mode);
  file_ = ::fdopen(fd, StdioMode(mode, access));
  // Until fdopen succeeds the descriptor belongs to this code and must be closed here; afterwards
  // fclose closes it.
  if (file_ == nullptr) {
    ::close(fd);
    Fail("cannot open");
  }
  // The buffer must be set before the first read or write on the stream.
  std::setvbuf(file_, nullptr, _IOFBF, buffer_size);
}

FileStream::~FileStream() {
  // fclose writes out what is still buffered, but its result is dropped; a caller that must know
  // the data arrived calls Flush or Sync first.
  if (file_ != nullptr) std::fclose(file_);
}

void FileStream::Fail(const char* what) const {
  throw IOError(std::string(what) + " " + path_ + ": " + std::strerror(errno));
}

int64_t FileStream::Length() const {
  if (!seekable_) throw IOError("stream cannot seek: " + path_);
  // fstat sees only what has left the buffer: after 10 bytes written to a new file it could still
  // report 0.
  if (std::fflush(file_) != 0) Fail("cannot flush");
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) Fail("cannot query");
  return static_cast<int64_t>(info.st_size);
}

int64_t FileStream::Position() const {
  if (!seekable_) throw IOError("stream cannot seek: " + path_);
  off_t position = ::ftello(file_);
  if (position < 0) Fail("cannot query");
  return static_cast<int64_t>(position);
}

void FileStream::SetPosition(int64_t position) {
  if (!seekable_ || position < 0) throw IOError("cannot seek: " + path_);
  if (::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) Fail("cannot seek");
}

size_t FileStream::Read(void* buffer, size_t count) {
  if (!CanRead()) throw IOError("stream is not readable: " + path_);
  size_t got = std::fread(buffer, 1, count, file_);
  // A short count at the end of the file is a normal result; only a stream error throws.
  if (got < count && std::ferror(file_)) Fail("cannot read");
  return got;
}

void FileStream::Write(const void* buffer, size_t count) {
  if (!CanWrite()) throw IOError("stream is not writable: " + path_);
  if (count == 0) return;  // an empty buffer may be null, which fwrite must not see
  if (std::fwrite(buffer, 1, count, file_) != count) Fail("cannot write");
}

void FileStream::Flush() {
  if (std::fflush(file_) != 0) Fail("cannot flush");
}

void FileStream::Sync() {
  // fsync covers only data the kernel already has, so the stdio buffer must be emptied first.
  Flush();
  if (::fsync(::fileno(file_)) != 0) Fail("cannot sync");
}

}  // namespace Common
