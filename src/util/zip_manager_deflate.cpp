#include "util/zip_manager_deflate.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cctype>
#include <ctime>
#include <exception>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "util/ext_generic.h"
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
    int64_t size;             // declared uncompressed size
    int64_t compressed_size;  // declared compressed size
    uint32_t crc;
    uint32_t method;
    bool encrypted;
    bool symbolic_link;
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
      Entry entry{{},
                  int64_t(std::min<ZPOS64_T>(info.uncompressed_size, INT64_MAX)),
                  int64_t(std::min<ZPOS64_T>(info.compressed_size, INT64_MAX)),
                  uint32_t(info.crc),
                  uint32_t(info.compression_method),
                  (info.flag & kEncryptedFlag) != 0,
                  IsSymbolicLink(info),
                  {}};
      if (unzGetCurrentFileInfo64(zip_, nullptr, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK ||
          unzGetFilePos64(zip_, &entry.position) != UNZ_OK)
        break;
      entry.name = std::move(name);
      entries.push_back(std::move(entry));
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) bridge_.fail("damaged zip directory");
    return entries;
  }

  // Writes the entry's bytes to the target. The entry is inflated here from its raw bytes so that
  // no more than its declared size is ever written: data beyond it are refused (EntryTooLarge),
  // and data that end short of it or fail their checksum are a FormatError.
  void Copy(const Entry& entry, Stream& target) {
    int method = 0, level = 0;
    if (unzGoToFilePos64(zip_, &entry.position) != UNZ_OK ||
        unzOpenCurrentFile2(zip_, &method, &level, /*raw=*/1) != UNZ_OK)
      bridge_.fail("cannot open archive entry " + entry.name);
    struct CloseEntry {
      unzFile zip;
      ~CloseEntry() { unzCloseCurrentFile(zip); }
    } close_entry{zip_};
    Inflater inflater(entry, target);
    std::vector<unsigned char> buffer(kCopyChunk);
    int read = 0;
    while ((read = unzReadCurrentFile(zip_, buffer.data(), unsigned(buffer.size()))) > 0)
      inflater.Feed(buffer.data(), size_t(read));
    if (read < 0) bridge_.fail("damaged archive entry " + entry.name);
    inflater.Finish();
  }

 private:
  static constexpr uLong kEncryptedFlag = 1;
  // Hosts whose "version made by" puts Unix file modes in the upper half of the attributes.
  static constexpr uLong kUnixHost = 3, kMacHost = 19;
  static constexpr uLong kFileTypeMask = 0170000, kSymbolicLinkType = 0120000;

  static bool IsSymbolicLink(const unz_file_info64& info) {
    const uLong host = (info.version >> 8) & 0xFF;
    return (host == kUnixHost || host == kMacHost) && ((info.external_fa >> 16) & kFileTypeMask) == kSymbolicLinkType;
  }

  // Stored or deflated bytes in, the entry's bytes out, checked against its declared size and CRC.
  class Inflater {
   public:
    Inflater(const Entry& entry, Stream& target) : entry_(entry), target_(target) {
      if (entry.method == Z_DEFLATED && inflateInit2(&z_, -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    }
    ~Inflater() {
      if (entry_.method == Z_DEFLATED) inflateEnd(&z_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    void Feed(const unsigned char* bytes, size_t size) {
      if (entry_.method != Z_DEFLATED) {
        Emit(bytes, size);
        return;
      }
      if (ended_) return;  // bytes after the end of the deflate stream are not the entry's
      z_.next_in = const_cast<Bytef*>(bytes);
      z_.avail_in = uInt(size);
      do {
        z_.next_out = out_.data();
        z_.avail_out = uInt(out_.size());
        const int status = inflate(&z_, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
          ended_ = true;
        } else if (status == Z_BUF_ERROR) {
          break;  // needs more input
        } else if (status != Z_OK) {
          throw FormatError("damaged archive entry " + entry_.name);
        }
        Emit(out_.data(), out_.size() - z_.avail_out);
      } while (!ended_ && (z_.avail_in > 0 || z_.avail_out == 0));
    }

    void Finish() {
      if ((entry_.method == Z_DEFLATED && !ended_) || written_ != entry_.size || crc_ != entry_.crc)
        throw FormatError("damaged archive entry " + entry_.name);
    }

   private:
    void Emit(const unsigned char* bytes, size_t size) {
      if (size == 0) return;
      if (int64_t(size) > entry_.size - written_)
        throw ZipManager_Deflate::EntryTooLarge("archive entry " + entry_.name + " holds more than its declared " +
                                                std::to_string(entry_.size) + " bytes");
      target_.Write(bytes, size);
      written_ += int64_t(size);
      crc_ = uint32_t(crc32(crc_, bytes, uInt(size)));
    }

    const Entry& entry_;
    Stream& target_;
    z_stream z_{};
    std::vector<unsigned char> out_ = std::vector<unsigned char>(kCopyChunk);
    bool ended_ = false;
    int64_t written_ = 0;
    uint32_t crc_ = uint32_t(crc32(0, nullptr, 0));
  };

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

namespace {

std::string FolderOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

// Beside the work folder: the files an extraction replaces, until it has completed (a folder of its
// own, so that no entry of the archive can take its name).
constexpr const char* kReplacedSuffix = "-replaced";

// A work folder of the storage that no other extraction uses.
std::string NewWorkFolder(FileManager& storage) {
  static std::atomic<uint64_t> counter{0};
  std::string name;
  do {
    name = std::string(ZipManager_Deflate::kWorkFolderPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
  } while (storage.DirectoryExists(name) || storage.FileExists(name));
  return name;
}

}  // namespace

void ZipManager_Deflate::extractFile(const std::string& archive, const std::string& destination,
                                     const std::vector<std::string>& exclusions) {
  set_longOperationState(0);
  refusals_.clear();
  ZipReader zip(storage(), archive);
  const auto excluded = [&](const std::string& name) {
    return std::find(exclusions.begin(), exclusions.end(), BareName(name)) != exclusions.end();
  };

  // Every entry is checked before anything is written; each refusal is reported.
  struct Target {
    ZipReader::Entry entry;
    std::string name;
  };
  std::vector<Target> targets;
  std::set<std::string> files, folders;  // lower case: the device's file system ignores case
  int64_t total = 0, files_total = 0;
  const auto refuse = [&](const std::string& entry, const std::string& why) {
    refusals_.push_back(entry + ": " + why);
  };
  for (auto& entry : zip.Entries()) {
    if (excluded(entry.name)) continue;
    total = entry.size > INT64_MAX - total ? INT64_MAX : total + entry.size;
    if (entry.symbolic_link) {
      refuse(entry.name, "symbolic link");
      continue;
    }
    if (IsFolderEntry(entry.name)) continue;
    std::string name;
    try {
      name = TargetName(entry.name, destination);
    } catch (const FormatError& error) {
      refuse(entry.name, error.what());
      continue;
    }
    if (entry.encrypted) refuse(entry.name, "encrypted");
    if (entry.method != 0 && entry.method != Z_DEFLATED)
      refuse(entry.name, "unknown compression method " + std::to_string(entry.method));
    if (entry.method == 0 && entry.compressed_size != entry.size)
      refuse(entry.name, "stored data do not match the declared size");
    const std::string key = Ext_Generic::ToLowerInvariant(name);
    if (files.count(key) || folders.count(key)) refuse(entry.name, "a second entry of the same name");
    files.insert(key);
    for (std::string folder = FolderOf(key); !folder.empty(); folder = FolderOf(folder)) {
      if (files.count(folder)) refuse(entry.name, "lies inside a file of the archive");
      folders.insert(folder);
    }
    files_total = entry.size > INT64_MAX - files_total ? INT64_MAX : files_total + entry.size;
    targets.push_back({std::move(entry), std::move(name)});
  }
  const int64_t space = storage().getAvailableSpace();
  if (space >= 0 && files_total > space - kFreeSpaceReserve)
    refuse(archive, "needs " + std::to_string(files_total) + " bytes, " + std::to_string(space) + " are free");
  if (!refusals_.empty()) {
    std::string report = "archive " + archive + " refused:";
    for (const auto& refusal : refusals_) report += "\n  " + refusal;
    throw Refused(report);
  }

  // Everything goes to a work folder first and is moved into place once the whole archive is out.
  const std::string work = NewWorkFolder(storage());
  try {
    int64_t done = 0;
    for (const auto& target : targets) {
      auto file = storage().CreateFile(work + "/" + target.name);
      zip.Copy(target.entry, *file);
      file->Flush();
      done += target.entry.size;
      if (total > 0) set_longOperationState(float(double(done) / double(total)));
    }
    // All or nothing: each file replaced is kept in the work folder until every new one is in
    // place, and put back when a move fails half-way.
    const std::string kept = work + kReplacedSuffix;
    std::vector<std::pair<std::string, bool>> moved;  // name, whether an older file was kept
    try {
      for (const auto& target : targets) {
        const std::string folder = FolderOf(target.name);
        if (!folder.empty() && !storage().DirectoryExists(folder)) storage().CreateDirectory(folder);
        const bool replaces = storage().FileExists(target.name);
        if (replaces) storage().RenameFile(target.name, kept + "/" + target.name, true);
        moved.emplace_back(target.name, replaces);
        storage().RenameFile(work + "/" + target.name, target.name, true);
      }
    } catch (...) {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        try {
          if (it->second) {
            if (storage().FileExists(kept + "/" + it->first)) storage().RenameFile(kept + "/" + it->first, it->first, true);
          } else {
            storage().DeleteFile(it->first);
          }
        } catch (...) {
          // the first failure is the one to report
        }
      }
      throw;
    }
  } catch (...) {
    try {
      storage().DeleteDirectory(work);
      storage().DeleteDirectory(work + kReplacedSuffix);
    } catch (...) {
      // the first failure is the one to report
    }
    throw;
  }
  storage().DeleteDirectory(work);
  storage().DeleteDirectory(work + kReplacedSuffix);
  set_longOperationState(1);
}

int64_t ZipManager_Deflate::getExtractedSize(const std::string& archive, std::vector<std::string>& names) {
  ZipReader zip(storage(), archive);
  int64_t total = 0;
  names.clear();
  for (const auto& entry : zip.Entries()) {
    // Declared sizes come from outside: the sum saturates rather than wraps.
    total = entry.size > INT64_MAX - total ? INT64_MAX : total + entry.size;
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
