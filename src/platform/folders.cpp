/*
 * Works out the application's folders from an override root, the XDG variables or defaults under
 * HOME, and marks paths as excluded from backup with an extended attribute. Folder paths are
 * computed on each call and nothing is created, so a new root takes effect at the next call. The
 * override is the only changing state and is guarded by a mutex.
 */
#include "platform/folders.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace platform {
namespace {

constexpr const char* kAppFolder = "rpg";
constexpr const char* kBundleIdentifier = "com.studio.rpg";
constexpr const char* kBackupAttribute = "user.rpg.exclude-from-backup";

std::mutex root_lock;
std::string root_override;

// An unset variable and an empty one look the same to callers.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Root() {
  std::lock_guard guard(root_lock);
  // The override set in code wins over the environment variable; the result is a copy, made while
  // the lock is held.
  return root_override.empty() ? Environment("RPG_FOLDERS_ROOT") : root_override;
}

// An XDG home: the override root's sub-folder, else the variable, else the default under $HOME.
std::filesystem::path Home(const char* root_sub, const char* variable, const char* fallback) {
  std::string root = Root();
  if (!root.empty()) return std::filesystem::path(root) / root_sub;
  std::string value = Environment(variable);
  // A relative value is ignored, as the XDG rules ask.
  if (!value.empty() && std::filesystem::path(value).is_absolute()) return value;
  return std::filesystem::path(Environment("HOME")) / fallback;
}

// With the root "/tmp/t" this is "/tmp/t/data/rpg".
std::filesystem::path DataFolder() { return Home("data", "XDG_DATA_HOME", ".local/share") / kAppFolder; }

}  // namespace

std::string DocumentsFolder() { return (DataFolder() / "Documents").string(); }
std::string ApplicationSupportFolder() { return (DataFolder() / "Library" / "Application Support").string(); }
std::string CachesFolder() { return (Home("cache", "XDG_CACHE_HOME", ".cache") / kAppFolder).string(); }
std::string IsolatedStoreFolder() { return (DataFolder() / "IsolatedStorage").string(); }

// Returns an empty string unless the group's folder already exists as a directory.
std::string ApplicationGroupFolder(const std::string& group) {
  std::filesystem::path folder = DataFolder() / "Groups" / group;
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

std::string BundleIdentifier() { return kBundleIdentifier; }

void SetFoldersRoot(const std::string& root) {
  std::lock_guard guard(root_lock);
  root_override = root;
}

bool SetExcludedFromBackup(const std::string& path, bool excluded) {
  // ENODATA means the attribute was not there, which is already the wanted state, so it counts as
  // success.
  if (!excluded) return ::removexattr(path.c_str(), kBackupAttribute) == 0 || errno == ENODATA;
  return ::setxattr(path.c_str(), kBackupAttribute, "1", 1, 0) == 0;
}

bool IsExcludedFromBackup(const std::string& path) {
  char value = 0;
  // The buffer holds one byte: a longer value makes the call fail, and like a missing file or
  // attribute that reads as not excluded.
  return ::getxattr(path.c_str(), kBackupAttribute, &value, 1) == 1 && value == '1';
}

}  // namespace platform
