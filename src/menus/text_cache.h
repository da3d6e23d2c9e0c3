#pragma once
// Word-wrapped description lines, wrapped once and kept: the node rows draw long texts every frame
// and must not wrap them every frame. Emptied whenever the game data (and so the texts) reload.
// Game thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TextCache {
 public:
  using Lines = std::vector<std::string>;

  // By the change-log entry's text.
  static std::map<std::string, Lines> change_log_lines;
  // By a record's name (perk descriptions).
  static std::map<std::string, Lines> text_lines;
  // By achievement id.
  static std::map<int32_t, Lines> id_lines;
  // By skill id.
  static std::map<int32_t, Lines> skill_lines;
  // By the feedback entry's text.
  static std::map<std::string, Lines> feedback_lines;
  // By a number of the caller's (rewards, enemy descriptions).
  static std::map<int32_t, Lines> number_lines;

  static void Clear();
  // The lines of `text` wrapped to `width` pixels: from the cache under `key`, or wrapped now with
  // the message wrapping and kept there.
  template <class Key>
  static const Lines& Wrapped(std::map<Key, Lines>& cache, const Key& key, const std::string& text, int32_t width) {
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(key, Wrap(text, width)).first;
    return found->second;
  }
  static Lines Wrap(const std::string& text, int32_t width);
};
