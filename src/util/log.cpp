#include "util/log.h"

#include <cstdio>
#include <ctime>

#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/clock.h"
#include "util/file_manager.h"
#include "util/stream.h"

namespace Common {

namespace {

constexpr const char* kLineEnd = "\n";
constexpr const char* kBackupSuffix = "_old";
constexpr const char* kNoFileNotice = "No log file yet.";

// The time in UTC, written the same whatever the device's language.
std::string UtcStamp(const DateTimeOffset& time) {
  const std::time_t seconds = std::time_t(time.ToUnixTimeSeconds());
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &parts);
  return text;
}

}  // namespace

const char* Log::CategoryName(Category category) {
  switch (category) {
    case Category::Message: return "MESSAGE";
    case Category::Proc: return "PROC";
    case Category::Error: return "ERROR";
  }
  return "?";
}

Log::Log(FileManager& file_manager, std::string file_name, bool binary_mode, bool add_header, bool keep_file)
    : file_manager_(file_manager),
      file_name_(std::move(file_name)),
      binary_mode_(binary_mode),
      add_header_(add_header) {
  buffer_.reserve(10);
  if (!keep_file && file_manager_.FileExists(file_name_)) file_manager_.DeleteFile(file_name_);
}

std::string Log::FormatLine(const std::string& text, Category category) const {
  if (!add_header_) return text;
  // Lines written before the first frame step has read the clock carry the device's own time.
  DateTimeOffset now = Time::systemClock().now();
  if (now == DateTimeOffset()) now = DateTimeOffset::Now();
  return std::string(CategoryName(category)) + " " + UtcStamp(now) + ": " + text;
}

void Log::log(const std::string& text, Category category) {
  std::string line = FormatLine(text, category);
  bool flush;
  {
    std::lock_guard guard(lock_);
    buffer_.push_back(std::move(line));
    // While the file fails, the next try waits for another batch rather than come with each line.
    flush = write_failed_ ? buffer_.size() % kBatchLines == 0 : buffer_.size() >= kBatchLines;
  }
  if (flush) Flush();
}

void Log::error(const std::string& text, const std::exception* exception) {
  log(text, Category::Error);
  if (exception) log(exception->what(), Category::Error);
}

void Log::Flush() {
  try {
    transferDataToFile();
  } catch (const std::exception& error) {
    // Logging never ends the game: the lines stay buffered (the oldest go past a bound), the
    // failure is told once, and the next batch tries again.
    std::string told;
    {
      std::lock_guard guard(lock_);
      if (buffer_.size() > kMaxBufferedLines) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(buffer_.size() - kMaxBufferedLines));
      }
      if (!write_failed_) told = error.what();
      write_failed_ = true;
    }
    if (!told.empty()) {
      std::fprintf(stderr, "The log %s cannot be written: %s\n", file_name_.c_str(), told.c_str());
      if (on_write_failed_) on_write_failed_(told);
    }
  }
}

bool Log::write_failed() {
  std::lock_guard guard(lock_);
  return write_failed_;
}

size_t Log::buffered() {
  std::lock_guard guard(lock_);
  return buffer_.size();
}

void Log::clear_buffer() {
  std::lock_guard guard(lock_);
  buffer_.clear();
}

void Log::transferDataToFile() {
  // The rotation stays under the lock too, so no other writer appends between the size check and
  // the rename.
  std::lock_guard guard(lock_);
  if (buffer_.empty()) return;
  {
    auto stream = file_manager_.OpenStreamWrite(file_name_, FileMode::Append);
    if (stream->CanSeek()) stream->SetPosition(stream->Length());
    if (binary_mode_) {
      BinaryWriter writer(*stream);
      for (const auto& line : buffer_) writer.WriteString(line + kLineEnd);
      writer.Flush();
    } else {
      std::string text;
      for (const auto& line : buffer_) text.append(line).append("\n");
      stream->Write(text.data(), text.size());
      stream->Flush();
    }
  }
  buffer_.clear();
  write_failed_ = false;
  if (file_manager_.FileExists(file_name_) && file_manager_.GetFileSize(file_name_) > max_size)
    file_manager_.RenameFile(file_name_, BackupName(file_name_), true);
}

std::string Log::BackupName(const std::string& file_name) {
  const size_t slash = file_name.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = file_name.find_last_of('.');
  if (dot == std::string::npos || dot <= start) dot = file_name.size();
  return file_name.substr(0, dot) + kBackupSuffix + file_name.substr(dot);
}

std::vector<std::string> Log::readDataFromFile() {
  Flush();
  if (!file_manager_.FileExists(file_name_)) {
    log(kNoFileNotice, Category::Message);
    return {};
  }
  std::vector<std::string> lines;
  BinaryReader reader = file_manager_.OpenStreamBinaryRead(file_name_);
  while (reader.BaseStream().Position() != reader.BaseStream().Length()) lines.push_back(reader.ReadString());
  return {lines.rbegin(), lines.rend()};
}

}  // namespace Common
