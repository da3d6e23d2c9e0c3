#pragma once
// The game's insertion-ordered map. It enumerates its entries in the order they were added, and a
// removed entry leaves a hole that the next insertion fills (the most recently freed hole first), so
// write orders, page orders and indices that depend on enumeration stay the same from run to run.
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
    index_.reserve(capacity);
  }

  std::size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  bool contains(const K& key) const { return index_.count(key) != 0; }

  iterator begin() { return {slots_.begin(), slots_.end()}; }
  iterator end() { return {slots_.end(), slots_.end()}; }
  const_iterator begin() const { return {slots_.cbegin(), slots_.cend()}; }
  const_iterator end() const { return {slots_.cend(), slots_.cend()}; }

  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? end() : iterator(slots_.begin() + it->second, slots_.end());
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? end() : const_iterator(slots_.cbegin() + it->second, slots_.cend());
  }

  V& at(const K& key) { return slots_[index_of(key)]->second; }
  const V& at(const K& key) const { return slots_[index_of(key)]->second; }

  // Adds a default value for a missing key.
  V& operator[](const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return slots_[it->second]->second;
    return place(key, V{})->second;
  }

  // Adds the entry; a key already present is an error, as when reading a map with a repeated key.
  void add(const K& key, V value) {
    if (contains(key)) throw std::invalid_argument("an entry with the same key already exists");
    place(key, std::move(value));
  }

  // Replaces the value of a present key in its place, or adds the entry.
  void insert_or_assign(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end())
      slots_[it->second]->second = std::move(value);
    else
      place(key, std::move(value));
  }

  bool erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    slots_[it->second].reset();
    free_.push_back(it->second);
    index_.erase(it);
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
  std::size_t index_of(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("key not found");
    return it->second;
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
    index_.emplace(key, at);
    return iterator(slots_.begin() + at, slots_.end());
  }

  std::vector<Slot> slots_;
  std::vector<std::size_t> free_;
  std::unordered_map<K, std::size_t, Hash> index_;
};

}  // namespace Common
