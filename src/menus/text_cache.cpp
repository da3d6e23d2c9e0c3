/*
 * Holds the storage of the wrapped-text maps and the wrapping used on a cache miss; a map's key
 * does not include the width, so lines wrapped once keep that width until Clear empties all six
 * maps.
 */
#include "menus/text_cache.h"

#include "map/game_message.h"

std::map<std::string, TextCache::Lines> TextCache::change_log_lines;
std::map<std::string, TextCache::Lines> TextCache::text_lines;
std::map<int32_t, TextCache::Lines> TextCache::id_lines;
std::map<int32_t, TextCache::Lines> TextCache::skill_lines;
std::map<std::string, TextCache::Lines> TextCache::feedback_lines;
std::map<int32_t, TextCache::Lines> TextCache::number_lines;

void TextCache::Clear() {
  change_log_lines.clear();
  text_lines.clear();
  id_lines.clear();
  skill_lines.clear();
  feedback_lines.clear();
  number_lines.clear();
}

TextCache::Lines TextCache::Wrap(const std::string& text, int32_t width) {
  return Game_Message::Fit_text_to_width(width, {text});
}
