#pragma once
// Orderings of database records that several lists share.
#include <cstdint>

namespace Comparers {

// Two skill ids by the skills' priority, then by id; -1, 0 or 1. An id outside the skill table
// counts as priority 0.
int32_t skillPriorityComparer(int32_t a, int32_t b);
// The same as a "less than" for sorting.
inline bool skillPriorityLess(int32_t a, int32_t b) { return skillPriorityComparer(a, b) < 0; }

}  // namespace Comparers
