/*
 * Ranks skill ids by the priority stored at index id - 1 of the global skill table; the id breaks
 * ties, so only equal ids compare as 0.
 */
#include "state/comparers.h"

#include "app/globals.h"
#include "data/usable_item.h"

namespace comparers {

int32_t PriorityOf(int32_t id) {
  if (id < 1 || size_t(id) > Globals::data_skills.size() || !Globals::data_skills[size_t(id - 1)]) return 0;
  return Globals::data_skills[size_t(id - 1)]->priority;
}

}  // namespace comparers

int32_t Comparers::skillPriorityComparer(int32_t a, int32_t b) {
  const int32_t pa = comparers::PriorityOf(a), pb = comparers::PriorityOf(b);
  if (pa != pb) return pa < pb ? -1 : 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}
