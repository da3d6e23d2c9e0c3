#pragma once
// Zip archives through minizip: deflate at level 3, no 64-bit extensions.
//
// Archives come from outside (downloads, support copies), so extraction checks every entry before
// it writes anything and refuses the whole archive (Refused, naming each refused entry) when one is
// unsafe: a name that is absolute, starts with a drive letter or holds a ".." component, a second
// entry of the same name, a symbolic link, an encrypted entry or an unknown compression method, or
// a declared total that does not fit in the free space of the storage. The entries' bytes are
// never written beyond their declared sizes: an entry whose data run past it is refused
// (EntryTooLarge). Files are extracted into a work folder of the storage and moved into place only
// when the whole archive came out; on any failure the work folder is removed and nothing is left.
#include <string>
#include <vector>

#include "util/io_errors.h"
#include "util/zip_manager.h"

class ZipManager_Deflate : public ZipManager {
 public:
  static constexpr int kCompressionLevel = 3;
  // Room an extraction leaves free on the storage, so that saves can still be written.
  static constexpr int64_t kFreeSpaceReserve = 16 * 1024 * 1024;
  // The work folders of running extractions start with this name.
  static constexpr const char* kWorkFolderPrefix = ".unzip-";

  // An archive refused before anything was written; the text names every refused entry.
  class Refused : public Common::FormatError {
   public:
    using Common::FormatError::FormatError;
  };
  // An entry whose data run past its declared size.
  class EntryTooLarge : public Common::FormatError {
   public:
    using Common::FormatError::FormatError;
  };

  using ZipManager::ZipManager;
  using ZipManager::extractFile;

  void extractFile(const std::string& archive, const std::string& destination,
                   const std::vector<std::string>& exclusions) override;
  int64_t getExtractedSize(const std::string& archive, std::vector<std::string>& names) override;
  void packFile(const std::string& archive, const std::string& file) override;
  void packFolders(const std::string& archive, const std::vector<std::string>& paths, bool recursive) override;

  // What the last extraction refused, one line per entry ("name: reason").
  const std::vector<std::string>& refusals() const { return refusals_; }

 private:
  std::vector<std::string> refusals_;
};
