#pragma once
// A buffered stream over a file of the operating system.
#include <cstdio>
#include <string>

#include "util/stream.h"

namespace Common {

// How a file is opened, with the values of the platform's file modes that the storage uses.
enum class FileMode : int32_t {
  CreateNew = 1,     // a new file; an existing one is an error
  Create = 2,        // a new or truncated file
  Open = 3,          // an existing file
  OpenOrCreate = 4,  // an existing file, or a new one
  Truncate = 5,      // an existing file, emptied
  Append = 6,        // writing continues at the end; a missing file is created
};

enum class FileAccess { Read, Write, ReadWrite };

class FileStream : public Stream {
 public:
  // Fails with FileNotFoundError when a mode that needs the file finds none, IOError otherwise.
  FileStream(const std::string& path, FileMode mode, FileAccess access, size_t buffer_size = 4096);
  ~FileStream() override;

  bool CanRead() const override { return access_ != FileAccess::Write; }
  bool CanWrite() const override { return access_ != FileAccess::Read; }
  bool CanSeek() const override { return seekable_; }
  int64_t Length() const override;
  int64_t Position() const override;
  void SetPosition(int64_t position) override;
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  void Flush() override;
  void Sync() override;

  const std::string& path() const { return path_; }

 private:
  void Fail(const char* what) const;

  std::string path_;
  FileAccess access_;
  FILE* file_ = nullptr;
  bool seekable_ = false;
};

}  // namespace Common
