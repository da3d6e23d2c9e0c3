#pragma once
// Zip archives through minizip: deflate at level 3, no 64-bit extensions.
//
// Archives come from outside (downloads, support copies), so extraction checks every entry name
// before it writes anything: a name that is absolute, starts with a drive letter or holds a ".."
// component is refused, and the archive is reported damaged (Common::FormatError).
#include "util/zip_manager.h"

class ZipManager_Deflate : public ZipManager {
 public:
  static constexpr int kCompressionLevel = 3;

  using ZipManager::ZipManager;
  using ZipManager::extractFile;

  void extractFile(const std::string& archive, const std::string& destination,
                   const std::vector<std::string>& exclusions) override;
  int64_t getExtractedSize(const std::string& archive, std::vector<std::string>& names) override;
  void packFile(const std::string& archive, const std::string& file) override;
  void packFolders(const std::string& archive, const std::vector<std::string>& paths, bool recursive) override;
};
