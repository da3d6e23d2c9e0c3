#include "battle/battle_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/game_battle_event.h"

std::vector<BattleTimeline::Entry>::const_iterator BattleTimeline::lower(float key) const {
  return std::lower_bound(begin(), end(), key,
                          [](const Entry& entry, float k) { return entry.first < k; });
}

bool BattleTimeline::contains(float key) const {
  const auto it = lower(key);
  return it != entries_.end() && it->first == key;
}

std::vector<BattleTimeline::Entry>::const_iterator BattleTimeline::lower_from_front(float key) const {
  // Most free keys are looked for near the front (an action's stages, casts before a turn) or past
  // the last entry (turns), where a look at the back and a short walk take fewer steps than halving
  // would. The walk never passes more entries than the filing after it may move.
  if (empty() || entries_.back().first < key) return entries_.end();
  auto place = begin();
  while (place->first < key) ++place;
  return place;
}

std::pair<float, std::vector<BattleTimeline::Entry>::const_iterator> BattleTimeline::find_free(float key) const {
  // Each try moves on by at least the next key there is, so late in a battle, where a small step
  // no longer changes a single-precision key, the search still ends: it passes at most every entry.
  for (int32_t step = 1;; ++step) {
    const auto place = lower_from_front(key);
    if (place == entries_.end() || place->first != key) return {key, place};
    key = std::max(key + static_cast<float>(step) * 0.0001f, std::nextafter(key, INFINITY));
  }
}

float BattleTimeline::first_free(float key) const {
  const auto [free, place] = find_free(key);
  free_place_ = {free, static_cast<size_t>(place - begin()), true};
  return free;
}

bool BattleTimeline::add(float key, std::shared_ptr<Game_BattleEvent>&& entry) {
  // A key that first_free just found takes the place found with it; the two keys compare equal, so
  // a key of -0 goes where 0 would, as the search would put it.
  const bool placed = free_place_.known && free_place_.key == key;
  free_place_.known = false;
  const auto found = placed ? begin() + static_cast<std::ptrdiff_t>(free_place_.index) : lower(key);
  if (found != entries_.end() && found->first == key) return false;
  insert(found, key, std::move(entry));
  return true;
}

float BattleTimeline::add_first_free(float key, std::shared_ptr<Game_BattleEvent>&& entry) {
  free_place_.known = false;
  const auto [free, place] = find_free(key);
  entry->set_turn(free);
  insert(place, free, std::move(entry));
  return free;
}

void BattleTimeline::insert(std::vector<Entry>::const_iterator found, float key,
                            std::shared_ptr<Game_BattleEvent>&& entry) {
  const auto place = entries_.begin() + (found - entries_.cbegin());
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(head_);
  if (head_ > 0 && place - first <= entries_.end() - place) {
    // Nearer the front: the earlier entries move one place towards the free head.
    std::move(first, place, first - 1);
    --head_;
    *(place - 1) = Entry(key, std::move(entry));
    return;
  }
  if (head_ > 0 && head_ >= size()) {
    // More free places than entries: they are given back before the array grows, so that a long
    // battle, which takes an entry at the front and files one at the back each turn, keeps its size.
    const std::ptrdiff_t offset = place - first;
    entries_.erase(entries_.begin(), first);
    head_ = 0;
    entries_.insert(entries_.begin() + offset, Entry(key, std::move(entry)));
    return;
  }
  entries_.insert(place, Entry(key, std::move(entry)));
}

std::shared_ptr<Game_BattleEvent> BattleTimeline::remove(float key) {
  const auto it = lower(key);
  if (it == entries_.end() || it->first != key) return nullptr;
  return removeAt(static_cast<size_t>(it - begin()));
}

std::shared_ptr<Game_BattleEvent> BattleTimeline::removeAt(size_t index) {
  if (index >= size()) return nullptr;
  free_place_.known = false;
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(head_);
  const auto place = first + static_cast<std::ptrdiff_t>(index);
  std::shared_ptr<Game_BattleEvent> entry = std::move(place->second);
  if (index <= size() - index - 1) {
    // Nearer the front: the earlier entries move one place back and the head follows.
    std::move_backward(first, place, place + 1);
    ++head_;
    if (head_ == entries_.size()) clear();
  } else {
    entries_.erase(place);
  }
  return entry;
}
