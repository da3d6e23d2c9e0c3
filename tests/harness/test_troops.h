#pragma once
// A troop source for tests: `unit` is the current troop and the answer to every set-up, which it
// records. Registered with the world's battle provider while it lives.
#include <cstdint>
#include <vector>

#include "state/world_battle_provider.h"

class TestTroops final : public TroopSource {
 public:
  explicit TestTroops(Game_Unit* troop_unit = nullptr) : unit(troop_unit) { world_battle_provider().troops = this; }
  ~TestTroops() override {
    if (world_battle_provider().troops == this) world_battle_provider().troops = nullptr;
  }
  TestTroops(const TestTroops&) = delete;
  TestTroops& operator=(const TestTroops&) = delete;

  Game_Unit* troop() override { return unit; }
  bool is_online_battle() const override { return online; }
  Game_Unit* setup_troop(int32_t troop_id) override {
    set_up.push_back(troop_id);
    return unit;
  }

  Game_Unit* unit = nullptr;
  bool online = false;
  std::vector<int32_t> set_up;
};
