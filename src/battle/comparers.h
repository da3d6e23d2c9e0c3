#pragma once
// Orders of game records that several parts sort by.
#include <cstdint>

namespace Comparers {

// Two state ids by their records: higher priority first, equal priorities by ascending id.
// Negative when a comes first, positive when b does, 0 for the same id.
int32_t stateComparer(int32_t a, int32_t b);

}  // namespace Comparers
