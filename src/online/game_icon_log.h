#pragma once
// The game's log: lines in binary mode on the save storage, shown by the log scene. Failures of
// saving, of the options file and of background work go here. (The status icons it will show on
// screen come with the online services.)
#include <memory>
#include <string>

#include "util/log.h"

class FileManager;
namespace platform {
class Texture2D;
}

class Game_IconLog : public Common::Log {
 public:
  // The log file's name on the save storage.
  static constexpr const char* kFileName = "game.log";
  // The status icon sheet among the system pictures, loaded at start-up; nothing is drawn while
  // it is missing.
  static constexpr const char* kIconSheetName = "status_icons";
  static std::shared_ptr<platform::Texture2D> icon_sheet;

  // Keeps the storage alive for as long as the log lives.
  Game_IconLog(std::shared_ptr<FileManager> storage, std::string name, bool binary_mode);

  // A line of an online procedure's steps.
  void proc(const std::string& text) { log(text, Category::Proc); }

 private:
  std::shared_ptr<FileManager> storage_;
};
