#pragma once
// The enemy side of a battle: the enemies of a database troop, in its member order, then the
// summons. Built as far as battles need it now; battle-event pages, drops, experience and gold,
// new-game-plus copies and online opponents come with the troop rules.
#include <cstdint>
#include <memory>
#include <vector>

#include "state/game_unit.h"

class Game_Enemy;

class Game_Troop : public Game_Unit {
 public:
  Game_Troop();
  ~Game_Troop() override;

  Side get_side() const override { return kTroopSide; }
  // The enemies in order, then the summons.
  std::vector<Game_Battler*> members() const override;
  // Null for an index outside the members.
  Game_Battler* member(int32_t index) const override;
  int32_t get_max_level() const override;

  // No enemies, no summons.
  void clear();
  // The enemies of a database troop (its hidden and immortal members as the record says).
  // An id without a record leaves the troop empty and throws std::out_of_range.
  void setup(int32_t troop_id);

  int32_t troop_id = 0;
  // The battle may be escaped from: the encounter that starts it decides.
  bool can_escape = false;
  std::vector<std::shared_ptr<Game_Enemy>> enemies;
};
