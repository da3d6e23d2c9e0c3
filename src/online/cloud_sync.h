#pragma once
// Keeps the downloadable content (files that override the packaged ones) in step with the server.
// The server publishes a content version; each content platform has a version list in the content
// container, one line per file: "<name>,<blob>,<Base64 MD5>,<size>". A run asks for the version,
// fetches the lists when the installed version differs (or a run was cut short), compares every
// listed file with the local copy and downloads what differs, one file at a time, or, on a first
// installation, the platform's package parts, which it joins and unpacks. The local lists and the
// version file are rewritten only once everything is in place.
//
// A run works on a thread of its own that this class owns and joins; replies of the web library
// reach it through waits with a time-out, so no reply thread is ever blocked. The game thread reads
// the progress fields, which are atomic, every frame.
//
// Every name from a list, a listing or an archive stays inside the content folder: a name that is
// absolute, holds a ".." part or a drive, or names one of the synchroniser's own files is refused
// and logged. A downloaded file is checked against its digest before it replaces the installed
// copy; a file that keeps failing is tried kMaxAttempts times, then the run ends with a failure.
//
// A package is asked for by what it unpacks to as well as by what it downloads: the evaluation
// counts the sizes its list names, and before the archive is unpacked its own figures are read;
// an archive that unpacks to more than the user agreed to waits for a second question, and one
// that unpacks to more than maxExtractedSize is refused and removed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class FileManager;
class ZipManager;
namespace Common {
class Log;
}

namespace RUVev {

// One line of a version list.
struct FileEntry {
  std::string name;      // relative to the content folder; the entry's key
  std::string location;  // the blob name, or a local path for a package part found on disk
  std::string md5;       // Base64 MD5; empty: not checked after download
  std::string localPath;  // where the downloaded copy went (not part of the line)
  int32_t size = 0;

  // Throws Common::FormatError on fewer than four fields or a size that is not a 32-bit integer.
  static FileEntry Parse(const std::string& line);
  std::string ToString() const;
};

// A version list: entries by name, in the order they were added.
class VList {
 public:
  // Adds the accepted lines of the text; returns the number of rejected lines (too few fields, a
  // bad size, a name already listed, an empty line).
  int ParseText(const std::string& text);
  int Parse(FileManager& files, const std::string& path);
  bool Add(FileEntry entry);
  const FileEntry* Find(const std::string& name) const;
  // The first entry whose name starts with `prefix`.
  const FileEntry* FindPrefix(const std::string& prefix) const;
  const std::vector<FileEntry>& entries() const { return entries_; }
  std::vector<FileEntry>& entries() { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear();
  std::string ToText() const;

 private:
  std::vector<FileEntry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

struct PlatformData {
  PlatformData(int platform_id, std::string base_path) : id(platform_id), basePath(std::move(base_path)) {}
  int id;
  std::string basePath;
  std::string remoteListName;
  std::string downloadedListPath;
  std::string localListPath;
  VList downloaded, local, package;
  bool hasLocalList = false;
  bool hasDownloadedList = false;

  int ParseLocalVlist(FileManager& files);
  int ParseDownloadedVlist(FileManager& files);
};

class CloudSync {
 public:
  enum CloudSyncError : int {
    None = 0,
    LocalListMissing = 1,
    RemoteListMissing = 2,
    VersionUnreadable = 4,
    NotEnoughSpace = 8,
    LocalListDamaged = 16,
    // No version list request got an answer from the storage: the game goes on offline.
    StoreUnreachable = 32,
  };
  // Phases (the updater shows a text for each).
  enum Step : int {
    Idle = 0, ReadingLocal = 1, VersionReceived = 2, FetchingLists = 3, ParsingLists = 4, Checking = 5,
    WaitingForConsent = 6, Joining = 7, Unpacking = 8, Downloading = -1,
  };

  // Fixed names, relative to the content storage.
  static constexpr const char* kVersionFile = "content.ver";
  static constexpr const char* kLocalListFormat = "platform_{0}.vlist";
  static constexpr const char* kPendingMarker = "content.pending";
  // Appended to a file while it downloads; the file gets its name once its digest matched.
  static constexpr const char* kDownloadSuffix = ".load";
  // Package parts of a platform: "<prefix><file>.part<n>" in the content container.
  static constexpr const char* kPackagePrefixFormat = "packages/{0}_{1}_{2}/";
  static constexpr int kPackageMajor = 1, kPackageMinor = 0;
  // Downloads of at most this many bytes, and packages unpacking to at most this many, start
  // without asking.
  static constexpr int64_t kConsentThreshold = 1024 * 1024;
  // The most a content package may unpack to.
  static constexpr int64_t kMaxExtractedSize = int64_t{1024} * 1024 * 1024;
  // A file is tried this many times in a run before the run gives up with a failure.
  static constexpr int kMaxAttempts = 3;
  // At most this many files per pass of the in-play fetch.
  static constexpr int kPlayFetchLimit = 10;

  // ---- Settings (filled before StartDownload) ----
  static std::string contentFolder;  // "" is the content storage's root, where overrides are read
  static std::string vlistFolder;
  static std::string contentSet;
  static std::string channel;
  static std::vector<int> platformIds;
  static int forcedVersion;
  static std::atomic<bool> verifyAllFiles;
  static bool packageDownload;
  // The most the packages of a run may unpack to (kMaxExtractedSize; tests lower it).
  static int64_t maxExtractedSize;
  static Common::Log* log;
  // Free bytes of the content storage; empty: the storage's own figure. Tests set it.
  static std::function<int64_t()> available_space;
  // Called on the run's thread before a listed file is hashed; empty in play. Tests hold a check here.
  static std::function<void(const std::string& name)> before_hash;
  // Longest wait for one reply of the web library.
  static std::chrono::milliseconds reply_limit;

  // ---- State read by the updater ----
  static std::atomic<int> Error;
  static std::atomic<int> step;
  static std::atomic<int> progress;
  static std::atomic<int> localVersion, remoteVersion;
  static std::atomic<bool> forceCheck, localListMissing, consentRequired, evaluated;
  static std::atomic<int> filesToCheck, filesChecked;
  static std::atomic<int64_t> totalDownloadSize, downloadedSize, currentDownloadSize, extraDownload;
  static std::atomic<int64_t> downloadSpeed, requiredSpace;
  // What the run's packages unpack to: the sizes their lists name, then each archive's own figure.
  static std::atomic<int64_t> extractedSize;
  // The question waiting is for unpacking a package already downloaded (nothing left to fetch).
  static std::atomic<bool> consentForUnpacking;
  static std::atomic<bool> downloading, unzipping;
  static std::chrono::steady_clock::time_point lastDownloadStarted();
  // The failure that ended the download loop, if any.
  static std::exception_ptr lastException();
  static std::string LastFailureText();

  // ---- Runs ----
  static void Reset();
  // Starts a run on the synchroniser's thread; returns at once.
  static void StartDownload(FileManager& files, ZipManager& zip);
  // Downloads what the evaluation queued and unpacks the packages, after the user agreed to the
  // sizes asked for, on the synchroniser's thread.
  static void StartConsentedDownload();
  // Waits for the running run or fetch to end.
  static void Join();
  // Asks the running work to stop, then joins it (the game's exit, tests).
  static void Shutdown();
  static bool running();

  // Queues the installed files whose names start with one of `names` and fetches up to
  // kPlayFetchLimit of them on a thread of their own; `done` runs (on that thread) only when the
  // queue was emptied in this pass. Nothing happens while a download runs.
  static void DownloadWhilePlaying(const std::vector<std::string>& names, std::function<void()> done);
  // Entries left for a later pass of the in-play fetch.
  static size_t QueuedDownloads();

  // The names of the files this run downloaded, then the entries of the package last unpacked.
  static std::vector<std::string> updated_file_names();

  static bool downloadPending();
  static void set_downloadPending(bool pending);
  static bool CheckEnoughSpace(int64_t bytes);
  // Base64 MD5 of the whole file; none when it does not exist.
  static std::optional<std::string> getMd5(const std::string& path);
  static int ReadLocalVersion();
  static void WriteLocalVersion();

  // A name from a list, listing or archive as a path under the content folder, or none when it
  // would leave the folder or names one of the synchroniser's own files.
  static std::optional<std::string> ConfinedPath(const std::string& name);
  static std::string Combine(const std::string& folder, const std::string& name);
  static std::string LocalListName(int platform);
  static std::string RemoteListName(int platform, int version);
  static std::string PackagePrefix(int platform);

 private:
  friend class CloudSyncRun;
  static void Log(const std::string& text);
};

}  // namespace RUVev
