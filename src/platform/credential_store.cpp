#include "platform/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace platform {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr char kSeparator = '\t';
constexpr const char* kTemporarySuffix = ".tmp";

// One entry per line: the name and the secret, each with '%', tab and line ends escaped as %XX.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == kSeparator || c == '\n' || c == '\r') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      out += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False when the text is not a well-formed escaped text.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return true;
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
  throw std::runtime_error(std::string("credential store: ") + what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

CredentialStore::CredentialStore(std::string path) : path_(std::move(path)) {}

std::optional<std::string> CredentialStore::Get(const std::string& entry) const {
  auto entries = ReadAll();
  auto it = entries.find(entry);
  if (it == entries.end()) return std::nullopt;
  return it->second;
}

void CredentialStore::Set(const std::string& entry, const std::string& secret) {
  auto entries = ReadAll();
  entries[entry] = secret;
  WriteAll(entries);
}

void CredentialStore::Remove(const std::string& entry) {
  auto entries = ReadAll();
  if (entries.erase(entry) != 0) WriteAll(entries);
}

std::map<std::string, std::string> CredentialStore::ReadAll() const {
  std::map<std::string, std::string> entries;
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // No file yet: an empty store. Any other failure must not pass for one, or the next change
    // would write the store anew with only its own entry.
    if (errno == ENOENT) return entries;
    Fail("cannot read", path_);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const bool folder = S_ISDIR(info.st_mode);
    ::close(fd);
    if (folder) throw std::runtime_error("credential store: " + path_ + " is a folder, not a file");
    Fail("cannot read", path_);
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      Fail("cannot read", path_);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // Every entry is written with its line end: a last line without one was cut short, and its
  // secret would be a wrong one.
  const size_t whole = bytes.rfind('\n');
  bytes.resize(whole == std::string::npos ? 0 : whole + 1);
  std::istringstream file(bytes);
  std::string line;
  while (std::getline(file, line)) {
    size_t separator = line.find(kSeparator);
    std::string name, secret;
    // A damaged line is skipped: the other entries stay usable.
    if (separator == std::string::npos || !Unescape(line.substr(0, separator), name) ||
        !Unescape(line.substr(separator + 1), secret))
      continue;
    entries[name] = secret;
  }
  return entries;
}

void CredentialStore::WriteAll(const std::map<std::string, std::string>& entries) const {
  std::ostringstream text;
  for (const auto& [name, secret] : entries) text << Escape(name) << kSeparator << Escape(secret) << '\n';
  const std::string bytes = text.str();

  std::filesystem::path target(path_);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  const std::string temporary = path_ + kTemporarySuffix;
  // Created owner-only from the start, so the secrets are never readable by others, not even briefly.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) Fail("cannot create", temporary);
  bool ok = ::fchmod(fd, kOwnerOnly) == 0;
  for (size_t written = 0; ok && written < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) written += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    Fail("cannot write", path_);
  }
}

}  // namespace platform
