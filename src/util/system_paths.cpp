/*
 * Builds the paths of the program's data, support, cache and group folders from the base folders
 * that the platform layer reports. It only joins path parts: no folder is created or checked for
 * existence here.
 */
#include "util/system_paths.h"

#include <filesystem>

#include "platform/folders.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFolder = "Data";
constexpr const char* kPrivateFolder = "Private";
constexpr const char* kSharedFolder = "Shared";
constexpr const char* kCachesFolder = "Caches";
constexpr const char* kGroupFallback[] = {"Library", "Groups", "Fallback"};

}  // namespace

std::string SystemPaths::UserDataFolder(const std::string& /*name*/, bool /*flag*/) { return platform::DocumentsFolder(); }

std::string SystemPaths::ApplicationSupportFolder(const std::string& /*name*/, bool flag) {
  fs::path folder = platform::ApplicationSupportFolder();
  // With the flag set, the result is Data/Private/ and the bundle identifier below the support
  // folder; otherwise it is the support folder itself.
  if (flag) folder = folder / kDataFolder / kPrivateFolder / platform::BundleIdentifier();
  return folder.string();
}

std::string SystemPaths::CacheFolder(const std::string& /*name*/, bool flag) {
  // Caches live below the support folder too, and the flag picks Private or Shared.
  return (fs::path(platform::ApplicationSupportFolder()) / kCachesFolder / (flag ? kPrivateFolder : kSharedFolder) /
          platform::BundleIdentifier())
      .string();
}

std::string SystemPaths::ApplicationGroupFolder(const std::string& group, const std::string& name) {
  std::string container = platform::ApplicationGroupFolder(group);
  // An empty container path selects the fallback, Library/Groups/Fallback below the documents
  // folder.
  if (!container.empty()) return (fs::path(container) / name).string();
  fs::path folder = platform::DocumentsFolder();
  for (const char* part : kGroupFallback) folder /= part;
  return folder.string();
}
