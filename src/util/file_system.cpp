/*
 * Puts plain string paths in front of std::filesystem and a few POSIX calls. Where a failure is to
 * be thrown, the std::error_code goes through Check to Fail, which builds one message from the
 * action, the path and the system's text. IsFile, IsFolder and AvailableSpace answer with a value
 * instead. Copy and Move end with a sync, Copy of the new file and Move of the folders whose
 * entries the rename changed.
 */
#include "util/file_system.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "util/io_errors.h"

namespace fs = std::filesystem;

namespace Common::FileSystem {
namespace {

// Comparing with std::errc matches by meaning, so a missing file is recognised both in codes from
// std::filesystem and in those built from errno below.
[[noreturn]] void Fail(const char* what, const std::string& path, const std::error_code& error) {
  std::string message = std::string(what) + " " + path + ": " + error.message();
  if (error == std::errc::no_such_file_or_directory) throw FileNotFoundError(message);
  throw IOError(message);
}

void Check(const char* what, const std::string& path, const std::error_code& error) {
  if (error) Fail(what, path, error);
}

std::vector<std::string> Names(const std::string& folder, bool folders) {
  std::error_code error;
  std::vector<std::string> names;
  // The error stops the loop and is checked after it, so a listing that breaks off midway throws
  // instead of returning part of the names. An entry whose kind cannot be read counts as not a
  // folder.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    if (it->is_directory(kind_error) == folders) names.push_back(it->path().filename().string());
  }
  Check("cannot list", folder, error);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string FullPath(const std::string& path) {
  fs::path full = fs::absolute(path).lexically_normal();
  // Normalising keeps a trailing separator: "/data/x/../y/" becomes "/data/y/", which has no file
  // name, and its parent is "/data/y". The root has no file name either and must stay as it is.
  if (!full.has_filename() && full != full.root_path()) full = full.parent_path();
  return full.string();
}

bool IsFile(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

void CreateFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  Check("cannot create folder", path, error);
}

void CreateParentFolder(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  // A bare file name has an empty parent, so there is nothing to create.
  if (!parent.empty() && !IsFolder(parent.string())) CreateFolder(parent.string());
}

std::vector<std::string> FileNames(const std::string& folder) { return Names(folder, false); }
std::vector<std::string> FolderNames(const std::string& folder) { return Names(folder, true); }

std::unique_ptr<Stream> Open(const std::string& path, FileMode mode, FileAccess access) {
  return std::make_unique<FileStream>(path, mode, access);
}

void Copy(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::none, error);
  Check("cannot copy", from + " to " + to, error);
  // A copy is on the device before anyone renames it into place.
  SyncFile(to);
}

void Move(const std::string& from, const std::string& to, bool overwrite) {
  if (!overwrite && fs::exists(to)) throw IOError("target exists: " + to);
  std::error_code error;
  fs::rename(from, to, error);
  Check("cannot move", from + " to " + to, error);
  // The new name is only lasting once its folder is on the device too.
  const fs::path target_folder = fs::path(to).parent_path();
  const fs::path source_folder = fs::path(from).parent_path();
  // The rename has already happened here, so an error from either sync leaves the file under its
  // new name. An empty parent stands for the current folder, and a move from a/x to a/y syncs
  // their folder once.
  SyncFolder(target_folder.empty() ? "." : target_folder.string());
  if (source_folder != target_folder) SyncFolder(source_folder.empty() ? "." : source_folder.string());
}

void (*sync_observer)(const char* what, const std::string& path) = nullptr;

void SyncFile(const std::string& path) {
  if (sync_observer) sync_observer("file", path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot sync", path, std::error_code(errno, std::generic_category()));
  const int result = ::fsync(fd);
  // Kept before close, which may overwrite errno and hide why fsync failed.
  const int failure = errno;
  ::close(fd);
  if (result != 0) Fail("cannot sync", path, std::error_code(failure, std::generic_category()));
}

void SyncFolder(const std::string& path) {
  if (sync_observer) sync_observer("folder", path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot sync", path, std::error_code(errno, std::generic_category()));
  const int result = ::fsync(fd);
  const int failure = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; that is no failure of this move.
  if (result != 0 && failure != EINVAL && failure != ENOTSUP) {
    Fail("cannot sync", path, std::error_code(failure, std::generic_category()));
  }
}

// A path that does not exist is no error, here or in RemoveTree.
void Remove(const std::string& path) {
  std::error_code error;
  fs::remove(path, error);
  Check("cannot delete", path, error);
}

void RemoveTree(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  Check("cannot delete", path, error);
}

int64_t Size(const std::string& path) {
  std::error_code error;
  auto size = fs::file_size(path, error);
  Check("cannot query", path, error);
  return static_cast<int64_t>(size);
}

DateTimeOffset LastWriteTime(const std::string& path) {
  std::error_code error;
  auto written = fs::last_write_time(path, error);
  Check("cannot query", path, error);
  // The file clock may count from another epoch, so to_sys converts the time before the cast fits
  // it to the system clock's tick.
  return DateTimeOffset::FromUtc(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written)));
}

int64_t AvailableSpace(const std::string& path) {
  std::error_code error;
  fs::space_info space = fs::space(path, error);
  return error ? -1 : static_cast<int64_t>(space.available);
}

}  // namespace Common::FileSystem
