#pragma once
// The layout shared by the party's and the actors' statistics: every counter is an array whose
// entry 0 is the total, entries 1 to 10 the amounts gained per episode of the story, and entry
// 10 + L the amounts gained at level L.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Progress_Counters {

// Entries of a counter array: the total, ten episodes and one per level up to the cap.
size_t array_length();

// The entry of a level.
inline int32_t level_slot(int32_t level) { return 10 + level; }

// Sets the total to `value` and adds the change to the entries of the episode and the level.
// Unchecked, an entry beyond the array is skipped; checked, it throws std::out_of_range.
// Counters wrap around like the totals they follow.
template <class T>
void record_change(std::vector<T>& counter, T value, int32_t episode, int32_t level, bool checked) {
  using U = std::make_unsigned_t<T>;
  const U change = static_cast<U>(static_cast<U>(value) - static_cast<U>(counter.at(0)));
  counter[0] = value;
  for (int32_t slot : {episode, level_slot(level)}) {
    T* entry = nullptr;
    if (checked) {
      entry = &counter.at(static_cast<size_t>(slot));
    } else if (slot >= 0 && static_cast<size_t>(slot) < counter.size()) {
      entry = &counter[static_cast<size_t>(slot)];
    }
    if (entry) *entry = static_cast<T>(static_cast<U>(static_cast<U>(*entry) + change));
  }
}

// Extends every array at its end by the shortfall of the first one, so that a record from a
// build with a lower level cap fits the current one.
template <class Arrays>
void grow_to_length(Arrays& arrays, size_t first_length) {
  if (first_length >= array_length()) return;
  const size_t shortfall = array_length() - first_length;
  for (auto* counter : arrays) counter->resize(counter->size() + shortfall);
}

}  // namespace Progress_Counters
