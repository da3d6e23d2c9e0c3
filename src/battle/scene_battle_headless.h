#pragma once
// The battle engine without presentation and without a player: every member of the player's side
// chooses its own action, effects apply at once, and the battle is played to its end (or to a
// step cap) in one call. Tests, the battle runner and damage previews use it. Every carried-out
// timeline entry and every hit is mixed into an event hash, so two runs can be compared.
//
// The hits land in the order the battle scene plays them, only without waiting: the first half of
// every target's hit, then per target the second half with its reactions. By default a member of
// the player's side uses its first usable skill on every third turn and attacks otherwise; with
// `auto_battle` set it chooses as the battle scene's party does on its own, so that a battle played
// here ends as the same battle in the scene for one seed. The other side chooses from its action
// entries. An escape skill ends the battle as an escape.
#include <cstdint>
#include <set>
#include <vector>

#include "battle/scene_battle_base.h"

class Scene_BattleHeadless : public Scene_BattleBase {
 public:
  // How a played battle ended.
  enum Result : int32_t { kVictory = 0, kEscape = 1, kDefeat = 2, kDraw = 3, kUnfinished = -1 };

  Scene_BattleHeadless(const Game_Database& database, Game_Unit& player, Game_Unit& enemy, Random& rules_random,
                       BattleListener& listener, int64_t step_cap = 1000000);

  // Sets the battle up and plays it to its end or to the step cap; returns the result.
  Result Play();

  bool judge_win_loss() override;
  void SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                              const std::vector<Game_Battler*>& targets) override;
  void execute_action() override;
  // A reaction carried out at once counts as used.
  void display_triggered_default(Game_Battler& reactor, const RPG::Skill& reaction,
                                 const std::vector<Game_Battler*>& reached, Game_Battler* source,
                                 const std::vector<Game_Battler*>& targets) override;
  void on_turn_changed() override;
  void process_escape() override;
  void start_actor_command_selection() override;
  void update_actor_command_selection() override {}
  void end_target_actor_selection() override {}
  void start_target_actor_selection(bool, bool) override {}
  void update_target_actor_selection() override {}
  void end_target_enemy_selection() override {}
  void start_target_enemy_selection() override {}
  void update_target_enemy_selection() override {}

  // The party chooses as in the battle scene's auto-battle instead of by the skill rota above.
  bool auto_battle = false;
  // The battle's steps so far, its result and its event hash.
  int64_t steps = 0;
  int64_t step_cap;
  Result result = kUnfinished;
  uint64_t event_hash = 14695981039346656037ull;
  // The ids of the skills used, by either side.
  std::set<int32_t> skills_used;

 private:
  void mix(int64_t value);
  // mix of a value's 32 bits (a time key or a duration), quicker for a value with most bytes set.
  void mix_bits(uint32_t bits);
};
