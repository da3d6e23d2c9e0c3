#pragma once
// The storages through which the game reaches its own files, created once at start-up:
//   Saves   - saves, the options and constants files, the crash-at-start markers, the credentials;
//   Content - downloaded content that overrides the packaged files;
//   OldFM   - the old-data storage, a cache folder.
// Each has a zip manager over it. A zip manager keeps its storage alive, so replacing a storage
// never leaves a zip manager pointing at a freed one.
#include <cstdint>
#include <memory>
#include <string>

class FileManager;
class ZipManager;

namespace RPG {

class FileTools {
 public:
  // The storage back end Init builds the save and content storages on.
  enum SaveMethod : int32_t { None = 0, IsolatedStore = 1, Folders = 2 };

  // Fixed names of the application-group fallback folders.
  static constexpr const char* kGroupIdentifier = "group.rpg.shared";
  static constexpr const char* kGroupSavesFolder = "Saves";
  static constexpr const char* kGroupContentFolder = "Content";

  static std::shared_ptr<FileManager> Saves;
  static std::shared_ptr<FileManager> Content;
  static std::shared_ptr<FileManager> OldFM;
  static std::shared_ptr<ZipManager> ZipSaves;
  static std::shared_ptr<ZipManager> ZipContent;
  static std::shared_ptr<ZipManager> ZipOld;

  // Stores the base folder name, builds the folder storages, then marks the set-up done.
  static void Init(const std::string& base_path);
  // 0 does nothing, 1 builds isolated-store storages, 2 folder storages; anything else is an
  // std::invalid_argument.
  static void Init(int32_t method);

  static void setSaveManager(std::shared_ptr<FileManager> manager);
  static void setContentManager(std::shared_ptr<FileManager> manager);
  static void setOldManager(std::shared_ptr<FileManager> manager);
  // A new zip manager over the storage; it keeps the storage alive.
  static std::shared_ptr<ZipManager> MakeZip(std::shared_ptr<FileManager> manager);

  // Called every frame: retries Init(base_path) until it has succeeded, unless a blocker is set.
  static void Update();

  static const std::string& base_path() { return base_path_; }
  static bool initialised() { return initialised_; }
  static void set_init_blocker(bool blocked) { init_blocker_ = blocked; }

  // Drops every storage and clears the state, as before the first Init (tests).
  static void Reset();

 private:
  static std::string base_path_;
  static bool initialised_;
  static bool init_blocker_;
};

}  // namespace RPG
