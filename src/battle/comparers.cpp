/*
 * Looks up both states' records on every call and compares priorities first, so the ids decide
 * only a tie.
 */
#include "battle/comparers.h"

#include "battle/battle_records.h"
#include "data/state.h"

namespace Comparers {

int32_t stateComparer(int32_t a, int32_t b) {
  const int32_t priority_a = BattleRecords::state_in_place(a).priority;
  const int32_t priority_b = BattleRecords::state_in_place(b).priority;
  if (priority_a != priority_b) return priority_a > priority_b ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace Comparers
