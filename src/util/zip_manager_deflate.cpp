#include "util/zip_manager_deflate.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "util/file_manager.h"
#include "util/io_errors.h"
#include "util/stream.h"

using Common::FormatError;
using Common::Stream;

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

// Lets minizip read and write a storage stream. An exception cannot cross minizip's C code: the
// bridge keeps it, reports an error to minizip, and hands it on once minizip gives up.
class StreamBridge {
 public:
  explicit StreamBridge(Stream& stream) : stream_(stream) {
    functions_.zopen64_file = [](voidpf opaque, const void*, int) -> voidpf { return opaque; };
    functions_.zread_file = [](voidpf opaque, voidpf, void* buffer, uLong size) -> uLong {
      return self(opaque).guard(uLong(0), [&] { return uLong(self(opaque).stream_.Read(buffer, size)); });
    };
    functions_.zwrite_file = [](voidpf opaque, voidpf, const void* buffer, uLong size) -> uLong {
      return self(opaque).guard(uLong(0), [&] {
        self(opaque).stream_.Write(buffer, size);
        return size;
      });
    };
    functions_.ztell64_file = [](voidpf opaque, voidpf) -> ZPOS64_T {
      return self(opaque).guard(ZPOS64_T(-1), [&] { return ZPOS64_T(self(opaque).stream_.Position()); });
    };
    functions_.zseek64_file = [](voidpf opaque, voidpf, ZPOS64_T offset, int origin) -> long {
      return self(opaque).guard(-1L, [&] {
        Stream& target = self(opaque).stream_;
        const int64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? target.Position()
                             : origin == ZLIB_FILEFUNC_SEEK_END ? target.Length()
                                                                : 0;
        target.SetPosition(base + int64_t(offset));
        return 0L;
      });
    };
    functions_.zclose_file = [](voidpf, voidpf) -> int { return 0; };  // the owner closes the stream
    functions_.zerror_file = [](voidpf opaque, voidpf) -> int { return self(opaque).failure_ ? 1 : 0; };
    functions_.opaque = this;
  }
  StreamBridge(const StreamBridge&) = delete;
  StreamBridge& operator=(const StreamBridge&) = delete;

  zlib_filefunc64_def* functions() { return &functions_; }

  // Raises the stream's own failure when there was one, otherwise a format error.
  [[noreturn]] void fail(const std::string& what) {
    if (failure_) std::rethrow_exception(failure_);
    throw FormatError(what);
  }

 private:
  static StreamBridge& self(voidpf opaque) { return *static_cast<StreamBridge*>(opaque); }

  template <typename R, typename F>
  R guard(R on_error, F&& call) {
    try {
      return call();
    } catch (...) {
      failure_ = std::current_exception();
      return on_error;
    }
  }

  Stream& stream_;
  std::exception_ptr failure_;
  zlib_filefunc64_def functions_{};
};

std::string CleanName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name.substr(std::min(name.find_first_not_of('/'), name.size()));
}

std::string BareName(const std::string& name) { return name.substr(name.find_last_of("/\\") + 1); }

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  for (size_t from = 0; from <= path.size();) {
    const size_t slash = std::min(path.find('/', from), path.size());
    std::string part = path.substr(from, slash - from);
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    from = slash + 1;
  }
  return parts;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string path;
  for (const auto& part : parts) path += (path.empty() ? "" : "/") + part;
  return path;
}

// The storage name an archive entry goes to. Entries come from outside: a name that could lead
// out of the storage, or out of the destination, is refused.
std::string TargetName(const std::string& entry, const std::string& destination) {
  std::string name = entry;
  std::replace(name.begin(), name.end(), '\\', '/');
  std::vector<std::string> parts = Components(name);
  const bool drive = !parts.empty() && parts[0].size() >= 2 && parts[0][1] == ':' && std::isalpha(uint8_t(parts[0][0]));
  if (name.starts_with('/') || parts.empty() || drive || std::count(parts.begin(), parts.end(), "..") ||
      name.find('\0') != std::string::npos)
    throw FormatError("unsafe entry name in archive: " + entry);
  if (destination.empty()) return Join(parts);
  if (parts.size() < 2) throw FormatError("archive entry outside a top folder: " + entry);
  parts[0] = destination;
  while (parts[0].size() > 1 && parts[0].ends_with('/')) parts[0].pop_back();
  return Join(parts);
}

bool IsFolderEntry(const std::string& name) { return name.ends_with('/') || name.ends_with('\\'); }

// An archive open for reading.
class ZipReader {
 public:
  struct Entry {
    std::string name;
    int64_t size;
    unz64_file_pos position;
  };

  ZipReader(FileManager& storage, const std::string& archive)
      : stream_(storage.OpenStreamRead(archive)), bridge_(*stream_) {
    zip_ = unzOpen2_64(archive.c_str(), bridge_.functions());
    if (!zip_) bridge_.fail("not a zip archive: " + archive);
  }
  ~ZipReader() { unzClose(zip_); }
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Every entry, in archive order.
  std::vector<Entry> Entries() {
    std::vector<Entry> entries;
    int status = unzGoToFirstFile(zip_);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip_)) {
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
      std::string name(info.size_filename, '\0');
      Entry entry{{}, int64_t(info.uncompressed_size), {}};
      if (unzGetCurrentFileInfo64(zip_, nullptr, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK ||
          unzGetFilePos64(zip_, &entry.position) != UNZ_OK)
        break;
      entry.name = std::move(name);
      entries.push_back(std::move(entry));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) bridge_.fail("damaged zip directory");
    return entries;
  }

  // Writes the entry's bytes to the target; a damaged entry (bad data or checksum) is a FormatError.
  void Copy(const Entry& entry, Stream& target) {
    if (unzGoToFilePos64(zip_, &entry.position) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK)
      bridge_.fail("cannot open archive entry " + entry.name);
    std::vector<char> buffer(kCopyChunk);
    int read = 0;
    while ((read = unzReadCurrentFile(zip_, buffer.data(), unsigned(buffer.size()))) > 0)
      target.Write(buffer.data(), size_t(read));
    if (read < 0 || unzCloseCurrentFile(zip_) != UNZ_OK) bridge_.fail("damaged archive entry " + entry.name);
  }

 private:
  std::unique_ptr<Stream> stream_;
  StreamBridge bridge_;
  unzFile zip_ = nullptr;
};

// A new archive being written.
class ZipWriter {
 public:
  ZipWriter(FileManager& storage, const std::string& archive)
      : storage_(storage), stream_(storage.CreateFile(archive)), bridge_(*stream_) {
    zip_ = zipOpen2_64(archive.c_str(), APPEND_STATUS_CREATE, nullptr, bridge_.functions());
    if (!zip_) bridge_.fail("cannot write zip archive " + archive);
  }
  ~ZipWriter() {
    if (zip_) zipClose(zip_, nullptr);
  }
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Writes the directory and closes the archive.
  void Close() {
    const int status = zipClose(std::exchange(zip_, nullptr), nullptr);
    if (status != ZIP_OK) bridge_.fail("cannot finish zip archive");
    stream_->Flush();
  }

  // One entry from a stream, stamped with a time shown in local time.
  void AddEntry(const std::string& name, const Common::DateTimeOffset& time, Stream& source) {
    zip_fileinfo info{};
    SetDate(info.tmz_date, time);
    if (zipOpenNewFileInZip3_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                ZipManager_Deflate::kCompressionLevel, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                Z_DEFAULT_STRATEGY, nullptr, 0, /*zip64=*/0) != ZIP_OK)
      bridge_.fail("cannot add " + name + " to the archive");
    std::vector<char> buffer(kCopyChunk);
    for (size_t read; (read = source.Read(buffer.data(), buffer.size())) > 0;)
      if (zipWriteInFileInZip(zip_, buffer.data(), unsigned(read)) != ZIP_OK) bridge_.fail("cannot write " + name);
    if (zipCloseFileInZip(zip_) != ZIP_OK) bridge_.fail("cannot write " + name);
  }

  // A file under its cleaned storage name, folders kept.
  void AddFile(const std::string& file) {
    const std::string name = CleanName(file);
    auto source = storage_.OpenStreamRead(name);
    AddEntry(name, storage_.GetLastWriteTime(name), *source);
  }

  void AddFolder(const std::string& folder, bool recursive) {
    if (!storage_.DirectoryExists(folder)) return;
    for (const auto& file : storage_.GetFiles(folder, FileManager::kMatchAll)) AddFile(folder + "/" + file);
    if (!recursive) return;
    for (const auto& sub : storage_.GetSubfolders(folder, true)) AddFolder(folder + "/" + sub, false);
  }

 private:
  static void SetDate(tm_zip& date, const Common::DateTimeOffset& time) {
    const std::time_t local = std::time_t(time.ToUnixTimeSeconds() + time.offset.count());
    std::tm parts{};
    gmtime_r(&local, &parts);
    if (parts.tm_year < 80) {  // zip dates start in 1980
      date = {0, 0, 0, 1, 0, 1980};
      return;
    }
    date = {uInt(parts.tm_sec), uInt(parts.tm_min), uInt(parts.tm_hour), uInt(parts.tm_mday), uInt(parts.tm_mon),
            uInt(parts.tm_year + 1900)};
  }

  FileManager& storage_;
  std::unique_ptr<Stream> stream_;
  StreamBridge bridge_;
  zipFile zip_ = nullptr;
};

}  // namespace

void ZipManager_Deflate::extractFile(const std::string& archive, const std::string& destination,
                                     const std::vector<std::string>& exclusions) {
  set_longOperationState(0);
  ZipReader zip(storage(), archive);
  const auto excluded = [&](const std::string& name) {
    return std::find(exclusions.begin(), exclusions.end(), BareName(name)) != exclusions.end();
  };

  // Every name is checked before anything is written.
  struct Target {
    ZipReader::Entry entry;
    std::string name;
  };
  std::vector<Target> targets;
  int64_t total = 0;
  for (auto& entry : zip.Entries()) {
    if (excluded(entry.name)) continue;
    total += entry.size;
    if (IsFolderEntry(entry.name)) continue;
    std::string name = TargetName(entry.name, destination);
    targets.push_back({std::move(entry), std::move(name)});
  }

  int64_t done = 0;
  for (const auto& target : targets) {
    const size_t slash = target.name.find_last_of('/');
    if (slash != std::string::npos && !storage().DirectoryExists(target.name.substr(0, slash)))
      storage().CreateDirectory(target.name.substr(0, slash));
    auto file = storage().CreateFile(target.name);
    zip.Copy(target.entry, *file);
    file->Flush();
    done += target.entry.size;
    if (total > 0) set_longOperationState(float(double(done) / double(total)));
  }
  set_longOperationState(1);
}

int64_t ZipManager_Deflate::getExtractedSize(const std::string& archive, std::vector<std::string>& names) {
  ZipReader zip(storage(), archive);
  int64_t total = 0;
  names.clear();
  for (const auto& entry : zip.Entries()) {
    total += entry.size;
    names.push_back(entry.name);
  }
  return total;
}

void ZipManager_Deflate::packFile(const std::string& archive, const std::string& file) {
  ZipWriter zip(storage(), archive);
  const auto stamp = storage().GetLastWriteTime(archive);
  auto source = storage().OpenStreamRead(file);
  zip.AddEntry(BareName(CleanName(file)), stamp, *source);
  zip.Close();
}

void ZipManager_Deflate::packFolders(const std::string& archive, const std::vector<std::string>& paths,
                                     bool recursive) {
  ZipWriter zip(storage(), archive);
  for (const auto& path : paths) {
    if (storage().FileExists(path))
      zip.AddFile(path);
    else
      zip.AddFolder(path, recursive);
  }
  zip.Close();
}
