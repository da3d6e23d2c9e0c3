/*
 * Copies the stored keys and flags into two lists by walking the same table, so they pair up by
 * index until the table changes.
 */
#include "state/game_self_switches.h"

std::vector<SelfSwitchKey> Game_SelfSwitches::getAllKeys() const {
  std::vector<SelfSwitchKey> keys;
  keys.reserve(data_.size());
  for (const auto& entry : data_) keys.push_back(entry.first);
  return keys;
}

std::vector<bool> Game_SelfSwitches::getAllData() const {
  std::vector<bool> values;
  values.reserve(data_.size());
  for (const auto& entry : data_) values.push_back(entry.second);
  return values;
}
