// Version lists: parsing, writing and the names they may hold.
#include <charconv>
#include <sstream>

#include "online/cloud_sync.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/io_errors.h"

namespace RUVev {

// Splits on every comma without quoting or escaping, so a comma inside a name would shift the
// later fields. Fields after the fourth are ignored.
FileEntry FileEntry::Parse(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::stringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline yields no empty field after a final comma: "a,b,c," gives three fields, and this adds
  // the fourth, which the size check then rejects as empty.
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  if (fields.size() < 4) throw Common::FormatError("a version list line needs four fields: " + line);
  FileEntry entry;
  entry.name = fields[0];
  entry.location = fields[1];
  entry.md5 = fields[2];
  const std::string& size = fields[3];
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), entry.size);
  // from_chars stops at the first character that doesn't fit, so the end is compared too: "12x"
  // parses 12 but is refused, and "2147483648" fails as out of range.
  if (size.empty() || error != std::errc() || end != size.data() + size.size())
    throw Common::FormatError("a version list size is no number: " + line);
  return entry;
}

std::string FileEntry::ToString() const { return name + "," + location + "," + md5 + "," + std::to_string(size); }

// Adds to whatever the list already holds; call Clear first for a fresh start. A bad line is
// counted and skipped, so the lines after it are still read.
int VList::ParseText(const std::string& text) {
  int rejected = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // "\r\n" ends one line.
    start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
    try {
      if (!Add(FileEntry::Parse(line))) ++rejected;
    } catch (const Common::FormatError&) {
      ++rejected;
    }
  }
  return rejected;
}

int VList::Parse(FileManager& files, const std::string& path) {
  const std::vector<uint8_t> bytes = files.getBytes(path);
  return ParseText(std::string(bytes.begin(), bytes.end()));
}

bool VList::Add(FileEntry entry) {
  if (index_.count(entry.name)) return false;
  // The index stores the position the entry is about to take, so this must run before push_back.
  // Renaming or reordering through the mutable entries() would leave the index stale.
  index_.emplace(entry.name, entries_.size());
  entries_.push_back(std::move(entry));
  return true;
}

const FileEntry* VList::Find(const std::string& name) const {
  const auto found = index_.find(name);
  // The pointer leads into the vector, so a later Add or Clear can invalidate it.
  return found == index_.end() ? nullptr : &entries_[found->second];
}

const FileEntry* VList::FindPrefix(const std::string& prefix) const {
  for (const FileEntry& entry : entries_)
    if (entry.name.rfind(prefix, 0) == 0) return &entry;
  return nullptr;
}

void VList::Clear() {
  entries_.clear();
  index_.clear();
}

std::string VList::ToText() const {
  std::string text;
  for (const FileEntry& entry : entries_) text += entry.ToString() + "\n";
  return text;
}

int PlatformData::ParseLocalVlist(FileManager& files) {
  // A missing list and one without rejected lines both return 0; the flag tells them apart.
  hasLocalList = files.FileExists(localListPath);
  return hasLocalList ? local.Parse(files, localListPath) : 0;
}

int PlatformData::ParseDownloadedVlist(FileManager& files) {
  hasDownloadedList = !downloadedListPath.empty() && files.FileExists(downloadedListPath);
  return hasDownloadedList ? downloaded.Parse(files, downloadedListPath) : 0;
}

std::string CloudSync::Combine(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string CloudSync::LocalListName(int platform) {
  return Ext_Generic::Format(kLocalListFormat, {std::to_string(platform)});
}

std::string CloudSync::PackagePrefix(int platform) {
  return Ext_Generic::Format(kPackagePrefixFormat, {std::to_string(platform), std::to_string(kPackageMajor),
                                                    std::to_string(kPackageMinor)});
}

std::optional<std::string> CloudSync::ConfinedPath(const std::string& name) {
  if (name.empty() || name.size() > 512) return std::nullopt;
  // Refusing backslashes leaves '/' as the sole separator, so the split below sees every part.
  if (name.front() == '/' || name.find('\\') != std::string::npos || name.find(':') != std::string::npos)
    return std::nullopt;
  // Without the cast, bytes above 127 would be negative where char is signed, and UTF-8 names
  // would be refused.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32) return std::nullopt;
  std::stringstream parts(name);
  std::string part;
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == "..") return std::nullopt;
  // The loop can't catch this: for "a/b/" getline yields just "a" and "b".
  if (name.back() == '/') return std::nullopt;
  // The synchroniser's own files are never content.
  if (name == kVersionFile || name == kPendingMarker || name.ends_with(kDownloadSuffix))
    return std::nullopt;
  // Relies on platformIds being filled beforehand; a list name of a platform not in it passes as
  // content.
  for (int platform : platformIds)
    if (name == LocalListName(platform)) return std::nullopt;
  return Combine(contentFolder, name);
}

}  // namespace RUVev
