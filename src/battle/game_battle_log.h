#pragma once
// The short list of battle messages the battle screen shows: at most 20 distinct lines, the oldest
// dropped first.
#include <cstdint>
#include <string>
#include <vector>

class Game_BattleLog {
 public:
  static constexpr int32_t kLimit = 20;

  // Appends a line that is not shown already, dropping the oldest when 20 are shown.
  void AddLine(const std::string& line);
  int32_t get_lines() const { return static_cast<int32_t>(lines.size()); }
  // The oldest line; empty when there is none.
  std::string GetFirstLine() const { return lines.empty() ? std::string() : lines.front(); }
  void removeFirst();
  void Clear() { lines.clear(); }

  std::vector<std::string> lines;
  // A line was added; the battle screen clears it once it has shown the lines.
  bool changed = false;
};
