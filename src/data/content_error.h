#pragma once
// A content file of the game (a database file, a map, a language dictionary) that is missing,
// unreadable or damaged. It names the file, so that the report says which one, and it keeps
// damaged content apart from a damaged save: the save is not at fault and must not be set aside.
#include <exception>
#include <string>
#include <utility>

#include "util/io_errors.h"

namespace RPG {

class ContentError : public Common::IOError {
 public:
  ContentError(std::string file, const std::string& reason)
      : Common::IOError("damaged game content " + file + ": " + reason), file_(std::move(file)) {}

  // The content file, as the content manager names it.
  const std::string& file() const { return file_; }

  // Runs a read of the file; any failure of it leaves as a ContentError naming the file.
  template <class Read>
  static auto Reading(const std::string& file, Read&& read) -> decltype(read()) {
    try {
      return read();
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& error) {
      throw ContentError(file, error.what());
    }
  }

 private:
  std::string file_;
};

}  // namespace RPG
