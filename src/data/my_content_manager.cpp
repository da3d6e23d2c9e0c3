/*
 * Resolves asset and database names to a downloaded file in the content storage or to the packaged
 * file. Load picks a name through FindDownloadedFile and hands it to the base loader, while
 * OpenStream decides again where the bytes come from. Each storage lookup puts the root directory
 * in front of the path and passes through StorageHolding, which turns away paths that leave the
 * folder. Roaming reads take a full storage path and have no packaged fallback.
 */
#include "data/my_content_manager.h"

#include <array>
#include <filesystem>
#include <sstream>

#include "data/file_tools.h"
#include "platform/media_player.h"
#include "util/file_manager.h"

namespace RPG {

namespace fs = std::filesystem;

namespace {

constexpr char kSeparator = '/';

// The file kinds of textures and sounds, in the order tried: a downloaded file of any of them beats
// the packaged one. Other assets (fonts) are replaced only by a downloaded file of the same name.
constexpr std::array<const char*, 1> kTextureExtensions = {".png"};
constexpr std::array<const char*, 2> kSoundEffectExtensions = {".wav", ".ogg"};
constexpr std::array<const char*, 2> kSongExtensions = {".ogg", ".wav"};

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return (fs::path(folder) / name).generic_string();
}

// A relative path that stays inside the folder it is taken from.
bool StaysInside(const std::string& path) {
  // Normalising comes first so that inner steps are folded: "a/../b" becomes "b" and passes,
  // "a/../../b" becomes "../b" and fails. The test is on the text alone, and an empty path is
  // refused before its first element is read.
  const fs::path normal = fs::path(path).lexically_normal();
  return !normal.empty() && normal.is_relative() && !normal.has_root_name() && *normal.begin() != "..";
}

// Joining paths drops the folder when the name begins at a root: "Content" with "/a.png" would
// give "/a.png". Removing one leading slash keeps the folder in front.
std::string WithoutLeadingSeparator(const std::string& path) {
  return !path.empty() && path.front() == kSeparator ? path.substr(1) : path;
}

}  // namespace

MyContentManager::MyContentManager(platform::GraphicsDevice& device, std::string root_directory,
                                   bool downloaded_override)
    : platform::ContentManager(device, std::move(root_directory)), downloaded_override_(downloaded_override) {}

// The pointer only selects the overload and is never read, as Load passes a null one. Asset types
// without an overload of their own fall to the const void* one, whose empty list leaves the name
// unchanged.
MyContentManager::Extensions MyContentManager::FileExtensions(const platform::Texture2D*) { return kTextureExtensions; }
MyContentManager::Extensions MyContentManager::FileExtensions(const platform::SoundEffect*) {
  return kSoundEffectExtensions;
}
MyContentManager::Extensions MyContentManager::FileExtensions(const platform::Song*) { return kSongExtensions; }

std::shared_ptr<platform::Song> MyContentManager::LoadSong(const std::string& asset_name) {
  return Load<platform::Song>(asset_name);
}

std::string MyContentManager::StoragePath(const std::string& path) const { return JoinPath(RootDirectory(), path); }

std::shared_ptr<FileManager> MyContentManager::StorageHolding(const std::string& storage_path) {
  // The local shared pointer keeps the storage alive for the caller, even if FileTools::Content is
  // replaced meanwhile.
  std::shared_ptr<FileManager> storage = FileTools::Content;
  if (storage && StaysInside(storage_path) && storage->FileExists(storage_path)) return storage;
  return nullptr;
}

std::string MyContentManager::FindDownloadedFile(const std::string& asset_name, Extensions extensions) const {
  // A downloaded file is only worth naming when OpenStream will serve it; otherwise the packaged
  // asset is found by its own extensions.
  if (!downloaded_override_ || prioritize_local_) return asset_name;
  const fs::path name(asset_name);
  for (const char* extension : extensions) {
    // An extension already in the name is replaced: for a texture both "Pics/hero" and
    // "Pics/hero.png" give "Pics/hero.png". The candidate is returned without the root directory,
    // since OpenStream adds that itself.
    const std::string candidate =
        JoinPath(name.parent_path().generic_string(), name.stem().generic_string() + extension);
    if (StorageHolding(StoragePath(candidate))) return candidate;
  }
  return asset_name;
}

std::unique_ptr<std::istream> MyContentManager::OpenStream(const std::string& asset_path) {
  std::string packaged = WithoutLeadingSeparator(asset_path);
  if (prioritize_local_) {
    const std::string& root = RootDirectory();
    // Takes the root directory off the front, but only as a whole folder name: with root
    // "Content", "Content/a.png" becomes "a.png" and "ContentX/a.png" stays. The size test also
    // keeps the index of the separator within the string.
    if (!root.empty() && packaged.size() > root.size() && packaged.compare(0, root.size(), root) == 0 &&
        packaged[root.size()] == kSeparator)
      packaged = packaged.substr(root.size() + 1);
    return platform::ContentManager::OpenStream(packaged);
  }
  const std::string lookup = StoragePath(packaged);
  if (std::shared_ptr<FileManager> storage = downloaded_override_ ? StorageHolding(lookup) : nullptr) {
    // The stream gets its own copy of the bytes, so it does not depend on the storage after the
    // return.
    const std::vector<uint8_t> bytes = storage->getBytes(lookup);
    return std::make_unique<std::istringstream>(std::string(bytes.begin(), bytes.end()));
  }
  return platform::ContentManager::OpenStream(packaged);
}

std::string MyContentManager::MakePathRooted(const std::string& asset_path) const {
  const std::string path = WithoutLeadingSeparator(asset_path);
  const std::string lookup = StoragePath(path);
  if (std::shared_ptr<FileManager> storage = StorageHolding(lookup)) return storage->getWinPath(lookup);
  return platform::ContentManager::MakePathRooted(path);
}

std::string MyContentManager::DownloadedDatabasePath(const std::string& folder, const std::string& file_name) const {
  return StoragePath(JoinPath(folder, file_name) + XnaExtensions::kDatabaseSuffix);
}

std::string MyContentManager::DatabaseFile(const std::string& folder, const std::string& file_name) {
  return JoinPath(folder, file_name) + XnaExtensions::kDatabaseSuffix;
}

Common::BinaryReader MyContentManager::OpenDatabase(const std::string& folder, const std::string& file_name) const {
  const std::string downloaded = DownloadedDatabasePath(folder, file_name);
  if (std::shared_ptr<FileManager> storage = downloaded_override_ ? StorageHolding(downloaded) : nullptr)
    return storage->OpenStreamBinaryReadMemory(downloaded);
  // Unlike the storage lookup, the packaged opener is given the bare database name, without root
  // directory or suffix.
  return XnaExtensions::OpenPackagedDatabase(JoinPath(folder, file_name));
}

Common::BinaryReader MyContentManager::OpenRoaming(const std::string& downloaded_path) {
  std::shared_ptr<FileManager> storage = FileTools::Content;
  // Only the storage and the form of the path are checked here; a file that is not there is left
  // to the open call below.
  if (!storage || !StaysInside(downloaded_path))
    throw Common::FileNotFoundError("no downloaded copy of " + downloaded_path);
  return storage->OpenStreamBinaryReadMemory(downloaded_path);
}

}  // namespace RPG
