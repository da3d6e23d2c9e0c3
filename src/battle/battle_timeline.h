#pragma once
// The battle's timeline: entries sorted by their time key, earliest first, no two under the same
// key. A battle holds a few dozen entries, so a sorted array serves it best; the entries start at a
// movable head, so that taking the earliest one (every turn) and filing near the front move only
// the entries before the place, not all after it.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class Game_BattleEvent;

class BattleTimeline {
 public:
  using Entry = std::pair<float, std::shared_ptr<Game_BattleEvent>>;

  bool empty() const { return head_ == entries_.size(); }
  size_t size() const { return entries_.size() - head_; }
  // The entry at a position, 0 the earliest; std::out_of_range past the last.
  const Entry& at(size_t index) const { return entries_.at(head_ + index); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin() + static_cast<std::ptrdiff_t>(head_); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  bool contains(float key) const;
  // The first free key at or after `key`: key, then 0.0001 later, then 0.0002 more, then 0.0003
  // more, and so on (single precision). The place it would take is kept for an add under that key
  // before any other change, which then need not look for it again.
  float first_free(float key) const;
  // Files the entry under the key, moving it in; a taken key leaves the timeline and the entry as
  // they were and answers false.
  bool add(float key, std::shared_ptr<Game_BattleEvent>&& entry);
  // Files the entry under the first free key at or after `key`, which becomes its turn, and answers
  // that key: first_free and add in one search.
  float add_first_free(float key, std::shared_ptr<Game_BattleEvent>&& entry);
  // Takes out the entry under the key, or at a position; null when there is none.
  std::shared_ptr<Game_BattleEvent> remove(float key);
  std::shared_ptr<Game_BattleEvent> removeAt(size_t index);
  // Takes out the earliest entry, as removeAt(0) does; the timeline must not be empty. Every
  // carried-out entry comes this way, so it is kept short enough to be written in place.
  std::shared_ptr<Game_BattleEvent> take_front() {
    free_place_.known = false;
    std::shared_ptr<Game_BattleEvent> entry = std::move(entries_[head_].second);
    if (++head_ == entries_.size()) clear();
    return entry;
  }
  // Room for `count` entries, so that the first ones filed do not move the array again and again.
  void reserve(size_t count) { entries_.reserve(count); }
  void clear() {
    entries_.clear();
    head_ = 0;
    free_place_.known = false;
  }

 private:
  std::vector<Entry>::const_iterator lower(float key) const;
  // The same place, walked to from the front, for the keys the timeline files.
  std::vector<Entry>::const_iterator lower_from_front(float key) const;
  // The first free key at or after `key` and its place.
  std::pair<float, std::vector<Entry>::const_iterator> find_free(float key) const;
  // Files the entry under a key that is free, at its place.
  void insert(std::vector<Entry>::const_iterator found, float key, std::shared_ptr<Game_BattleEvent>&& entry);

  // The entries from head_ on; the places before it are free (moved from).
  std::vector<Entry> entries_;
  size_t head_ = 0;
  // The last free key first_free found and its place (counted from the earliest entry); every
  // change to the entries forgets it.
  struct FreePlace {
    float key = 0.0f;
    size_t index = 0;
    bool known = false;
  };
  mutable FreePlace free_place_;
};
