#pragma once
// The device folders of the OS, stood in for on the desktop by folders under the XDG data and
// cache homes ($XDG_DATA_HOME or ~/.local/share, $XDG_CACHE_HOME or ~/.cache), and the
// exclude-from-backup mark of files. Nothing here creates a folder.
#include <string>

namespace platform {

// The user's documents folder: <data home>/<app>/Documents.
std::string DocumentsFolder();
// The user's application-support folder: <data home>/<app>/Library/Application Support.
std::string ApplicationSupportFolder();
// The user's caches folder: <cache home>/<app>.
std::string CachesFolder();
// The root of the application's isolated file store: <data home>/<app>/IsolatedStorage.
std::string IsolatedStoreFolder();
// The shared container of an application group, <data home>/<app>/Groups/<group>, or the empty
// text when the device has no such container (the folder does not exist).
std::string ApplicationGroupFolder(const std::string& group);
// The application's bundle identifier.
std::string BundleIdentifier();

// Puts the data home under root/data and the cache home under root/cache, so tests never touch
// the real home; the empty text goes back to the environment. The environment variable
// RPG_FOLDERS_ROOT does the same for a whole process.
void SetFoldersRoot(const std::string& root);

// Marks a file as excluded from backups (an extended attribute on the desktop). Returns false
// when the file system cannot carry the mark.
bool SetExcludedFromBackup(const std::string& path, bool excluded);
bool IsExcludedFromBackup(const std::string& path);

}  // namespace platform
