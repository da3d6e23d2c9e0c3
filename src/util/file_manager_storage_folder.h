#pragma once
// The storage back end over a folder of the device's file system. When backups are not
// allowed, every file it creates or copies is marked as excluded from the device backup, and a
// background pass marks the files already there.
#include <thread>

#include "util/file_manager.h"

class FileManager_StorageFolder : public FileManager {
 public:
  // The base folder is the full form of `path` (of the current folder when empty); it is created.
  FileManager_StorageFolder(const std::string& path, bool allow_backup);
  // Waits for the backup pass.
  ~FileManager_StorageFolder() override;

  using FileManager::GetFiles;
  using FileManager::OpenStreamWrite;
  using FileManager::RenameFile;

  void setBaseFolder(const std::string& path);
  const std::string& baseFolder() const { return base_folder_; }
  bool allowBackup() const { return allow_backup_; }
  // Marks every file below the platform folder as excluded from backup.
  void ignoreCloudFilesInFolder(const std::string& path);

  int64_t getAvailableSpace() override;
  void RenameFile(const std::string& from, const std::string& to, bool overwrite) override;
  int64_t GetFileSize(const std::string& name) override;
  Common::DateTimeOffset GetLastWriteTime(const std::string& name) override;
  void CopyFile(const std::string& from, const std::string& to) override;
  std::unique_ptr<Common::Stream> CreateFile(const std::string& name) override;
  void CreateDirectory(const std::string& name) override;
  bool DirectoryExists(const std::string& name) override;
  void DeleteDirectory(const std::string& name) override;
  void DirectoryRecursiveActionDirs(const std::string& path, const PathAction& action) override;
  void DirectoryRecursiveActionFiles(const std::string& path, const PathAction& action) override;
  void DeleteFile(const std::string& name) override;
  bool FileExists(const std::string& name) override;
  void CleanUp() override {}
  std::string getWinPath(const std::string& name) override;
  std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern) override;
  std::vector<std::string> GetSubfolders(const std::string& path, bool recursive) override;
  std::vector<std::string> GetDirs(const std::string& pattern) override;
  std::unique_ptr<Common::Stream> OpenStreamWrite(const std::string& name, Common::FileMode mode) override;
  std::unique_ptr<Common::Stream> OpenStreamRead(const std::string& name) override;

 private:
  void initialize();
  void MarkNotBackedUp(const std::string& path) const;

  std::string base_folder_;
  bool initialized_ = false;
  bool allow_backup_;
  std::jthread backup_pass_;
};
