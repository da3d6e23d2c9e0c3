#pragma once
// One battle of the arena diary as the ladder service sends it: seven fields joined by '-' (the
// battle's id, the challenger, the defender, the result seen from the challenger, the two ranks and
// the time in Unix seconds). The names are the players' display names, which hold neither '-' nor
// '|'. What the diary rows draw is the BattleDiaryEntry part.
#include <optional>
#include <string>

#include "arena/battle_diary_entry.h"

struct FoughtBattle : BattleDiaryEntry {
  static constexpr int32_t kFieldCount = 7;
  // One entry; none when a field is missing or a number does not read (the server's text is
  // outside input, a bad entry is skipped by the caller).
  static std::optional<FoughtBattle> Parse(const std::string& text);

  std::string battle_id;
};
