/*
 * Turns the server's change-log reply into entries by cutting off the header, splitting at the
 * entry separator and then cutting each piece at its first two '#' signs. Entries keep the order
 * of the reply. Their text stays raw until lines() breaks it up for display.
 */
#include "online/game_change_log.h"
#include "online/reply_parsing.h"

#include <cstdio>
#include <ctime>
#include <regex>

#include "online/web_services.h"
#include "online/wire_protocol.h"
#include "ui/scene_file_dates.h"
#include "util/ext_generic.h"

namespace change_log {

// The line breaks an entry's text may carry: the server's escape and the dictionaries' marker.
constexpr const char* kMarkupBreak = "<br>";

// Gives at least one piece and keeps empty ones: "a<br><br>b" yields "a", "" and "b". The
// separator must not be empty, as the search would then never move forward.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
    pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace change_log

Game_ChangeLog::Game_ChangeLog(int32_t unix_time, Category category_, std::string text_)
    : text(std::move(text_)), date(RUVev::WebServices::UnixTimestampToDateTime(unix_time)), category(category_) {}

std::vector<Game_ChangeLog> Game_ChangeLog::Parse(const std::string& reply) {
  std::vector<Game_ChangeLog> entries;
  // The length test keeps the substr below from throwing on a reply shorter than the header.
  if (reply.rfind(Wire::kSuccess, 0) != 0 || reply.size() < Wire::kChangeLogHeader.size()) return entries;
  const std::string rest = reply.substr(Wire::kChangeLogHeader.size());
  if (rest.empty()) return entries;
  for (const std::string& piece : change_log::Split(rest, std::string(Wire::kChangeLogSeparator))) {
    const size_t first = piece.find('#');
    // If there is no first '#', its npos is passed on, so the one test below covers both missing
    // signs.
    const size_t second = first == std::string::npos ? first : piece.find('#', first + 1);
    if (second == std::string::npos) continue;
    int time = 0, category = 0;
    if (!Ext_Generic::TryParseInt(piece.substr(0, first), time) ||
        !Ext_Generic::TryParseInt(piece.substr(first + 1, second - first - 1), category))
      continue;
    // Only the first two '#' signs separate fields: "100#2#a#b" gives time 100, category 2 and the
    // text "a#b".
    entries.emplace_back(time, static_cast<Category>(category), piece.substr(second + 1));
  }
  return entries;
}

// `id` is written only on success, so the caller's value survives a false result.
bool Game_ChangeLog::NewestId(const std::string& reply, int32_t& id) {
  const auto newest = ReplyParsing::ParseChangeLogId(reply);
  if (!newest) return false;
  int value = 0;
  if (!Ext_Generic::TryParseInt(*newest, value)) return false;
  id = value;
  return true;
}

std::vector<std::string> Game_ChangeLog::lines() const {
  // Both markers are turned into one first, so a single split finds every break in the order it
  // stands.
  const std::string joined =
      Ext_Generic::MyReplace(text, std::string(Wire::kChangeLogLineBreak), change_log::kMarkupBreak);
  return change_log::Split(joined, change_log::kMarkupBreak);
}

std::string Game_ChangeLog::short_date() const {
  // The same pattern as every other date of the game: the language's.
  return file_dates::ShortDateOfUnix(date.ToUnixTimeSeconds());
}
