#pragma once
// The game's content manager: loads textures, sounds, songs and fonts, and the database files, and
// lets the files that content updates download replace the packaged ones.
//
// Downloaded files live in the content storage RPG::FileTools::Content at the same relative path
// as the packaged file under the content root (the root directory, then the asset path with its
// extension; database files with XnaExtensions::kDatabaseSuffix). While `downloaded_override` is on,
// a downloaded file is read instead of the packaged one; `prioritize_local` forces the packaged one.
// Paths that would leave the content storage are never looked up in it.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/content_error.h"
#include "data/xna_extensions.h"
#include "platform/content_manager.h"
#include "util/io_errors.h"

class FileManager;

namespace platform {
class Song;
}

namespace RPG {

class MyContentManager : public platform::ContentManager {
 public:
  MyContentManager(platform::GraphicsDevice& device, std::string root_directory, bool downloaded_override);

  bool downloaded_override() const { return downloaded_override_; }
  void set_downloaded_override(bool on) { downloaded_override_ = on; }
  bool prioritize_local() const { return prioritize_local_; }
  void set_prioritize_local(bool on) { prioritize_local_ = on; }

  // A new asset on every call; the caller owns it. While downloaded files are served, a file of the
  // content storage under one of the kind's extensions (tried in order) beats every packaged file.
  template <typename T>
  std::shared_ptr<T> Load(const std::string& asset_name) {
    return platform::ContentManager::Load<T>(FindDownloadedFile(asset_name, FileExtensions(static_cast<T*>(nullptr))));
  }
  std::shared_ptr<platform::Song> LoadSong(const std::string& asset_name);

  // The downloaded file while the override is on and the storage holds it, else the packaged one.
  std::unique_ptr<std::istream> OpenStream(const std::string& asset_path) override;
  // The downloaded file's platform path when the storage holds it, else the packaged file's.
  std::string MakePathRooted(const std::string& asset_path) const override;

  // Database files: folder and file name joined make the database name. A file that is missing,
  // unreadable or damaged is a ContentError naming it.
  template <BinaryExtensions::BinaryRecord T>
  T Load_Binary(const std::string& folder, const std::string& file_name) {
    return ContentError::Reading(DatabaseFile(folder, file_name), [&] {
      Common::BinaryReader reader = OpenDatabase(folder, file_name);
      return XnaExtensions::ReadSingleRecord<T>(reader);
    });
  }
  template <BinaryExtensions::BinaryRecord T>
  std::vector<std::unique_ptr<T>> Load_BinaryA(const std::string& folder, const std::string& file_name) {
    return ContentError::Reading(DatabaseFile(folder, file_name), [&] {
      Common::BinaryReader reader = OpenDatabase(folder, file_name);
      return XnaExtensions::ReadRecordArray<T>(reader);
    });
  }
  // The downloaded copy at its full storage path.
  template <BinaryExtensions::BinaryRecord T>
  static T Load_Roaming_Binary(const std::string& downloaded_path) {
    return ContentError::Reading(downloaded_path, [&] {
      Common::BinaryReader reader = OpenRoaming(downloaded_path);
      return XnaExtensions::ReadSingleRecord<T>(reader);
    });
  }
  template <BinaryExtensions::BinaryRecord T>
  static std::vector<std::unique_ptr<T>> Load_Roaming_BinaryA(const std::string& downloaded_path) {
    return ContentError::Reading(downloaded_path, [&] {
      Common::BinaryReader reader = OpenRoaming(downloaded_path);
      return XnaExtensions::ReadRecordArray<T>(reader);
    });
  }
  // The name a database file goes by in reports: its database name with the file suffix.
  static std::string DatabaseFile(const std::string& folder, const std::string& file_name);

  // The storage path of a database file's downloaded copy.
  std::string DownloadedDatabasePath(const std::string& folder, const std::string& file_name) const;

 private:
  using Extensions = std::span<const char* const>;
  static Extensions FileExtensions(const platform::Texture2D*);
  static Extensions FileExtensions(const platform::SoundEffect*);
  static Extensions FileExtensions(const platform::Song*);
  static Extensions FileExtensions(const void*) { return {}; }

  // The asset name with the first extension under which the content storage holds the asset, or
  // the name unchanged (always while downloaded files are not served).
  std::string FindDownloadedFile(const std::string& asset_name, Extensions extensions) const;
  // The content storage when it holds the file; null without a storage or for a path leaving it.
  static std::shared_ptr<FileManager> StorageHolding(const std::string& storage_path);
  // The root directory joined with the path.
  std::string StoragePath(const std::string& path) const;

  Common::BinaryReader OpenDatabase(const std::string& folder, const std::string& file_name) const;
  static Common::BinaryReader OpenRoaming(const std::string& downloaded_path);

  bool downloaded_override_;
  bool prioritize_local_ = false;
};

}  // namespace RPG
