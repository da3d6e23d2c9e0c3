#pragma once
// One entry of the game server's news: its text, publication date and category. The change-log
// scene shows the entries published since the player last saw them.
#include <cstdint>
#include <string>
#include <vector>

#include "util/date_time_offset.h"

class Game_ChangeLog {
 public:
  // Given by the server; nothing in the game tells them apart.
  enum class Category : int32_t {};

  Game_ChangeLog(int32_t unix_time, Category category, std::string text);

  std::string text;
  Common::DateTimeOffset date;
  Category category;

  // The entries of a change-log reply, newest first; none unless it starts with the success text.
  // An entry without its three fields, or whose time or category is not a number, is skipped.
  static std::vector<Game_ChangeLog> Parse(const std::string& reply);
  // The id of the newest entry of a reply; none when the reply carries none.
  static bool NewestId(const std::string& reply, int32_t& id);
  // The text's lines, split at either line-break marker.
  std::vector<std::string> lines() const;
  // The date as shown above the text.
  std::string short_date() const;
};
