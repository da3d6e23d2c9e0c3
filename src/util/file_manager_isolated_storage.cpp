/*
 * Maps store-relative names to paths below one root folder and carries out the storage operations
 * there. Names pass through Resolve before they reach the file system, which is what keeps them
 * inside the root. Folder walks pass store names, not platform paths, to their actions, so an
 * action can hand them back to the other methods. Deleting a folder combines two such walks, first
 * over files and then over sub-folders.
 */
#include "util/file_manager_isolated_storage.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/folders.h"
#include "util/file_system.h"
#include "util/find_files_pattern_to_regex.h"
#include "util/io_errors.h"
#include "util/stream.h"

namespace fs = std::filesystem;
namespace FileSystem = Common::FileSystem;

namespace {

constexpr auto kDeleteSettleTime = std::chrono::milliseconds(100);
constexpr const char* kCurrentFolderPrefix = "./";

std::string Join(const std::string& path, const std::string& name) { return path + "/" + name; }

// Strips both kinds of slash from the two ends only: "/saves/old/" becomes "saves/old", and a text
// of nothing but slashes becomes empty.
std::string TrimSeparators(const std::string& text) {
  size_t first = text.find_first_not_of("\\/");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of("\\/") - first + 1);
}

}  // namespace

FileManager_IsolatedStorage::FileManager_IsolatedStorage() : FileManager_IsolatedStorage(GetIsolatedStore()) {}

// The root is made a full path once, so later changes of the process's current folder do not move
// the store.
FileManager_IsolatedStorage::FileManager_IsolatedStorage(const std::string& root)
    : root_(FileSystem::FullPath(root)) {
  save_method_ = SaveMethod::IsolatedStorage;
  FileSystem::CreateFolder(root_);
}

std::string FileManager_IsolatedStorage::GetIsolatedStore() { return platform::IsolatedStoreFolder(); }

std::string FileManager_IsolatedStorage::Resolve(const std::string& name) const {
  // Leading separators must go first, because joining an absolute path to the root with operator/
  // would discard the root. Normalising then folds the dots: "a/../b" becomes "b", while
  // "a/../../b" becomes "../b" and is refused below.
  fs::path relative = fs::path(TrimSeparators(name)).lexically_normal();
  // Both an empty name and one that folds to nothing, such as "a/..", mean the root itself.
  if (relative.empty() || relative == ".") return root_;
  if (*relative.begin() == "..") throw Common::IOError("name outside the isolated store: " + name);
  return (fs::path(root_) / relative).string();
}

std::unique_ptr<Common::Stream> FileManager_IsolatedStorage::OpenStreamRead(const std::string& name) {
  return FileSystem::Open(Resolve(name), Common::FileMode::Open, Common::FileAccess::Read);
}

std::unique_ptr<Common::Stream> FileManager_IsolatedStorage::OpenStreamWrite(const std::string& name,
                                                                            Common::FileMode mode) {
  std::string path = Resolve(name);
  FileSystem::CreateParentFolder(path);
  return FileSystem::Open(path, mode, Common::FileAccess::Write);
}

std::unique_ptr<Common::Stream> FileManager_IsolatedStorage::CreateFile(const std::string& name) {
  return OpenStreamWrite(name, Common::FileMode::Create);
}

void FileManager_IsolatedStorage::CopyFile(const std::string& from, const std::string& to) {
  FileSystem::Copy(Resolve(from), Resolve(to));
}

bool FileManager_IsolatedStorage::FileExists(const std::string& name) { return FileSystem::IsFile(Resolve(name)); }

void FileManager_IsolatedStorage::DeleteFile(const std::string& name) {
  // Returning early also spares a missing file the settling delay.
  if (!FileExists(name)) return;
  FileSystem::Remove(Resolve(name));
  std::this_thread::sleep_for(kDeleteSettleTime);
}

void FileManager_IsolatedStorage::RenameFile(const std::string& from, const std::string& to, bool overwrite) {
  FileSystem::Move(Resolve(from), Resolve(to), overwrite);
}

bool FileManager_IsolatedStorage::DirectoryExists(const std::string& name) {
  return IsRootName(name) || FileSystem::IsFolder(Resolve(name));
}

void FileManager_IsolatedStorage::CreateDirectory(const std::string& name) {
  // Drops trailing slashes. For a name made only of slashes find_last_not_of returns npos, adding
  // 1 wraps to 0, and the empty name resolves to the root.
  FileSystem::CreateFolder(Resolve(name.substr(0, name.find_last_not_of('/') + 1)));
}

void FileManager_IsolatedStorage::DeleteDirectory(const std::string& name) {
  if (!DirectoryExists(name)) return;
  auto remove = [this](const std::string& path) { FileSystem::Remove(Resolve(path)); };
  // Files go first and then the folders from the deepest up, so each folder has been emptied by
  // the time it is removed. The root folder itself is kept.
  DirectoryRecursiveActionFiles(name, remove);
  DirectoryRecursiveActionDirs(name, remove);
  if (!IsRootName(name)) remove(name);
}

Common::DateTimeOffset FileManager_IsolatedStorage::GetLastWriteTime(const std::string& name) {
  return FileSystem::LastWriteTime(Resolve(name));
}

// The size comes from an opened stream, so a missing file throws; the temporary stream is closed
// at the end of the statement.
int64_t FileManager_IsolatedStorage::GetFileSize(const std::string& name) { return OpenStreamRead(name)->Length(); }

int64_t FileManager_IsolatedStorage::getAvailableSpace() { return FileSystem::AvailableSpace(root_); }

std::vector<std::string> FileManager_IsolatedStorage::GetFiles(const std::string& path, const std::string& pattern) {
  // Searching backwards from position 0 can match only at the front, so this is a prefix test:
  // "./saves" becomes "saves", and "./" becomes the empty root name.
  std::string folder = path.rfind(kCurrentFolderPrefix, 0) == 0 ? path.substr(2) : path;
  if (!DirectoryExists(folder)) return {};
  return FindFilesPatternToRegex::FindFilesEmulator(pattern, FileSystem::FileNames(Resolve(folder)));
}

std::vector<std::string> FileManager_IsolatedStorage::GetDirs(const std::string& pattern) {
  return FindFilesPatternToRegex::FindFilesEmulator(pattern, FileSystem::FolderNames(root_));
}

std::vector<std::string> FileManager_IsolatedStorage::GetSubfolders(const std::string& path, bool /*recursive*/) {
  return FileSystem::FolderNames(Resolve(path));  // one level: the store lists bare names
}

void FileManager_IsolatedStorage::DirectoryRecursiveActionFiles(const std::string& path, const PathAction& action) {
  // Sub-folders are walked before the folder's own files. The name lists are complete before an
  // action runs, so the action may delete what it is given.
  for (const std::string& name : FileSystem::FolderNames(Resolve(path))) {
    DirectoryRecursiveActionFiles(Join(path, name), action);
  }
  for (const std::string& name : FileSystem::FileNames(Resolve(path))) action(Join(path, name));
}

void FileManager_IsolatedStorage::DirectoryRecursiveActionDirs(const std::string& path, const PathAction& action) {
  if (!DirectoryExists(path)) return;
  for (const std::string& name : FileSystem::FolderNames(Resolve(path))) {
    // Below the root the recursion continues with the bare name, while the action still receives
    // the joined form, such as "/saves" for the empty path. Resolve trims the slash, so both reach
    // the same folder.
    std::string sub = IsRootName(path) ? name : Join(path, name);
    DirectoryRecursiveActionDirs(sub, action);
    action(Join(path, name));
  }
}
