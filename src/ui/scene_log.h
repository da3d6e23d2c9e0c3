#pragma once
// The developer's view of the game log: every line, newest first, under three entries that cycle
// the category shown, cycle how time stamps are shown, and clear the log. Game thread only.
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ui/scene_base.h"

class Window_Command;
namespace Common {
class Log;
}

class Scene_Log : public Scene_Base {
 public:
  // Shows every category.
  static constexpr int32_t kAllCategories = 3;
  // Date modes: time stamps removed, as the short time, as the short date, unchanged.
  static constexpr int32_t kDateRemoved = 0;
  static constexpr int32_t kDateShortTime = 1;
  static constexpr int32_t kDateShortDate = 2;
  static constexpr int32_t kDateUnchanged = 3;
  // A time stamp in a line: the space before it, the date and the minute, then the seconds, the
  // zone and the colon, which the converted forms drop.
  static constexpr const char* kDatePattern = " \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}Z:";
  static constexpr const char* kDateFormat = " [{0}]:";
  static constexpr const char* kCategoryEntryFormat = "Show: {0}";
  static constexpr const char* kDateEntryFormat = "Dates: {0}";
  static constexpr const char* kClearEntry = "Clear the log";
  static constexpr const char* kClearedNotice = "The log was cleared.";
  static constexpr int32_t kRows = 12;
  static constexpr int32_t kSpacing = 24;

  Scene_Log();
  ~Scene_Log() override;

  void start() override;
  void create_window();
  void Update() override;
  void FilterLog();
  std::string filterDateProcessor(const std::smatch& m) const;
  void returnScene() override;
  // Deletes the log file and the unwritten lines, empties the list and logs the notice.
  void clear_log();
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }

  // The upper-case names of the settings' values.
  static std::string category_name(int32_t filter);
  static std::string date_mode_name(int32_t mode);

  // The game log the scene shows and clears; none while unset.
  static void set_log(Common::Log* log) { log_ = log; }

  std::vector<std::string> log_lines;
  std::unique_ptr<Window_Command> log_window;
  std::regex date_pattern;
  int32_t category_filter = kAllCategories;
  int32_t date_mode = kDateUnchanged;

 private:
  static Common::Log* log_;
};
