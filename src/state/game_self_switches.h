#pragma once
// The self switches: one on/off flag per map event and letter. A key that is not stored reads as off.
#include <vector>

#include "state/game_keyed_store.h"
#include "state/self_switch_key.h"

class Game_SelfSwitches : public Game_KeyedStore<SelfSwitchKey, bool> {
 public:
  bool getData(const SelfSwitchKey& key) const { return value_or(key, false); }
  void setData(const SelfSwitchKey& key, bool value) { store(key, value); }

  // The keys, and the values in the same order.
  std::vector<SelfSwitchKey> getAllKeys() const;
  std::vector<bool> getAllData() const;
};
