#pragma once
// Reads and writes zip archives kept in a storage: extracts them into the storage with a progress
// value the interface can draw, tells their size and entry names, and packs files and folders.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class FileManager;

class ZipManager {
 public:
  explicit ZipManager(FileManager& storage) : storage_(storage) {}
  virtual ~ZipManager() = default;
  ZipManager(const ZipManager&) = delete;
  ZipManager& operator=(const ZipManager&) = delete;

  // Progress of the running extraction: 0 at its start, 1 at its end. Safe to read from any thread.
  float longOperationState() const { return long_operation_state_.load(); }
  void set_longOperationState(float value) { long_operation_state_.store(value); }

  void extractFile(const std::string& archive) { extractFile(archive, "", {}); }
  // Extracts the archive's files into the storage, skipping those whose bare name is excluded.
  // With a destination, the top folder of every entry is replaced by the destination.
  virtual void extractFile(const std::string& archive, const std::string& destination,
                           const std::vector<std::string>& exclusions) = 0;
  // The total uncompressed size of the entries, and their names in archive order.
  virtual int64_t getExtractedSize(const std::string& archive, std::vector<std::string>& names) = 0;
  // A new archive holding one file, under its bare name.
  virtual void packFile(const std::string& archive, const std::string& file) = 0;
  // A new archive holding the files and the folders named, in order.
  virtual void packFolders(const std::string& archive, const std::vector<std::string>& paths, bool recursive) = 0;

 protected:
  FileManager& storage() { return storage_; }

 private:
  FileManager& storage_;
  std::atomic<float> long_operation_state_{0};
};
