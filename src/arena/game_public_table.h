#pragma once
// A player's public table as the game server sends it: the status word, then user name, level, a
// second number, a statistic (decimal comma or point), the packed class preview and, when present,
// the arena rank, separated by ';'. A reply whose word does not match, or that lacks a field
// before the rank, leaves the table unparsed (ok() false).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class Game_PublicTable {
 public:
  explicit Game_PublicTable(const std::string& reply);

  bool ok() const { return ok_; }

  std::optional<std::string> user_name;
  int32_t level = 1;
  int32_t second_int = 1;
  float stat = 0;
  int32_t rank = 1;
  // The battler graphic numbers of the four party members.
  std::array<int32_t, 4> costumes{};

  // The statistic as shown: rounded to the nearest whole number, halves to even.
  int32_t rounded_stat() const;
  // The line the arena's windows show for the statistic, the player's rating out of the scale the
  // server rates on ("Rating 7/10").
  std::string rating_text() const;

 private:
  bool ok_ = false;
};
