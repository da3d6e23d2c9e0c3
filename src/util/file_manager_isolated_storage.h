#pragma once
// The storage back end over the application's isolated store: a root folder of its own whose
// names are store-relative. A name that would lead outside the store is an error.
#include "util/file_manager.h"

class FileManager_IsolatedStorage : public FileManager {
 public:
  // Opens the application's store (platform::IsolatedStoreFolder()).
  FileManager_IsolatedStorage();
  // Opens a store over the given root folder, creating it.
  explicit FileManager_IsolatedStorage(const std::string& root);

  // The root folder of the application's store.
  static std::string GetIsolatedStore();

  using FileManager::GetFiles;
  using FileManager::OpenStreamWrite;
  using FileManager::RenameFile;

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
  // Returns 100 ms after deleting, so the store has settled before the name is reused.
  void DeleteFile(const std::string& name) override;
  bool FileExists(const std::string& name) override;
  void CleanUp() override {}
  // Names are store-relative: returned unchanged.
  std::string getWinPath(const std::string& name) override { return name; }
  std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern) override;
  std::vector<std::string> GetSubfolders(const std::string& path, bool recursive) override;
  std::vector<std::string> GetDirs(const std::string& pattern) override;
  std::unique_ptr<Common::Stream> OpenStreamWrite(const std::string& name, Common::FileMode mode) override;
  std::unique_ptr<Common::Stream> OpenStreamRead(const std::string& name) override;

 private:
  // The platform path of a store name; fails when the name leads outside the store.
  std::string Resolve(const std::string& name) const;

  std::string root_;
};
