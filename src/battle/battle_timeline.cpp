#include "battle/battle_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/game_battle_event.h"

std::vector<BattleTimeline::Entry>::const_iterator BattleTimeline::lower(float key) const {
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const Entry& entry, float k) { return entry.first < k; });
}

bool BattleTimeline::contains(float key) const {
  const auto it = lower(key);
  return it != entries_.end() && it->first == key;
}

float BattleTimeline::first_free(float key) const {
  // Each try moves on by at least the next key there is, so late in a battle, where a small step
  // no longer changes a single-precision key, the search still ends: it passes at most every entry.
  for (int32_t step = 1; contains(key); ++step) {
    key = std::max(key + static_cast<float>(step) * 0.0001f, std::nextafter(key, INFINITY));
  }
  return key;
}

bool BattleTimeline::add(float key, std::shared_ptr<Game_BattleEvent> entry) {
  const auto it = lower(key);
  if (it != entries_.end() && it->first == key) return false;
  entries_.insert(it, Entry(key, std::move(entry)));
  return true;
}

std::shared_ptr<Game_BattleEvent> BattleTimeline::remove(float key) {
  const auto it = lower(key);
  if (it == entries_.end() || it->first != key) return nullptr;
  return removeAt(static_cast<size_t>(it - entries_.begin()));
}

std::shared_ptr<Game_BattleEvent> BattleTimeline::removeAt(size_t index) {
  if (index >= entries_.size()) return nullptr;
  std::shared_ptr<Game_BattleEvent> entry = std::move(entries_[index].second);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return entry;
}
