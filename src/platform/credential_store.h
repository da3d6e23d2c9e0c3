#pragma once
// The device's secure credential store, stood in for on the desktop by one file that only its
// owner may read (mode 0600). It holds secrets by entry name. The file is replaced whole on every
// change, so a failed write keeps the previous entries; a file that cannot be read (or a folder in
// its place) is never replaced, so its entries are not lost. Secrets never appear in errors.
#include <map>
#include <optional>
#include <string>

namespace platform {

class CredentialStore {
 public:
  // The store kept in the file at `path`; nothing is read or created until it is used.
  explicit CredentialStore(std::string path);

  const std::string& path() const { return path_; }

  // The secret of the entry; none when the entry or the file does not exist. A store that exists
  // but cannot be read throws std::runtime_error.
  std::optional<std::string> Get(const std::string& entry) const;
  // Stores the secret under the entry, replacing an earlier one. Failures (a store that cannot be
  // read or written) throw std::runtime_error and leave the store as it was.
  void Set(const std::string& entry, const std::string& secret);
  // Removes the entry, when present; failures as for Set.
  void Remove(const std::string& entry);

 private:
  std::map<std::string, std::string> ReadAll() const;
  void WriteAll(const std::map<std::string, std::string>& entries) const;

  std::string path_;
};

}  // namespace platform
