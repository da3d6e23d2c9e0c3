#pragma once
// The battle engine without presentation and without a player: every member of the player's side
// chooses its own action, effects apply at once, and the battle is played to its end (or to a
// step cap) in one call. Tests, the battle runner and damage previews use it. Every carried-out
// timeline entry and every hit is mixed into an event hash, so two runs can be compared.
//
// Both halves of every hit are resolved at once. A member of the player's side uses its first
// usable skill on every third turn and attacks otherwise; the other side chooses from its action
// entries.
#include <cstdint>
#include <set>
#include <vector>

#include "battle/scene_battle_base.h"

class Scene_BattleHeadless : public Scene_BattleBase {
 public:
  // How a played battle ended.
  enum Result : int32_t { kVictory = 0, kDefeat = 2, kDraw = 3, kUnfinished = -1 };

  Scene_BattleHeadless(const Game_Database& database, Game_Unit& player, Game_Unit& enemy, Random& rules_random,
                       BattleListener& listener, int64_t step_cap = 1000000);

  // Sets the battle up and plays it to its end or to the step cap; returns the result.
  Result Play();

  bool judge_win_loss() override;
  void SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                              const std::vector<Game_Battler*>& targets) override;
  void execute_action() override;
  void on_turn_changed() override;
  void start_actor_command_selection() override;
  void update_actor_command_selection() override {}
  void end_target_actor_selection() override {}
  void start_target_actor_selection(bool, bool) override {}
  void update_target_actor_selection() override {}
  void end_target_enemy_selection() override {}
  void start_target_enemy_selection() override {}
  void update_target_enemy_selection() override {}

  // The battle's steps so far, its result and its event hash.
  int64_t steps = 0;
  int64_t step_cap;
  Result result = kUnfinished;
  uint64_t event_hash = 14695981039346656037ull;
  // The ids of the skills used, by either side.
  std::set<int32_t> skills_used;

 private:
  void mix(int64_t value);
};
