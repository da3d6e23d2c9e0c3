#pragma once
// The game's insertion-ordered map. It enumerates its entries in the order they were added, and a
// removed entry leaves a hole that the next insertion fills (the most recently freed hole first), so
// write orders, page orders and indices that depend on enumeration stay the same from run to run.
// Most of the game's maps hold a few entries: their keys are found by looking through the slots,
// and only a map of more slots than that keeps an index of them as well.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Common {

template <typename K, typename V, typename Hash = std::hash<K>>
class OrderedMap {
  using Slot = std::optional<std::pair<const K, V>>;

  template <typename SlotIt, typename Value>
  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::pair<const K, V>;
    using difference_type = std::ptrdiff_t;
    using pointer = Value*;
    using reference = Value&;

    Iter() = default;
    Iter(SlotIt at, SlotIt end) : at_(at), end_(end) { skip_holes(); }
    reference operator*() const { return **at_; }
    pointer operator->() const { return &**at_; }
    Iter& operator++() {
      ++at_;
      skip_holes();
      return *this;
    }
    Iter operator++(int) {
      Iter before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iter& a, const Iter& b) { return a.at_ == b.at_; }

   private:
    void skip_holes() {
      while (at_ != end_ && !at_->has_value()) ++at_;
    }
    SlotIt at_{};
    SlotIt end_{};
  };

 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using iterator = Iter<typename std::vector<Slot>::iterator, value_type>;
  using const_iterator = Iter<typename std::vector<Slot>::const_iterator, const value_type>;

  OrderedMap() = default;
  explicit OrderedMap(std::size_t capacity) { reserve(capacity); }
  OrderedMap(std::initializer_list<value_type> items) {
    for (const auto& [k, v] : items) insert_or_assign(k, v);
  }

  void reserve(std::size_t capacity) {
    slots_.reserve(capacity);
    if (capacity > kScanned) index_.reserve(capacity);
  }

  // Every hole is in the free list.
  std::size_t size() const { return slots_.size() - free_.size(); }
  bool empty() const { return size() == 0; }
  bool contains(const K& key) const { return slot_of(key) != kMissing; }

  iterator begin() { return {slots_.begin(), slots_.end()}; }
  iterator end() { return {slots_.end(), slots_.end()}; }
  const_iterator begin() const { return {slots_.cbegin(), slots_.cend()}; }
  const_iterator end() const { return {slots_.cend(), slots_.cend()}; }

  iterator find(const K& key) {
    const std::size_t at = slot_of(key);
    return at == kMissing ? end() : iterator(slots_.begin() + static_cast<std::ptrdiff_t>(at), slots_.end());
  }
  const_iterator find(const K& key) const {
    const std::size_t at = slot_of(key);
    return at == kMissing ? end() : const_iterator(slots_.cbegin() + static_cast<std::ptrdiff_t>(at), slots_.cend());
  }

  V& at(const K& key) { return slots_[index_of(key)]->second; }
  const V& at(const K& key) const { return slots_[index_of(key)]->second; }

  // Adds a default value for a missing key.
  V& operator[](const K& key) {
    const std::size_t at = slot_of(key);
    if (at != kMissing) return slots_[at]->second;
    return place(key, V{})->second;
  }

  // Adds the entry; a key already present is an error, as when reading a map with a repeated key.
  void add(const K& key, V value) {
    if (contains(key)) throw std::invalid_argument("an entry with the same key already exists");
    place(key, std::move(value));
  }

  // Replaces the value of a present key in its place, or adds the entry.
  void insert_or_assign(const K& key, V value) {
    const std::size_t at = slot_of(key);
    if (at != kMissing)
      slots_[at]->second = std::move(value);
    else
      place(key, std::move(value));
  }

  bool erase(const K& key) {
    const std::size_t at = slot_of(key);
    if (at == kMissing) return false;
    slots_[at].reset();
    free_.push_back(at);
    if (indexed()) index_.erase(key);
    return true;
  }

  void clear() {
    slots_.clear();
    free_.clear();
    index_.clear();
  }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
      auto it = b.find(k);
      if (it == b.end() || !(it->second == v)) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kScanned = 8;
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

  // Whether the index holds every entry: it does once there are more slots than are looked through.
  bool indexed() const { return slots_.size() > kScanned; }

  std::size_t slot_of(const K& key) const {
    if (indexed()) {
      auto it = index_.find(key);
      return it == index_.end() ? kMissing : it->second;
    }
    for (std::size_t at = 0; at < slots_.size(); ++at) {
      if (slots_[at] && slots_[at]->first == key) return at;
    }
    return kMissing;
  }

  std::size_t index_of(const K& key) const {
    const std::size_t at = slot_of(key);
    if (at == kMissing) throw std::out_of_range("key not found");
    return at;
  }

  iterator place(const K& key, V value) {
    std::size_t at = slots_.size();
    if (!free_.empty()) {
      at = free_.back();
      free_.pop_back();
      slots_[at].emplace(key, std::move(value));
    } else {
      slots_.emplace_back(std::in_place, key, std::move(value));
    }
    if (indexed()) {
      // The slot past the looked-through ones indexes all of them.
      if (slots_.size() == kScanned + 1 && at == kScanned) {
        for (std::size_t k = 0; k < slots_.size(); ++k) {
          if (slots_[k]) index_.emplace(slots_[k]->first, k);
        }
      } else {
        index_.emplace(key, at);
      }
    }
    return iterator(slots_.begin() + static_cast<std::ptrdiff_t>(at), slots_.end());
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;
  // Slot of each key while indexed(), else empty.
  std::unordered_map<K, std::size_t, Hash> index_;
};

}  // namespace Common
