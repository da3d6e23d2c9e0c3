#pragma once
// The failures of storage and binary records. Everything the storage or a record reader
// raises derives from IOError, so callers that only care about "the file is unusable" catch one type.
#include <stdexcept>
#include <string>

namespace Common {

// A platform failure: a file that cannot be opened, created, moved or written.
class IOError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file or folder that was expected to exist does not.
class FileNotFoundError : public IOError {
 public:
  using IOError::IOError;
};

// Bytes that do not follow the binary record conventions: a bad length prefix, a count that is
// negative or larger than the bytes left, a missing key. A damaged file raises this, never a crash.
class FormatError : public IOError {
 public:
  using IOError::IOError;
};

// A read past the end of the stream: a truncated file is a format error too.
class EndOfStreamError : public FormatError {
 public:
  EndOfStreamError() : FormatError("unexpected end of stream") {}
};

}  // namespace Common
