#pragma once
// A save storage with faults: a folder storage underneath, and on top a full disk (writes fail
// with "No space left on device" once a number of bytes has been written), folders that may not
// be written and files that may not be read ("Permission denied"). The faults come from the storage
// layer, so they hold for any user, root included.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "util/file_manager_storage_folder.h"

namespace harness {

class FaultyStorage : public FileManager {
 public:
  explicit FaultyStorage(const std::string& folder);

  // Bytes that may still be written before the disk is full; negative: no limit.
  int64_t space_left = -1;
  // Names starting with one of these may not be created, written, copied to or moved to.
  std::set<std::string> read_only;
  // Names that may not be read or copied from.
  std::set<std::string> unreadable;

  FileManager_StorageFolder& inner() { return inner_; }

  int64_t getAvailableSpace() override;
  void RenameFile(const std::string& from, const std::string& to, bool overwrite) override;
  int64_t GetFileSize(const std::string& name) override { return inner_.GetFileSize(name); }
  Common::DateTimeOffset GetLastWriteTime(const std::string& name) override { return inner_.GetLastWriteTime(name); }
  void CopyFile(const std::string& from, const std::string& to) override;
  std::unique_ptr<Common::Stream> CreateFile(const std::string& name) override;
  void CreateDirectory(const std::string& name) override;
  bool DirectoryExists(const std::string& name) override { return inner_.DirectoryExists(name); }
  void DeleteDirectory(const std::string& name) override;
  void DirectoryRecursiveActionDirs(const std::string& path, const PathAction& action) override {
    inner_.DirectoryRecursiveActionDirs(path, action);
  }
  void DirectoryRecursiveActionFiles(const std::string& path, const PathAction& action) override {
    inner_.DirectoryRecursiveActionFiles(path, action);
  }
  void DeleteFile(const std::string& name) override;
  bool FileExists(const std::string& name) override { return inner_.FileExists(name); }
  void CleanUp() override {}
  std::string getWinPath(const std::string& name) override { return inner_.getWinPath(name); }
  std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern) override {
    return inner_.GetFiles(path, pattern);
  }
  std::vector<std::string> GetSubfolders(const std::string& path, bool recursive) override {
    return inner_.GetSubfolders(path, recursive);
  }
  std::vector<std::string> GetDirs(const std::string& pattern) override { return inner_.GetDirs(pattern); }
  std::unique_ptr<Common::Stream> OpenStreamWrite(const std::string& name, Common::FileMode mode) override;
  std::unique_ptr<Common::Stream> OpenStreamRead(const std::string& name) override;

  using FileManager::GetFiles;
  using FileManager::OpenStreamWrite;
  using FileManager::RenameFile;

 private:
  void CheckWritable(const std::string& name) const;
  void CheckReadable(const std::string& name) const;
  std::unique_ptr<Common::Stream> Limited(std::unique_ptr<Common::Stream> stream, const std::string& name);

  FileManager_StorageFolder inner_;
};

}  // namespace harness
