/*
 * Adds lines to a small duplicate-free queue; a repeat keeps its old place and leaves `changed`
 * untouched.
 */
#include "battle/game_battle_log.h"

#include <algorithm>

void Game_BattleLog::AddLine(const std::string& line) {
  if (std::find(lines.begin(), lines.end(), line) != lines.end()) return;
  if (get_lines() >= kLimit) lines.erase(lines.begin());
  lines.push_back(line);
  changed = true;
}

void Game_BattleLog::removeFirst() {
  if (!lines.empty()) lines.erase(lines.begin());
}
