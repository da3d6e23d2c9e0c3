#pragma once
// The battle's timeline: entries sorted by their time key, earliest first, no two under the same
// key. A battle holds a few dozen entries, so a sorted array serves it best.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class Game_BattleEvent;

class BattleTimeline {
 public:
  using Entry = std::pair<float, std::shared_ptr<Game_BattleEvent>>;

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  // The entry at a position, 0 the earliest.
  const Entry& at(size_t index) const { return entries_.at(index); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  bool contains(float key) const;
  // The first free key at or after `key`: key, then 0.0001 later, then 0.0002 more, then 0.0003
  // more, and so on (single precision).
  float first_free(float key) const;
  // Files the entry under the key; a taken key leaves the timeline as it was and answers false.
  bool add(float key, std::shared_ptr<Game_BattleEvent> entry);
  // Takes out the entry under the key, or at a position; null when there is none.
  std::shared_ptr<Game_BattleEvent> remove(float key);
  std::shared_ptr<Game_BattleEvent> removeAt(size_t index);
  void clear() { entries_.clear(); }

 private:
  std::vector<Entry>::const_iterator lower(float key) const;

  std::vector<Entry> entries_;
};
