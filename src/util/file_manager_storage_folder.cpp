/*
 * Carries out the storage operations on a base folder of the device, turning names into full
 * platform paths with getWinPath. Absolute paths pass through it unchanged, which lets the results
 * of folder listings and walks be fed back into most other methods. Without backup permission, new
 * and copied files are marked as they appear, while a background thread marks the older ones. That
 * thread works on its own copy of the folder path and is joined before another is started or the
 * object goes away.
 */
#include "util/file_manager_storage_folder.h"

#include <filesystem>

#include "platform/folders.h"
#include "util/file_system.h"
#include "util/find_files_pattern_to_regex.h"
#include "util/stream.h"

namespace fs = std::filesystem;
namespace FileSystem = Common::FileSystem;

namespace {

// `path` with the folder's full path removed from its front and the separators around it trimmed.
std::string RelativeTo(const std::string& path, const std::string& folder) {
  // With the folder "/data", the path "/data/saves/old" gives "saves/old"; a path that does not
  // start with the folder only loses its outer separators.
  std::string rest = path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
  size_t first = rest.find_first_not_of("\\/");
  if (first == std::string::npos) return {};
  return rest.substr(first, rest.find_last_not_of("\\/") - first + 1);
}

}  // namespace

FileManager_StorageFolder::FileManager_StorageFolder(const std::string& path, bool allow_backup)
    : allow_backup_(allow_backup) {
  save_method_ = SaveMethod::StorageFolder;
  // Runs after allow_backup_ is set, because initialize reads it to decide whether to start the
  // backup pass.
  setBaseFolder(path);
}

// The thread is the last member and so is destroyed first. Its destructor joins, which keeps the
// other members alive until the pass has ended.
FileManager_StorageFolder::~FileManager_StorageFolder() = default;

void FileManager_StorageFolder::setBaseFolder(const std::string& path) {
  base_folder_ = FileSystem::FullPath(path.empty() ? kCurrentFolderName : path);
  initialize();
}

void FileManager_StorageFolder::initialize() {
  if (!FileSystem::IsFolder(base_folder_)) FileSystem::CreateFolder(base_folder_);
  if (!allow_backup_) {
    // Assigning over a running jthread would join it only after the new thread had been created,
    // so this explicit join is what keeps two passes from overlapping.
    if (backup_pass_.joinable()) backup_pass_.join();
    // The folder is captured by value because setBaseFolder assigns base_folder_ before it joins
    // the old pass, which may still be running.
    backup_pass_ = std::jthread([this, folder = base_folder_] {
      // An exception that left the thread's function would end the whole process through
      // std::terminate.
      try {
        ignoreCloudFilesInFolder(folder);
      } catch (...) {
        // The pass is best effort: the next start marks what this one missed.
      }
    });
  }
  initialized_ = true;
}

void FileManager_StorageFolder::ignoreCloudFilesInFolder(const std::string& path) {
  // The walk yields full paths when it is given one, so they can go to the platform call without
  // getWinPath.
  DirectoryRecursiveActionFiles(path, [](const std::string& file) { platform::SetExcludedFromBackup(file, true); });
}

void FileManager_StorageFolder::MarkNotBackedUp(const std::string& path) const {
  if (!allow_backup_) platform::SetExcludedFromBackup(path, true);
}

std::string FileManager_StorageFolder::getWinPath(const std::string& name) {
  // Paths from GetDirs and from the walks are already complete and must not be placed below the
  // base folder a second time.
  if (fs::path(name).is_absolute()) return name;
  return FileSystem::FullPath((fs::path(base_folder_) / name).string());
}

std::unique_ptr<Common::Stream> FileManager_StorageFolder::OpenStreamRead(const std::string& name) {
  return FileSystem::Open(getWinPath(name), Common::FileMode::Open, Common::FileAccess::Read);
}

std::unique_ptr<Common::Stream> FileManager_StorageFolder::OpenStreamWrite(const std::string& name,
                                                                          Common::FileMode mode) {
  std::string path = getWinPath(name);
  FileSystem::CreateParentFolder(path);
  // Every mode except Append is handled as a create, so existing content is truncated and the file
  // receives its backup mark.
  if (mode != Common::FileMode::Append) return CreateFile(name);
  return FileSystem::Open(path, Common::FileMode::Append, Common::FileAccess::Write);
}

std::unique_ptr<Common::Stream> FileManager_StorageFolder::CreateFile(const std::string& name) {
  if (!initialized_) initialize();
  std::string path = getWinPath(name);
  FileSystem::CreateParentFolder(path);
  auto stream = FileSystem::Open(path, Common::FileMode::Create, Common::FileAccess::Write);
  // The mark comes after the open, since a new file does not exist before it.
  MarkNotBackedUp(path);
  return stream;
}

void FileManager_StorageFolder::CopyFile(const std::string& from, const std::string& to) {
  std::string target = getWinPath(to);
  FileSystem::Copy(getWinPath(from), target);
  MarkNotBackedUp(target);
}

bool FileManager_StorageFolder::FileExists(const std::string& name) { return FileSystem::IsFile(getWinPath(name)); }

void FileManager_StorageFolder::DeleteFile(const std::string& name) {
  if (FileExists(name)) FileSystem::Remove(getWinPath(name));
}

void FileManager_StorageFolder::RenameFile(const std::string& from, const std::string& to, bool overwrite) {
  std::string target = getWinPath(to);
  FileSystem::CreateParentFolder(target);
  std::string source = getWinPath(from);
  // A missing source is passed over without an error, and an existing target then stays as it is.
  if (FileSystem::IsFile(source)) FileSystem::Move(source, target, overwrite);
}

bool FileManager_StorageFolder::DirectoryExists(const std::string& name) {
  return IsRootName(name) || FileSystem::IsFolder(getWinPath(name));
}

void FileManager_StorageFolder::CreateDirectory(const std::string& name) { FileSystem::CreateFolder(getWinPath(name)); }

void FileManager_StorageFolder::DeleteDirectory(const std::string& name) {
  if (DirectoryExists(name)) FileSystem::RemoveTree(getWinPath(name));
}

Common::DateTimeOffset FileManager_StorageFolder::GetLastWriteTime(const std::string& name) {
  return FileSystem::LastWriteTime(getWinPath(name));
}

int64_t FileManager_StorageFolder::GetFileSize(const std::string& name) {
  // A leading slash would make getWinPath take the name as absolute. Stripping it turns "/saves/a"
  // into "saves/a" below the base folder, so this method takes storage names and not full platform
  // paths.
  size_t first = name.find_first_not_of('/');
  return FileSystem::Size(getWinPath(first == std::string::npos ? std::string() : name.substr(first)));
}

int64_t FileManager_StorageFolder::getAvailableSpace() { return FileSystem::AvailableSpace(base_folder_); }

std::vector<std::string> FileManager_StorageFolder::GetFiles(const std::string& path, const std::string& pattern) {
  // The base folder can disappear while the object lives; the listing is then empty.
  if (!FileSystem::IsFolder(base_folder_)) return {};
  return FindFilesPatternToRegex::FindFilesEmulator(pattern, FileSystem::FileNames(getWinPath(path)));
}

std::vector<std::string> FileManager_StorageFolder::GetDirs(const std::string& pattern) {
  std::vector<std::string> paths;
  // The pattern is matched against full platform paths, and those are what the caller gets back,
  // not bare names.
  for (const std::string& name : FileSystem::FolderNames(base_folder_)) paths.push_back(getWinPath(name));
  return FindFilesPatternToRegex::FindFilesEmulator(pattern, paths);
}

std::vector<std::string> FileManager_StorageFolder::GetSubfolders(const std::string& path, bool /*recursive*/) {
  std::string folder = getWinPath(path);
  std::vector<std::string> names;
  // The whole tree is listed whatever the flag says, with children first: a folder "saves" holding
  // "old" gives "saves/old" and then "saves".
  DirectoryRecursiveActionDirs(folder, [&](const std::string& sub) { names.push_back(RelativeTo(sub, folder)); });
  return names;
}

// The path goes to the file system without getWinPath, so callers pass a platform path; a relative
// one would be taken from the process's current folder.
void FileManager_StorageFolder::DirectoryRecursiveActionFiles(const std::string& path, const PathAction& action) {
  for (const std::string& name : FileSystem::FolderNames(path)) {
    DirectoryRecursiveActionFiles((fs::path(path) / name).string(), action);
  }
  for (const std::string& name : FileSystem::FileNames(path)) action((fs::path(path) / name).string());
}

void FileManager_StorageFolder::DirectoryRecursiveActionDirs(const std::string& path, const PathAction& action) {
  for (const std::string& name : FileSystem::FolderNames(path)) {
    std::string sub = (fs::path(path) / name).string();
    // Recursing before the action lets an action remove each folder after the folders inside it.
    DirectoryRecursiveActionDirs(sub, action);
    action(sub);
  }
}
