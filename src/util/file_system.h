#pragma once
// The file-system calls the storage back ends share, on platform paths. Failures are
// Common::IOError (Common::FileNotFoundError for a missing source); listings are sorted by name
// so every run sees the same order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/date_time_offset.h"
#include "util/file_stream.h"

namespace Common::FileSystem {

// The absolute, normalised form of a path, without a trailing separator.
std::string FullPath(const std::string& path);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);
// Creates the folder and its missing parents.
void CreateFolder(const std::string& path);
// Creates the folder that holds `path` when it is missing.
void CreateParentFolder(const std::string& path);
// Names (not paths) of the files, or of the folders, directly in a folder.
std::vector<std::string> FileNames(const std::string& folder);
std::vector<std::string> FolderNames(const std::string& folder);
std::unique_ptr<Stream> Open(const std::string& path, FileMode mode, FileAccess access);
// Copies a file and syncs the copy to the device; an existing target is an error.
void Copy(const std::string& from, const std::string& to);
// Moves a file; with `overwrite` an existing target is replaced in one step, so the target name
// always holds either the old or the new file. The folders are synced after the rename.
void Move(const std::string& from, const std::string& to, bool overwrite);
// Writes a file's, or a folder's entries, to the device.
void SyncFile(const std::string& path);
void SyncFolder(const std::string& path);
// Told of every sync, in order, before it runs (tests); none while null.
extern void (*sync_observer)(const char* what, const std::string& path);
// Removes a file or an empty folder.
void Remove(const std::string& path);
void RemoveTree(const std::string& path);
int64_t Size(const std::string& path);
DateTimeOffset LastWriteTime(const std::string& path);
// Free bytes of the volume that holds the path; -1 when unknown.
int64_t AvailableSpace(const std::string& path);

}  // namespace Common::FileSystem
