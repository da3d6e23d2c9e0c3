#pragma once
// One battle of the arena's battle diary: when it was fought, the two players with their ranks,
// and how it ended for the first player (1 won, 2 to 4 the other outcomes).
#include <cstdint>
#include <string>

struct BattleDiaryEntry {
  // Seconds since 1 January 1970, UTC; shown in local time.
  int64_t date = 0;
  std::string first_name;
  std::string second_name;
  int32_t first_rank = 0;
  int32_t second_rank = 0;
  int32_t result = 0;
};
