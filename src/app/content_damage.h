#pragma once
// Damaged game content (a database file, a map or a dictionary that does not read) is told to
// the player and reported, naming the file. It is never taken for a damaged save: the save is
// not at fault, so nothing is set aside, rotated or offered in its place.
#include <string>

namespace RPG {
class ContentError;
}

class ContentDamage {
 public:
  static constexpr const char* kPopup = "A file of the game is damaged: {0}\nPlease reinstall the game.";

  // Queues a crash report and shows the popup, once per file.
  static void Report(const RPG::ContentError& error);
  // The last damaged file reported; empty when none was (tests and the log scene).
  static const std::string& last_file();
  // Forgets what was reported.
  static void Reset();
};
