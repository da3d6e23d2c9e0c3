#include "data/file_tools.h"

#include <stdexcept>

#include "platform/folders.h"
#include "util/file_manager_isolated_storage.h"
#include "util/file_manager_storage_folder.h"
#include "util/system_paths.h"
#include "util/zip_manager_deflate.h"

namespace RPG {

std::shared_ptr<FileManager> FileTools::Saves;
std::shared_ptr<FileManager> FileTools::Content;
std::shared_ptr<FileManager> FileTools::OldFM;
std::shared_ptr<ZipManager> FileTools::ZipSaves;
std::shared_ptr<ZipManager> FileTools::ZipContent;
std::shared_ptr<ZipManager> FileTools::ZipOld;
std::string FileTools::base_path_;
bool FileTools::initialised_ = false;
bool FileTools::init_blocker_ = false;

namespace {

// Saves and options belong in the device backup; downloaded content and caches can be fetched again.
std::shared_ptr<FileManager> Folder(const std::string& path, bool allow_backup) {
  return std::make_shared<FileManager_StorageFolder>(path, allow_backup);
}

// The folder storage, or the application-group folder when the storage holds no files yet.
// Without a group container on the device the folder is kept: the fallback for a missing
// container is one folder for every name, and saves and content must never share a folder.
std::shared_ptr<FileManager> FolderOrGroup(std::shared_ptr<FileManager> folder, const char* group_folder,
                                           bool allow_backup) {
  if (!folder->GetFiles().empty() || platform::ApplicationGroupFolder(FileTools::kGroupIdentifier).empty())
    return folder;
  return Folder(SystemPaths::ApplicationGroupFolder(FileTools::kGroupIdentifier, group_folder), allow_backup);
}

}  // namespace

void FileTools::Init(const std::string& base_path) {
  base_path_ = base_path;
  Init(Folders);
  initialised_ = true;
}

void FileTools::Init(int32_t method) {
  switch (method) {
    case None:
      return;
    case IsolatedStore:
      setSaveManager(std::make_shared<FileManager_IsolatedStorage>());
      setContentManager(std::make_shared<FileManager_IsolatedStorage>());
      return;
    case Folders: {
      auto saves = Folder(SystemPaths::UserDataFolder(base_path_, false), true);
      auto content = Folder(SystemPaths::ApplicationSupportFolder(base_path_, false), false);
      setSaveManager(FolderOrGroup(std::move(saves), kGroupSavesFolder, true));
      setContentManager(FolderOrGroup(std::move(content), kGroupContentFolder, false));
      setOldManager(Folder(SystemPaths::CacheFolder(base_path_, false), false));
      return;
    }
    default:
      throw std::invalid_argument("unknown storage method " + std::to_string(method));
  }
}

void FileTools::setSaveManager(std::shared_ptr<FileManager> manager) {
  ZipSaves = MakeZip(manager);
  Saves = std::move(manager);
}

void FileTools::setContentManager(std::shared_ptr<FileManager> manager) {
  ZipContent = MakeZip(manager);
  Content = std::move(manager);
}

void FileTools::setOldManager(std::shared_ptr<FileManager> manager) {
  ZipOld = MakeZip(manager);
  OldFM = std::move(manager);
}

std::shared_ptr<ZipManager> FileTools::MakeZip(std::shared_ptr<FileManager> manager) {
  if (!manager) return nullptr;
  FileManager& storage = *manager;
  // The deleter holds the storage, so it lives as long as the zip manager over it.
  return std::shared_ptr<ZipManager>(new ZipManager_Deflate(storage),
                                     [keep = std::move(manager)](ZipManager* zip) { delete zip; });
}

void FileTools::Update() {
  if (initialised_ || init_blocker_) return;
  try {
    Init(base_path_);
  } catch (const std::exception&) {
    // The device folders are not ready (or not writable) yet: the next frame tries again.
  }
}

void FileTools::Reset() {
  ZipSaves.reset();
  ZipContent.reset();
  ZipOld.reset();
  Saves.reset();
  Content.reset();
  OldFM.reset();
  base_path_.clear();
  initialised_ = false;
  init_blocker_ = false;
}

}  // namespace RPG
