#pragma once
// The device folders the storage back ends are built on. None of these creates a folder.
#include <string>

class SystemPaths {
 public:
  // The user's documents folder (the arguments do not change the result).
  static std::string UserDataFolder(const std::string& name, bool flag);
  // The application-support folder; with `flag`, joined with two fixed folders and the bundle value.
  static std::string ApplicationSupportFolder(const std::string& name, bool flag);
  // The application-support folder joined with a fixed folder, a folder chosen by `flag` and the
  // bundle value.
  static std::string CacheFolder(const std::string& name, bool flag);
  // The shared container of the application group joined with `name`; without such a container,
  // the documents folder joined with three fixed folders.
  static std::string ApplicationGroupFolder(const std::string& group, const std::string& name);
};
