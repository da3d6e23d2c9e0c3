#pragma once
// What a battler is about to do: attack, guard, a skill, an item or nothing, with its target
// choice. Every battler owns one and reuses it turn after turn.
#include <cstdint>
#include <vector>

class Game_Battler;

class Game_BattleAction {
 public:
  Game_BattleAction() { clear(); }
  explicit Game_BattleAction(Game_Battler* owner) : battler(owner) { clear(); }

  // Back to nothing, with no target.
  void clear();

  Game_Battler* battler = nullptr;
  Game_Battler* target = nullptr;
  std::vector<Game_Battler*> targets;
  int32_t guard_length = 0;
  // 0 basic, 1 skill, 2 item.
  int32_t kind = 0;
  // For kind 0: -1 nothing, 0 attack, 1 guard.
  int32_t basic = -1;
  int32_t skill_id = 0;
  int32_t item_id = 0;
  // The chosen target's unit index, -1 for none.
  int32_t target_index = -1;
  bool forcing = false;
  // A reaction's forced skill, which does not cost the battler's turn.
  bool reaction = false;
  int32_t own_skill_id = 0;
};
