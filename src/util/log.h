#pragma once
// A log that collects lines in memory and appends them to a file of a storage in batches of 20.
// Each line may carry a header with its category and the time. Above 512 KiB the file becomes the
// single backup and a new file starts. A log kept in binary mode can be read back, newest first.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class FileManager;

namespace Common {

class Log {
 public:
  enum class Category : int32_t { Message = 0, Proc = 1, Error = 2 };

  // The file keeps its lines until it grows past this size.
  static constexpr int64_t max_size = 0x80000;
  // Lines buffered before they are written.
  static constexpr size_t kBatchLines = 20;

  Log(FileManager& file_manager, std::string file_name, bool binary_mode)
      : Log(file_manager, std::move(file_name), binary_mode, true, true) {}
  // Without `keep_file` an existing file of that name is deleted.
  Log(FileManager& file_manager, std::string file_name, bool binary_mode, bool add_header, bool keep_file);
  virtual ~Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  virtual void log(const std::string& text, Category category);
  void log(const std::string& text) { log(text, Category::Message); }
  void error(const std::string& text) { log(text, Category::Error); }
  // Logs the text and, when there is an exception, its message too.
  void error(const std::string& text, const std::exception* exception);

  // Lines kept while the file cannot be written; older ones are dropped.
  static constexpr size_t kMaxBufferedLines = 1000;

  // Writes the buffered lines. Never throws: a file that cannot be written is told once (on the
  // standard error and to the handler below) and the lines wait for the next batch.
  virtual void Flush();
  // Whether the last write failed.
  bool write_failed();
  size_t buffered();
  // Called, on the thread that logged, when the file first fails to be written.
  void set_on_write_failed(std::function<void(const std::string&)> handler) { on_write_failed_ = std::move(handler); }
  // The upper-case word a line's header starts with.
  static const char* CategoryName(Category category);
  // The file's name on the storage given at construction.
  const std::string& file_name() const { return file_name_; }
  // Drops the lines not written yet.
  void clear_buffer();
  void Close() { transferDataToFile(); }
  // The lines of a binary-mode file, newest first, each still ending with its line end.
  std::vector<std::string> readDataFromFile();

  // The backup a full log file is renamed to: beside it, its name with a suffix before the extension.
  static std::string BackupName(const std::string& file_name);

  // Appends the buffered lines to the file and rotates the file when it has grown too large. On a
  // failure the lines stay buffered for the next transfer.
  virtual void transferDataToFile();

 private:
  std::string FormatLine(const std::string& text, Category category) const;

  std::mutex lock_;
  std::vector<std::string> buffer_;
  FileManager& file_manager_;
  std::string file_name_;
  bool binary_mode_;
  bool add_header_;
  bool write_failed_ = false;
  std::function<void(const std::string&)> on_write_failed_;
};

}  // namespace Common
