#pragma once
// List and sequence helpers in the style of script arrays. The random helpers draw from the given
// generator, or from the game's shared one when none is given.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "util/ordered_map.h"
#include "util/random.h"

namespace Ext_Enumerable {

// The game installs its shared generator at start-up (null removes it). Drawing from the shared
// generator before one is installed is a std::logic_error.
void set_shared_generator(Random* generator);
Random& shared_generator();

template <typename T>
std::vector<T>& push(std::vector<T>& list, T item) {
  list.push_back(std::move(item));
  return list;
}

// Inserts at the front. A full list (count equal to its reserved capacity) first loses its last
// item, so a list created with a capacity never grows past it.
template <typename T>
void unshift(std::vector<T>& list, T item) {
  if (!list.empty() && list.size() == list.capacity()) list.pop_back();
  list.insert(list.begin(), std::move(item));
}

// One element drawn at random; the type's default, without a draw, for an empty sequence.
template <typename T>
T random(const std::vector<T>& sequence, Random* generator = nullptr) {
  if (sequence.empty()) return T{};
  Random& draw = generator ? *generator : shared_generator();
  return sequence[size_t(draw.Next(int32_t(sequence.size())))];
}

// A shuffled copy: each item in turn goes to a drawn place among those taken so far.
template <typename T>
std::vector<T> shuffle(const std::vector<T>& sequence, Random* generator = nullptr) {
  Random& draw = generator ? *generator : shared_generator();
  std::vector<T> result;
  result.reserve(sequence.size());
  for (const T& item : sequence) {
    const auto at = draw.Next(int32_t(result.size()) + 1);
    result.insert(result.begin() + at, item);
  }
  return result;
}

// Removes the entries whose value is its type's default (false, 0, null).
template <typename Map>
void Compact(Map& dictionary) {
  std::vector<typename Map::key_type> empty;
  for (const auto& [key, value] : dictionary)
    if (value == typename Map::mapped_type{}) empty.push_back(key);
  for (const auto& key : empty) dictionary.erase(key);
}

template <typename T, typename F>
auto ConvertAll(const std::vector<T>& sequence, F function) {
  std::vector<std::decay_t<std::invoke_result_t<F&, const T&>>> result;
  result.reserve(sequence.size());
  for (const T& item : sequence) result.push_back(function(item));
  return result;
}

bool Contains(const std::vector<int>& array, int value);

// How often each value occurs, in the order the values first appear.
Common::OrderedMap<int, int> CountEach(const std::vector<int>& sequence);
// The counts times the factor, in single precision, truncated toward zero.
Common::OrderedMap<int, int> CountEach(const std::vector<int>& sequence, float factor);

}  // namespace Ext_Enumerable
