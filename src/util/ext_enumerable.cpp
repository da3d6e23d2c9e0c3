/*
 * Holds the shared random generator that the header's templates fall back on, and the integer
 * counting helpers.
 */
#include "util/ext_enumerable.h"

#include <algorithm>
#include <stdexcept>

#include "util/ext_generic.h"

namespace Ext_Enumerable {

namespace {
// Borrowed, not owned: the generator must outlive its installation here.
Random* shared = nullptr;
}  // namespace

void set_shared_generator(Random* generator) { shared = generator; }

Random& shared_generator() {
  if (!shared) throw std::logic_error("no shared random generator installed");
  return *shared;
}

bool Contains(const std::vector<int>& array, int value) {
  return std::find(array.begin(), array.end(), value) != array.end();
}

Common::OrderedMap<int, int> CountEach(const std::vector<int>& sequence) {
  Common::OrderedMap<int, int> counts;
  for (int value : sequence) ++counts[value];
  return counts;
}

Common::OrderedMap<int, int> CountEach(const std::vector<int>& sequence, float factor) {
  auto counts = CountEach(sequence);
  // A count of 3 with factor 0.5 becomes 1. Entries that fall to 0 stay in the map.
  for (auto& [value, count] : counts) count = Ext_Generic::truncate_to_int(float(count) * factor);
  return counts;
}

}  // namespace Ext_Enumerable
