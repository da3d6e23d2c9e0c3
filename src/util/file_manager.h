#pragma once
// The storage facade through which the game reaches its own files (saves, downloaded content,
// options, logs, recordings). Names are relative to the storage's root; a back end maps them to
// a folder of the device (FileManager_StorageFolder) or to the isolated store
// (FileManager_IsolatedStorage). Failures of the platform propagate as Common::IOError.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/date_time_offset.h"
#include "util/file_stream.h"

class IBinarizable;

namespace Common {
class Stream;
}

// The kind of back end.
enum class SaveMethod : int32_t { IsolatedStorage = 1, StorageFolder = 2, Unset = 4 };

class FileManager {
 public:
  using PathAction = std::function<void(const std::string&)>;

  // Room the whole-file helpers reserve for their memory copy (it grows as needed).
  static constexpr size_t kMemoryStreamCapacity = 0x40000;
  // Suffix of the file a whole-file write or a merge fills before it replaces the target.
  static constexpr const char* kTemporarySuffix = ".tmp";
  // Names that denote the storage root besides the empty name.
  static constexpr const char* kCurrentFolderName = ".";
  // The pattern that matches every name.
  static constexpr const char* kMatchAll = "*";

  virtual ~FileManager() = default;
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  SaveMethod saveMethod() const { return save_method_; }

  // ---- Back-end operations ----
  // Free bytes of the volume that holds the storage; -1 when unknown.
  virtual int64_t getAvailableSpace() = 0;
  // Moves a file; with `overwrite` an existing target is replaced, without it it is an error.
  virtual void RenameFile(const std::string& from, const std::string& to, bool overwrite) = 0;
  virtual int64_t GetFileSize(const std::string& name) = 0;
  virtual Common::DateTimeOffset GetLastWriteTime(const std::string& name) = 0;
  // Copies a file; an existing target is an error.
  virtual void CopyFile(const std::string& from, const std::string& to) = 0;
  // Creates or truncates the file, creating its folder first.
  virtual std::unique_ptr<Common::Stream> CreateFile(const std::string& name) = 0;
  virtual void CreateDirectory(const std::string& name) = 0;
  // The empty name and the root names always exist.
  virtual bool DirectoryExists(const std::string& name) = 0;
  // Deletes the folder with everything in it, when it exists.
  virtual void DeleteDirectory(const std::string& name) = 0;
  // Applies the action to the sub-folders below the folder, children before their parent.
  virtual void DirectoryRecursiveActionDirs(const std::string& path, const PathAction& action) = 0;
  // Applies the action to every file below the folder, depth first.
  virtual void DirectoryRecursiveActionFiles(const std::string& path, const PathAction& action) = 0;
  // Deletes the file when it exists; a missing file is not an error.
  virtual void DeleteFile(const std::string& name) = 0;
  virtual bool FileExists(const std::string& name) = 0;
  virtual void CleanUp() = 0;
  // The platform path of a storage name.
  virtual std::string getWinPath(const std::string& name) = 0;
  // Names of the files directly in the folder that match the wildcard pattern, without folder part.
  virtual std::vector<std::string> GetFiles(const std::string& path, const std::string& pattern) = 0;
  // Sub-folder names relative to the folder.
  virtual std::vector<std::string> GetSubfolders(const std::string& path, bool recursive) = 0;
  // Folders directly in the storage root that match the pattern.
  virtual std::vector<std::string> GetDirs(const std::string& pattern) = 0;
  // Opens for writing (Create or Append), creating the file's folder when missing.
  virtual std::unique_ptr<Common::Stream> OpenStreamWrite(const std::string& name, Common::FileMode mode) = 0;
  // Opens an existing file for reading; a missing file is a Common::FileNotFoundError.
  virtual std::unique_ptr<Common::Stream> OpenStreamRead(const std::string& name) = 0;

  // ---- Helpers on top of the back end ----
  Common::BinaryReader OpenStreamBinaryRead(const std::string& name);
  // A reader on an in-memory copy of the whole file; the file is closed already.
  Common::BinaryReader OpenStreamBinaryReadMemory(const std::string& name);
  std::unique_ptr<Common::Stream> OpenStreamWrite(const std::string& name);
  Common::BinaryWriter OpenStreamBinaryWrite(const std::string& name);
  // Every file directly in the storage root.
  std::vector<std::string> GetFiles();
  void RenameFile(const std::string& from, const std::string& to);
  // Deletes every folder of the root, then every file of the root.
  void DeleteAll();
  std::vector<uint8_t> getBytes(const std::string& name);

  // Whole-file writes: the content goes to a temporary file beside the target, which replaces
  // the target only once it is complete and on the device. A failure leaves the old file as it was.
  void writeToFile(const std::string& name, const IBinarizable& object);
  void writeTextToFile(const std::string& name, const std::string& text);

  // Fills `object` from the whole file (an empty file reads from an empty reader).
  void readFromFile(const std::string& name, IBinarizable& object);
  template <class T>
  T readFromFile(const std::string& name) {
    T object;
    readFromFile(name, object);
    return object;
  }

  // The name of part `number` of a file downloaded in parts.
  static std::string PartName(const std::string& parts, int number);
  // Joins the parts 0, 1, 2... (up to the first missing one) of `parts` into `target`, then, with
  // `delete_parts`, deletes them. Without part 0 nothing changes and the result is false.
  bool merge(const std::string& parts, const std::string& target, bool delete_parts);

 protected:
  FileManager() = default;
  SaveMethod save_method_ = SaveMethod::Unset;

  // Whether a name denotes the storage root.
  static bool IsRootName(const std::string& name);

 private:
  // Lets `fill` write the temporary file, puts it on the device, then renames it over `name`.
  // When `fill` or the write fails, the temporary file is removed and `name` is left as it was.
  void ReplaceFile(const std::string& name, const std::function<void(Common::Stream&)>& fill);
};
