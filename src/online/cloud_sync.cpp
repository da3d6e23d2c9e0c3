/*
 * Brings a local content folder to the version that a web service reports, using lists and files
 * from blob storage. A run starts on a worker thread, which asks for the version, fetches one list
 * per platform, queues what differs, downloads it, unpacks packages and finally records the new
 * version. The run may end early with a question about size; the consented start then goes on from
 * the kept queue and platforms. A second thread can fetch single files again during play.
 * Containers shared between threads sit behind one mutex, while progress figures and flags are
 * atomics that can be read without it.
 */
#include "online/cloud_sync.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <condition_variable>
#include <stdexcept>

#include "online/azure_api.h"
#include "online/md5.h"
#include "online/smart_request.h"
#include "online/wire_protocol.h"
#include "util/file_manager.h"
#include "util/log.h"
#include "util/zip_manager.h"

namespace RUVev {

std::string CloudSync::contentFolder;
std::string CloudSync::vlistFolder = "vlists";
std::string CloudSync::contentSet = "main";
std::string CloudSync::channel;
std::vector<int> CloudSync::platformIds = {0, 4};
int CloudSync::forcedVersion = 0;
std::atomic<bool> CloudSync::verifyAllFiles{false};
bool CloudSync::packageDownload = true;
int64_t CloudSync::maxExtractedSize = CloudSync::kMaxExtractedSize;
Common::Log* CloudSync::log = nullptr;
std::function<int64_t()> CloudSync::available_space;
std::function<void(const std::string&)> CloudSync::before_hash;
std::chrono::milliseconds CloudSync::reply_limit{60000};

std::atomic<int> CloudSync::Error{0};
std::atomic<int> CloudSync::step{0};
std::atomic<int> CloudSync::progress{0};
// -2 stands for no version read yet, or no usable version file. It differs from a real version
// number, so the lists are fetched.
std::atomic<int> CloudSync::localVersion{-2};
std::atomic<int> CloudSync::remoteVersion{0};
std::atomic<bool> CloudSync::forceCheck{false};
std::atomic<bool> CloudSync::localListMissing{false};
std::atomic<bool> CloudSync::consentRequired{false};
std::atomic<bool> CloudSync::evaluated{false};
std::atomic<int> CloudSync::filesToCheck{0};
std::atomic<int> CloudSync::filesChecked{0};
std::atomic<int64_t> CloudSync::totalDownloadSize{0};
std::atomic<int64_t> CloudSync::downloadedSize{0};
std::atomic<int64_t> CloudSync::currentDownloadSize{0};
std::atomic<int64_t> CloudSync::extraDownload{0};
std::atomic<int64_t> CloudSync::downloadSpeed{0};
std::atomic<int64_t> CloudSync::requiredSpace{0};
std::atomic<int64_t> CloudSync::extractedSize{0};
std::atomic<bool> CloudSync::consentForUnpacking{false};
std::atomic<bool> CloudSync::downloading{false};
std::atomic<bool> CloudSync::unzipping{false};

// The run's working state. The run's thread owns it while it works; the game thread reads it only
// through the accessors below, under the lock.
class CloudSyncRun {
 public:
  using Clock = std::chrono::steady_clock;

  // The mutex is not recursive: code that holds it must not call lastException, LastFailureText,
  // QueuedDownloads or updated_file_names, which take it themselves.
  static std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
  }
  static inline FileManager* files = nullptr;
  static inline ZipManager* zip = nullptr;
  static inline std::vector<PlatformData> platforms;
  // Entries are taken from the front and failed ones of a run go to the back. Both the run and the
  // play fetch use this queue.
  static inline std::deque<FileEntry> queue;
  static inline std::vector<FileEntry> downloaded_entries;
  static inline std::vector<std::string> extracted_names;
  static inline std::exception_ptr failure;
  static inline std::atomic<int64_t> started_ticks{0};
  // Both must be joined before they are assigned again or destroyed, because std::thread ends the
  // program when a joinable thread is overwritten or destroyed.
  static inline std::thread worker, fetcher;
  static inline std::atomic<bool> cancel{false};
  // The most the user agreed that this run's packages may unpack to.
  static inline std::atomic<int64_t> consented{CloudSync::kConsentThreshold};

  // One reply of the web library, waited for by the run's thread.
  struct Reply {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::string> text;
    void Set(const std::string& value) {
      std::lock_guard guard(mutex);
      text = value;
      wake.notify_all();
    }
  };
  // The reply, or a failure text after the limit or when the run is asked to stop.
  static std::string Wait(const std::shared_ptr<Reply>& reply) {
    const auto until = Clock::now() + CloudSync::reply_limit;
    std::unique_lock guard(reply->mutex);
    while (!reply->text) {
      // The failure text has the same prefix as the library's failures, so callers handle a
      // timeout or a stop like another failed request. It carries no status code, so StoreAnswered
      // does not count it as an answer.
      if (cancel || Clock::now() > until) return std::string(Wire::kFailure) + "no reply";
      // Waiting in slices of 50 ms lets the loop notice the cancel flag, which nobody signals
      // through this condition variable.
      reply->wake.wait_for(guard, std::chrono::milliseconds(50));
    }
    return *reply->text;
  }
  static bool Succeeded(const std::string& result) { return result.rfind(Wire::kSuccess, 0) == 0; }

  // Turns the asynchronous fetch into a blocking one. The size serves only the progress figure:
  // 1000 bytes at a fraction of 0.25 set extraDownload to 250.
  static std::string FetchBlob(const std::string& local, const std::string& blob, bool with_progress, int64_t size) {
    auto reply = std::make_shared<Reply>();
    Azure::RESTHelper::Progress progress;
    if (with_progress) {
      progress = [size](float fraction) { CloudSync::extraDownload = static_cast<int64_t>(size * fraction); };
    }
    Azure::AzureApi::getFileAsync(*files, local, std::string(Wire::kContainerContent), blob,
                                  [reply](const std::string& text) { reply->Set(text); }, progress,
                                  Azure::AuthMethod::Anonymous);
    return Wait(reply);
  }

  static void Check();
  static void OnVersion(const std::string& reply);
  static void FetchLists();
  // True when the download should start at once on this thread.
  static bool Evaluate();
  static void ListPackage(PlatformData& platform);
  static void DownloadLoop();
  static bool DownloadOne(FileEntry& entry, bool with_progress);
  // False when the run stops before the package is in: too little space, or a question to ask.
  static bool Unpack(PlatformData& platform);
  static void WriteLocalList(PlatformData& platform);
  static void Aligned();
  static void FetchWhilePlaying(std::function<void()> done);
};

namespace cloud_sync_detail {

// The whole text must be one number in the range of int. "12" gives 12, while "", "12 " and an
// overflowing number give nothing, since from_chars skips no spaces and reports overflow as an
// error.
std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "x.zip" of "x.zip.part3"; the name itself when it is no part.
std::string JoinedName(const std::string& part) {
  const size_t dot = part.rfind(".part");
  // At least one digit must follow the five characters of ".part", so "x.zip.part" comes back
  // unchanged, and so does "x.zip.part3a" in the loop below.
  if (dot == std::string::npos || dot + 5 >= part.size()) return part;
  for (size_t i = dot + 5; i < part.size(); ++i)
    if (part[i] < '0' || part[i] > '9') return part;
  return part.substr(0, dot);
}

std::string LastElement(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A success, or a failure the storage itself answered with ("ERROR:storage: 404 ...").
bool StoreAnswered(const std::string& result) {
  if (result.rfind(Wire::kSuccess, 0) == 0) return true;
  const std::string prefix = std::string(Wire::kFailure) + "storage: ";
  // Three digits and a space must follow the prefix, hence the four extra characters. The length
  // test also keeps the indexing below in range.
  if (result.rfind(prefix, 0) != 0 || result.size() < prefix.size() + 4) return false;
  for (size_t i = prefix.size(); i < prefix.size() + 3; ++i)
    if (result[i] < '0' || result[i] > '9') return false;
  return result[prefix.size() + 3] == ' ';
}

}  // namespace cloud_sync_detail

using cloud_sync_detail::JoinedName;

void CloudSync::Log(const std::string& text) {
  if (log) log->log("content: " + text);
}

// The start time is kept as a raw tick count so that it fits an atomic integer. It is rebuilt here
// with the same clock that produced it.
std::chrono::steady_clock::time_point CloudSync::lastDownloadStarted() {
  return CloudSyncRun::Clock::time_point(CloudSyncRun::Clock::duration(CloudSyncRun::started_ticks.load()));
}

std::exception_ptr CloudSync::lastException() {
  std::lock_guard guard(CloudSyncRun::lock());
  return CloudSyncRun::failure;
}

// Rethrowing is the way to reach the message inside an exception_ptr. Without a stored failure the
// text is empty.
std::string CloudSync::LastFailureText() {
  const std::exception_ptr failure = lastException();
  if (!failure) return "";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown failure";
  }
}

// Joins first, so that no thread changes the state while it is cleared. Unlike StartDownload, this
// also clears Error, forceCheck and remoteVersion.
void CloudSync::Reset() {
  Join();
  Error = None;
  remoteVersion = 0;
  totalDownloadSize = 0;
  filesToCheck = 0;
  filesChecked = 0;
  forceCheck = false;
  consentRequired = false;
  evaluated = false;
  localListMissing = false;
  extractedSize = 0;
  consentForUnpacking = false;
  CloudSyncRun::consented = kConsentThreshold;
  step = Idle;
  std::lock_guard guard(CloudSyncRun::lock());
  CloudSyncRun::failure = nullptr;
  CloudSyncRun::queue.clear();
  CloudSyncRun::downloaded_entries.clear();
  CloudSyncRun::extracted_names.clear();
  CloudSyncRun::platforms.clear();
}

// A thread whose function has returned stays joinable, so this remains true until Join has
// collected it.
bool CloudSync::running() {
  return CloudSyncRun::worker.joinable() || CloudSyncRun::fetcher.joinable();
}

// A thread cannot join itself, so a call made from the worker or the fetcher skips that thread and
// waits only for the other.
void CloudSync::Join() {
  if (CloudSyncRun::worker.joinable() && CloudSyncRun::worker.get_id() != std::this_thread::get_id())
    CloudSyncRun::worker.join();
  if (CloudSyncRun::fetcher.joinable() && CloudSyncRun::fetcher.get_id() != std::this_thread::get_id())
    CloudSyncRun::fetcher.join();
}

// The flag is lowered only after both threads have ended. Lowered sooner, a thread could miss the
// request, and left raised it would stop the next run at once.
void CloudSync::Shutdown() {
  CloudSyncRun::cancel = true;
  Join();
  CloudSyncRun::cancel = false;
  downloading = false;
  unzipping = false;
}

// Keeps plain pointers to both managers, so they must outlive the run and later calls that use
// them. The local lists are read on the calling thread, before the worker exists.
void CloudSync::StartDownload(FileManager& files, ZipManager& zip) {
  Join();
  CloudSyncRun::files = &files;
  CloudSyncRun::zip = &zip;
  step = ReadingLocal;
  progress = 0;
  filesChecked = 0;
  consentRequired = false;
  evaluated = false;
  extractedSize = 0;
  consentForUnpacking = false;
  CloudSyncRun::consented = kConsentThreshold;
  {
    std::lock_guard guard(CloudSyncRun::lock());
    CloudSyncRun::queue.clear();
    CloudSyncRun::downloaded_entries.clear();
    CloudSyncRun::extracted_names.clear();
    CloudSyncRun::failure = nullptr;
    if (!vlistFolder.empty() && !files.DirectoryExists(vlistFolder)) files.CreateDirectory(vlistFolder);
    if (!contentFolder.empty() && !files.DirectoryExists(contentFolder)) files.CreateDirectory(contentFolder);
    // ReadLocalVersion returns the current value when the file is absent or too short, so setting
    // -2 first keeps a number from an earlier run from surviving.
    localVersion = -2;
    localVersion = ReadLocalVersion();
    CloudSyncRun::platforms.clear();
    for (int id : platformIds) {
      PlatformData platform(id, Combine(contentFolder, "platform"));
      Log("platform " + std::to_string(id));
      platform.localListPath = Combine(contentFolder, LocalListName(id));
      if (files.FileExists(platform.localListPath)) {
        // The flags are added to Error and do not stop the start. LocalListDamaged later keeps
        // OnVersion from taking its shortcut.
        if (platform.ParseLocalVlist(files) > 0) Error |= LocalListDamaged;
      } else {
        Error |= LocalListMissing;
      }
      CloudSyncRun::platforms.push_back(std::move(platform));
    }
  }
  CloudSyncRun::worker = std::thread(CloudSyncRun::Check);
}

// Goes straight to the download loop after a run stopped for consent. The queue and the platforms
// must still be as that run left them, so neither StartDownload nor Reset may come between.
void CloudSync::StartConsentedDownload() {
  Join();
  // The user saw both figures: the packages may unpack to what was shown.
  CloudSyncRun::consented = std::max<int64_t>(kConsentThreshold, extractedSize);
  consentRequired = false;
  consentForUnpacking = false;
  CloudSyncRun::worker = std::thread(CloudSyncRun::DownloadLoop);
}

// Entry point of the worker thread. The rest of the run happens inside OnVersion, on this same
// thread.
void CloudSyncRun::Check() {
  auto reply = std::make_shared<Reply>();
  GetParams query;
  query.Add(Wire::kKeyContentSet, CloudSync::contentSet);
  if (!CloudSync::channel.empty()) query.Add(Wire::kKeyContentChannel, CloudSync::channel);
  SmartRequest::GET(std::string(Wire::kPathContentVersion), query, [reply](const std::string& text) {
    reply->Set(text);
  });
  OnVersion(Wait(reply));
}

void CloudSyncRun::OnVersion(const std::string& reply) {
  CloudSync::step = CloudSync::VersionReceived;
  CloudSync::Log("version reply " + reply);
  const std::optional<int> version = cloud_sync_detail::ParseInt(reply);
  if (!version) {
    CloudSync::Error |= CloudSync::RemoteListMissing | CloudSync::VersionUnreadable;
    return;
  }
  // A forced version replaces the number only after the service's reply has been parsed, so an
  // unreadable reply ends the run even when a version is forced.
  CloudSync::remoteVersion = CloudSync::forcedVersion > 0 ? CloudSync::forcedVersion : *version;
  // The lists are skipped only when nothing hints at unfinished work. With local and remote both
  // at 12, a pending marker left by an interrupted download still leads to FetchLists.
  if (!CloudSync::downloadPending() && !(CloudSync::Error & CloudSync::LocalListDamaged) &&
      CloudSync::localVersion == CloudSync::remoteVersion && !CloudSync::forceCheck) {
    Aligned();
    return;
  }
  FetchLists();
}

// The network waits happen without the lock, so the game thread's accessors are not held up.
// Parsing and evaluation then run under it.
void CloudSyncRun::FetchLists() {
  CloudSync::step = CloudSync::FetchingLists;
  bool answered = false;
  for (PlatformData& platform : platforms) {
    if (cancel) return;
    platform.remoteListName = CloudSync::RemoteListName(platform.id, CloudSync::remoteVersion);
    platform.downloadedListPath = CloudSync::Combine(CloudSync::vlistFolder, platform.remoteListName);
    CloudSync::Log("list " + platform.remoteListName + " to " + platform.downloadedListPath);
    const std::string result = FetchBlob(platform.downloadedListPath, platform.remoteListName, false, 0);
    CloudSync::Log(result);
    // One answer from any platform is enough, and a status such as 404 counts: the storage was
    // reached even though the list was not there.
    answered = answered || cloud_sync_detail::StoreAnswered(result);
  }
  if (!answered && !platforms.empty()) CloudSync::Error |= CloudSync::StoreUnreachable;
  // The decision is carried out of the locked block because DownloadLoop takes the lock itself and
  // would deadlock inside it.
  bool download_now = false;
  {
  std::lock_guard guard(lock());
  CloudSync::step = CloudSync::ParsingLists;
  for (PlatformData& platform : platforms) {
    CloudSync::Log("parsing platform " + std::to_string(platform.id));
    platform.ParseDownloadedVlist(*files);
    // Names that would leave the content folder are dropped before anything looks at them.
    VList kept;
    for (FileEntry& entry : platform.downloaded.entries()) {
      if (CloudSync::ConfinedPath(entry.name)) {
        kept.Add(std::move(entry));
      } else {
        CloudSync::Log("refused list entry " + entry.name);
      }
    }
    platform.downloaded = std::move(kept);
  }
  download_now = Evaluate();
  }
  if (download_now) DownloadLoop();
}

// Runs with the lock held. It fills the queue and the size figures, and returns false on a missing
// list, a stop, too little space or a question to the user.
bool CloudSyncRun::Evaluate() {
  CloudSync::step = CloudSync::Checking;
  CloudSync::totalDownloadSize = 0;
  queue.clear();
  int to_check = 0;
  for (const PlatformData& platform : platforms) to_check += static_cast<int>(platform.downloaded.size());
  CloudSync::filesToCheck = to_check;
  for (PlatformData& platform : platforms) {
    if (!platform.hasLocalList) {
      CloudSync::localListMissing = true;
      if (!platform.hasDownloadedList) {
        CloudSync::Error |= CloudSync::RemoteListMissing;
        return false;
      }
      if (CloudSync::packageDownload) ListPackage(platform);
    }
    // A platform with a package gets its files from the archive, so they are not compared one by
    // one. When the listing found no package, the platform falls through to the file comparison.
    if (!platform.package.empty()) continue;
    for (FileEntry& entry : platform.downloaded.entries()) {
      if (cancel) return false;
      ++CloudSync::filesChecked;
      const FileEntry* installed = platform.local.Find(entry.name);
      // Matching size and digest in both lists spare the hashing of the file on disk.
      // verifyAllFiles turns this shortcut off, so the installed bytes are hashed instead.
      if (!CloudSync::verifyAllFiles && installed && installed->size == entry.size && installed->md5 == entry.md5) {
        entry.localPath = installed->location;
        continue;
      }
      // The hook is called with the lock held, so it must not call an accessor that takes the
      // lock.
      if (CloudSync::before_hash) CloudSync::before_hash(entry.name);
      // The path can be dereferenced because FetchLists kept only names that ConfinedPath accepts.
      // A missing file yields no digest, which never equals the listed one, so it is queued like a
      // changed file.
      if (CloudSync::getMd5(*CloudSync::ConfinedPath(entry.name)) != std::optional<std::string>(entry.md5)) {
        CloudSync::totalDownloadSize += entry.size;
        queue.push_back(entry);
      }
    }
  }
  // A package unpacks to the files its platform's list names.
  int64_t unpacked = 0;
  for (const PlatformData& platform : platforms) {
    if (platform.package.empty()) continue;
    // Negative sizes count as zero, so they cannot lower the sum: 300, -1 and 200 give 500.
    for (const FileEntry& entry : platform.downloaded.entries()) unpacked += std::max<int32_t>(entry.size, 0);
  }
  CloudSync::extractedSize = unpacked;
  CloudSync::evaluated = true;
  if (!CloudSync::CheckEnoughSpace(CloudSync::totalDownloadSize)) return false;
  // Either figure above the threshold is enough to ask. A small package that unpacks to a lot
  // therefore still leads to the question.
  if (CloudSync::totalDownloadSize <= CloudSync::kConsentThreshold && unpacked <= CloudSync::kConsentThreshold)
    return true;
  // The thread ends after this and does not wait for the user. The queue stays filled for
  // StartConsentedDownload.
  CloudSync::step = CloudSync::WaitingForConsent;
  CloudSync::consentRequired = true;
  return false;
}

// Collects the package parts stored under the platform's prefix and queues those not already
// present. Called from Evaluate, so the lock is held, and the listing is given the cancel flag to
// poll.
void CloudSyncRun::ListPackage(PlatformData& platform) {
  const std::string prefix = CloudSync::PackagePrefix(platform.id);
  std::vector<Azure::BlobHelper::BlockBlob> blobs =
      Azure::AzureApi::blobHelper(Azure::AuthMethod::Anonymous)
          .ListBlobs(std::string(Wire::kContainerContent), prefix, 0, [] { return CloudSyncRun::cancel.load(); });
  for (size_t i = 0; i < blobs.size(); ++i) {
    FileEntry entry;
    entry.size = blobs[i].size;
    entry.location = blobs[i].name;
    entry.md5 = blobs[i].content_md5;
    entry.name = cloud_sync_detail::LastElement(blobs[i].name);
    CloudSync::Log("package part " + blobs[i].name);
    const std::optional<std::string> local = CloudSync::ConfinedPath(entry.name);
    if (!local) {
      CloudSync::Log("refused package part " + blobs[i].name);
      continue;
    }
    // Only the first part is tested, since all parts would lead to the same joined name:
    // "x.zip.part1" looks for "x.zip". The single entry then stands for the whole package and adds
    // nothing to the download size.
    if (i == 0 && blobs.size() >= 2) {
      const std::string joined = JoinedName(*local);
      if (joined != *local && files->FileExists(joined)) {
        // A joined package from an earlier run is unpacked again; no part is fetched.
        entry.location = joined;
        platform.package.Add(entry);
        break;
      }
    }
    // A part left by an earlier run is reused if its digest matches. An entry without a digest
    // cannot be compared and is fetched again.
    if (!entry.md5.empty() && CloudSync::getMd5(*local) == entry.md5) {
      entry.location = *local;
      entry.localPath = *local;
    } else {
      files->DeleteFile(*local);
      CloudSync::totalDownloadSize += entry.size;
      queue.push_back(entry);
    }
    platform.package.Add(entry);
  }
  CloudSync::filesChecked += static_cast<int>(platform.downloaded.size());
}

// Empties the queue first, then installs platform by platform. It takes the lock briefly for each
// queue access and leaves it free during transfers.
void CloudSyncRun::DownloadLoop() {
  try {
    CloudSync::step = CloudSync::Downloading;
    CloudSync::downloading = true;
    // The marker stays on disk until Aligned removes it, so a run that breaks off in between makes
    // the next one check the lists even if the versions agree.
    CloudSync::set_downloadPending(true);
    CloudSync::downloadedSize = 0;
    std::map<std::string, int> attempts;
    while (true) {
      FileEntry entry;
      {
        std::lock_guard guard(lock());
        if (queue.empty()) break;
        entry = queue.front();
        queue.pop_front();
      }
      // Throwing sends a stop through the failure path below, which leaves the pending marker in
      // place. The entry just taken is lost from the queue, but the next StartDownload builds a
      // new one.
      if (cancel) throw std::runtime_error("the content download was stopped");
      const bool ok = DownloadOne(entry, true);
      std::lock_guard guard(lock());
      if (ok) {
        downloaded_entries.push_back(entry);
        // The queue holds copies, so the path set by DownloadOne has to be carried back by name to
        // the package's own entry, where Unpack looks for it.
        for (PlatformData& platform : platforms) {
          for (FileEntry& part : platform.package.entries())
            if (part.name == entry.name) part.localPath = entry.localPath;
        }
        continue;
      }
      CloudSync::downloadSpeed = 0;
      // Attempts are counted by name. A failed entry goes to the back, so the other files get
      // their turn before it is tried again, and one file at the limit ends the whole run.
      if (++attempts[entry.name] >= CloudSync::kMaxAttempts) {
        throw std::runtime_error("could not download " + entry.name + " after " +
                                 std::to_string(CloudSync::kMaxAttempts) + " attempts");
      }
      queue.push_back(entry);
    }
    CloudSync::Log("files downloaded");
    for (PlatformData& platform : platforms) {
      if (platform.package.empty()) {
        platform.local = platform.downloaded;
        WriteLocalList(platform);
      } else if (!Unpack(platform)) {
        // Leaves without Aligned, so the marker and the old version stay. After consent the loop
        // starts with an empty queue and comes straight back to the unpacking.
        CloudSync::downloading = false;
        return;
      }
    }
    Aligned();
  } catch (...) {
    CloudSync::downloading = false;
    CloudSync::unzipping = false;
    {
      // The block ends before the log line because LastFailureText takes the same lock.
      std::lock_guard guard(lock());
      failure = std::current_exception();
    }
    CloudSync::Error |= CloudSync::LocalListMissing | CloudSync::LocalListDamaged;
    CloudSync::Log("download failed: " + CloudSync::LastFailureText());
  }
}

// Returns false for failures worth another attempt and throws for a name that has no place in the
// content folder. On success localPath holds the installed copy.
bool CloudSyncRun::DownloadOne(FileEntry& entry, bool with_progress) {
  const std::optional<std::string> path = CloudSync::ConfinedPath(entry.name);
  if (!path) throw std::runtime_error("refused content name " + entry.name);
  const std::string temporary = *path + CloudSync::kDownloadSuffix;
  CloudSync::currentDownloadSize = entry.size;
  const auto started = Clock::now();
  started_ticks = started.time_since_epoch().count();
  if (with_progress) CloudSync::extraDownload = 0;
  CloudSync::Log(entry.location + " to " + *path);
  const std::string result = FetchBlob(temporary, entry.location, with_progress, entry.size);
  if (!Succeeded(result)) {
    CloudSync::Log("download of " + entry.name + " failed: " + result);
    return false;
  }
  // The copy replaces the installed file only once its digest matched.
  if (!entry.md5.empty() && CloudSync::getMd5(temporary) != entry.md5) {
    CloudSync::Log("digest of " + entry.name + " differs");
    files->DeleteFile(temporary);
    return false;
  }
  files->RenameFile(temporary, *path, true);
  entry.localPath = *path;
  CloudSync::downloadedSize += entry.size;
  // At least 1, so that a play fetch with no planned total does not divide by zero.
  const int64_t total = std::max<int64_t>(1, CloudSync::totalDownloadSize);
  // Held at 99 until Aligned sets 100, because unpacking and the lists may still follow. 50 of 200
  // bytes give 25, and 200 of 200 give 99.
  CloudSync::progress = static_cast<int>(std::min(double(CloudSync::downloadedSize) * 100.0 / double(total), 99.0));
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  // Bytes per second for this file alone, digest check included. The floor of one millisecond
  // avoids a division by zero when the clock shows no elapsed time.
  CloudSync::downloadSpeed = static_cast<int64_t>(entry.size / std::max(seconds, 0.001));
  return true;
}

// Joins the parts if needed, checks the archive's size against the limit, the consent and the free
// space, and only then extracts. It takes the lock itself, so callers must not hold it. The
// package must have at least one entry.
bool CloudSyncRun::Unpack(PlatformData& platform) {
  std::vector<std::string> archives;
  {
    std::lock_guard guard(lock());
    // A part's downloaded copy, never its blob name: the container's layout is not the folder's.
    const auto source_of = [](const FileEntry& entry) {
      return entry.localPath.empty() ? entry.location : entry.localPath;
    };
    const std::string source = source_of(platform.package.entries().front());
    // A lone entry that still carries a part suffix also needs joining. An entry that already
    // names the joined file, such as "x.zip", does not.
    if (platform.package.size() > 1 || JoinedName(source) != source) {
      CloudSync::step = CloudSync::Joining;
      const std::string archive = JoinedName(source);
      if (!files->FileExists(archive)) {
        // The free space is checked against the sum of the parts, since the joined archive is
        // about as large as all of them together.
        int64_t parts = 0;
        for (const FileEntry& part : platform.package.entries()) parts += part.size;
        if (!CloudSync::CheckEnoughSpace(parts)) return false;
        files->merge(archive, archive, true);
      }
      // The parts give way to one entry for the archive, so a second pass after the user's consent
      // finds nothing left to join.
      platform.package.Clear();
      FileEntry joined;
      joined.name = archive;
      joined.location = archive;
      joined.localPath = archive;
      platform.package.Add(joined);
    }
    // Copied out so that the long extraction below runs without the lock.
    for (const FileEntry& package : platform.package.entries()) archives.push_back(source_of(package));
  }
  CloudSync::step = CloudSync::Unpacking;
  CloudSync::unzipping = true;
  // Its destructor clears the flag on each way out of the function, exceptions included.
  struct EndUnzipping {
    ~EndUnzipping() { CloudSync::unzipping = false; }
  } end_unzipping;
  for (const std::string& archive : archives) {
    std::vector<std::string> names;
    // The archive's own figures, read from its directory before anything is written: extraction
    // never writes more than they declare.
    const int64_t size = zip->getExtractedSize(archive, names);
    // Above this limit the user is not asked: the archive is deleted so that the next run does not
    // pick it up as an already joined package. The message shows whole MiB, rounded down.
    if (size > CloudSync::maxExtractedSize) {
      files->DeleteFile(archive);
      throw std::runtime_error("the content package unpacks to " + std::to_string(size / (1024 * 1024)) +
                               " MiB, more than the " + std::to_string(CloudSync::maxExtractedSize / (1024 * 1024)) +
                               " MiB a package may hold");
    }
    if (size > consented) {
      // More than the user was asked for: the downloaded package waits for the question.
      CloudSync::Log("package " + archive + " unpacks to " + std::to_string(size) + " bytes; asking");
      // StartConsentedDownload raises the allowance to this figure. If 300 was agreed and the
      // archive declares 500, the second pass compares 500 with at least 500 and goes on.
      CloudSync::extractedSize = size;
      CloudSync::consentForUnpacking = true;
      CloudSync::step = CloudSync::WaitingForConsent;
      CloudSync::consentRequired = true;
      return false;
    }
    {
      std::lock_guard guard(lock());
      extracted_names = names;
    }
    if (!CloudSync::CheckEnoughSpace(size)) return false;
    // These files record the state of the installation and are written by this class, so the
    // archive's own copies are excluded from extraction.
    std::vector<std::string> exclusions = {CloudSync::kVersionFile, CloudSync::kPendingMarker};
    for (int id : CloudSync::platformIds) exclusions.push_back(CloudSync::LocalListName(id));
    zip->extractFile(archive, "", exclusions);
    // Left in place, the archive could be taken by ListPackage for a joined package and unpacked
    // again.
    files->DeleteFile(archive);
  }
  {
    std::lock_guard guard(lock());
    // Unpacked: a run that goes on after a later platform's question does not unpack it again.
    platform.package.Clear();
  }
  // The list is written only after extraction. A run that breaks off earlier leaves no new list
  // that claims the files are installed.
  platform.local = platform.downloaded;
  WriteLocalList(platform);
  return true;
}

void CloudSyncRun::WriteLocalList(PlatformData& platform) {
  files->writeTextToFile(platform.localListPath, platform.local.ToText());
  CloudSync::Log("local list from " + platform.remoteListName);
}

// Final step both of a finished download and of a run that found the versions equal.
void CloudSyncRun::Aligned() {
  CloudSync::downloading = false;
  CloudSync::set_downloadPending(false);
  CloudSync::localVersion = CloudSync::remoteVersion.load();
  // Written after the marker is removed. If an update stops between the two, the old number is
  // still on disk and differs from the remote one, so the lists are checked again.
  CloudSync::WriteLocalVersion();
  CloudSync::progress = 100;
}

// Deletes the installed copies of the named files and fetches them again in the background. It
// does nothing, and does not call done, when a download is under way or no name matches.
void CloudSync::DownloadWhilePlaying(const std::vector<std::string>& names, std::function<void()> done) {
  if (downloading || names.empty()) return;
  {
    std::lock_guard guard(CloudSyncRun::lock());
    if (CloudSyncRun::platforms.empty() || !CloudSyncRun::files) return;
    for (const std::string& name : names) {
      for (const PlatformData& platform : CloudSyncRun::platforms) {
        // Names are matched as prefixes, and the first platform with a match ends the search for
        // that name.
        const FileEntry* entry = platform.local.FindPrefix(name);
        if (!entry) continue;
        // Only a copy inside the content folder is ever removed.
        if (const std::optional<std::string> path = ConfinedPath(entry->name)) {
          if (CloudSyncRun::files->FileExists(*path)) CloudSyncRun::files->DeleteFile(*path);
          CloudSyncRun::queue.push_back(*entry);
        } else {
          Log("refused play fetch of " + entry->name);
        }
        break;
      }
    }
    if (CloudSyncRun::queue.empty()) return;
  }
  // Set before the thread starts, so that a second call right after this one returns at the top.
  downloading = true;
  if (CloudSyncRun::fetcher.joinable()) CloudSyncRun::fetcher.join();
  CloudSyncRun::fetcher = std::thread(CloudSyncRun::FetchWhilePlaying, std::move(done));
}

size_t CloudSync::QueuedDownloads() {
  std::lock_guard guard(CloudSyncRun::lock());
  return CloudSyncRun::queue.size();
}

// Takes a limited number of entries from the queue. Failed ones count towards the limit and are
// not put back, unlike in DownloadLoop.
void CloudSyncRun::FetchWhilePlaying(std::function<void()> done) {
  CloudSync::downloading = true;
  int made = 0;
  try {
    while (made < CloudSync::kPlayFetchLimit && !cancel) {
      FileEntry entry;
      {
        std::lock_guard guard(lock());
        if (queue.empty()) break;
        entry = queue.front();
        queue.pop_front();
      }
      ++made;
      if (!DownloadOne(entry, false)) {
        CloudSync::Log("play fetch of " + entry.name + " failed");
        continue;
      }
      std::lock_guard guard(lock());
      downloaded_entries.push_back(entry);
    }
  } catch (const std::exception& error) {
    // An exception that left the thread's function would end the program, so a play fetch that
    // fails is only logged.
    CloudSync::Log(std::string("play fetch ended: ") + error.what());
  }
  CloudSync::downloading = false;
  if (made < CloudSync::kPlayFetchLimit && done) done();
}

// Returns a copy made under the lock: first the files downloaded singly or as package parts, then
// the names read from the archive.
std::vector<std::string> CloudSync::updated_file_names() {
  std::lock_guard guard(CloudSyncRun::lock());
  std::vector<std::string> names;
  for (const FileEntry& entry : CloudSyncRun::downloaded_entries) names.push_back(entry.name);
  names.insert(names.end(), CloudSyncRun::extracted_names.begin(), CloudSyncRun::extracted_names.end());
  return names;
}

bool CloudSync::downloadPending() { return CloudSyncRun::files && CloudSyncRun::files->FileExists(kPendingMarker); }

// The marker file's existence is the whole state, so its content is empty. Nothing is written or
// deleted when the state already matches.
void CloudSync::set_downloadPending(bool pending) {
  if (!CloudSyncRun::files || pending == downloadPending()) return;
  if (pending) {
    CloudSyncRun::files->writeTextToFile(kPendingMarker, "");
  } else {
    CloudSyncRun::files->DeleteFile(kPendingMarker);
  }
}

// Returns false only when the free space is known and too small, and then records the error and
// the need. With 500 bytes free and 800 asked for, requiredSpace becomes 800, the full amount and
// not the shortfall.
bool CloudSync::CheckEnoughSpace(int64_t bytes) {
  if (bytes == 0) return true;
  const int64_t free = available_space ? available_space()
                                       : (CloudSyncRun::files ? CloudSyncRun::files->getAvailableSpace() : -1);
  // A figure below 1 counts as unknown and lets the run go on. -1 is used when there is neither a
  // hook nor a file manager.
  if (free < 1 || free >= bytes) return true;
  Error |= NotEnoughSpace;
  requiredSpace = bytes;
  downloading = false;
  return false;
}

// Gives the digest in Base64, the form in which it is compared with the lists and the storage's
// content digests. The file is read into memory as a whole.
std::optional<std::string> CloudSync::getMd5(const std::string& path) {
  if (!CloudSyncRun::files || !CloudSyncRun::files->FileExists(path)) return std::nullopt;
  MD5 md5;
  md5.ComputeHash(CloudSyncRun::files->getBytes(path));
  return MD5::Base64(md5.Hash());
}

int CloudSync::ReadLocalVersion() {
  const std::string path = Combine(contentFolder, kVersionFile);
  if (!CloudSyncRun::files || !CloudSyncRun::files->FileExists(path)) return localVersion;
  const std::vector<uint8_t> bytes = CloudSyncRun::files->getBytes(path);
  if (bytes.size() < 4) return localVersion;
  // The number is stored with its lowest byte first: the bytes 44, 1, 0, 0 give 44 + 256 = 300.
  // The unsigned casts keep the shift by 24 from overflowing a signed int.
  return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                              uint32_t(bytes[3]) << 24);
}

void CloudSync::WriteLocalVersion() {
  if (!CloudSyncRun::files) return;
  const auto value = static_cast<uint32_t>(localVersion.load());
  // Mirrors ReadLocalVersion and must keep the same byte order. The string is built from a list of
  // four characters, so zero bytes are kept and do not end it.
  const std::string bytes = {char(value & 0xff), char(value >> 8 & 0xff), char(value >> 16 & 0xff),
                             char(value >> 24 & 0xff)};
  CloudSyncRun::files->writeTextToFile(Combine(contentFolder, kVersionFile), bytes);
}

// Joins set, platform and version with underscores: "main", 4 and 12 give "main_4_12" followed by
// the suffix. The version in the name gives each version a list file of its own.
std::string CloudSync::RemoteListName(int platform, int version) {
  return contentSet + "_" + std::to_string(platform) + "_" + std::to_string(version) +
         std::string(Wire::kVersionListSuffix);
}

}  // namespace RUVev
