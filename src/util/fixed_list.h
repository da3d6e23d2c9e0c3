/*
 * Holds the items in a vector, oldest first, and applies the bound in Add alone, so a list grown
 * through the mutable items() stays over it until the next Add.
 */
#pragma once
// A list bounded to a number of items: adding past the bound drops the oldest items.
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class FixedList {
 public:
  explicit FixedList(int limit) : limit_(limit) {}

  void Add(T item) {
    items_.push_back(std::move(item));
    // A limit of zero or less keeps nothing, not even the new item. With limit 3, adding 4 to 1,
    // 2, 3 erases the 1.
    const std::size_t keep = limit_ > 0 ? std::size_t(limit_) : 0;
    if (items_.size() > keep) items_.erase(items_.begin(), items_.end() - keep);
  }

  int limit() const { return limit_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() { items_.clear(); }
  const T& operator[](std::size_t i) const { return items_[i]; }
  T& operator[](std::size_t i) { return items_[i]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& items() const { return items_; }
  std::vector<T>& items() { return items_; }

 private:
  int limit_;
  std::vector<T> items_;
};
