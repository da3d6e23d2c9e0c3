#pragma once
// What a battler is about to do: attack, guard, a skill, an item or nothing, with its target
// choice, the targets made from it and the timeline entries planned for it. Every battler owns one
// and reuses it turn after turn. Random choices draw from the battle's generator, which the
// caller hands in.
#include <cstdint>
#include <memory>
#include <vector>

class Game_BattleEvent;
class Game_Battler;
class Game_Unit;
class Random;
namespace RPG {
class Enemy_Action;
class Item;
class Skill;
class UsableItem;
}  // namespace RPG

class Game_BattleAction {
 public:
  // Action kinds and basic codes.
  static constexpr int32_t kBasic = 0, kSkill = 1, kItem = 2;
  static constexpr int32_t kNothing = -1, kAttack = 0, kGuard = 1;
  // How long a guard lasts, before the battler's speed factor.
  static constexpr int32_t kGuardLength = 10;

  Game_BattleAction() { clear(); }
  explicit Game_BattleAction(Game_Battler* owner) : battler(owner) { clear(); }

  // Back to nothing, with no target and no planned entries.
  void clear();

  void set_attack();
  void set_guard(int32_t length);
  void set_skill(int32_t id);
  void set_item(int32_t id);

  bool get_attack() const { return kind == kBasic && basic == kAttack; }
  bool get_guard() const { return kind == kBasic && basic == kGuard; }
  bool get_nothing() const { return kind == kBasic && basic < 0; }
  bool get_isSkill() const { return kind == kSkill; }
  bool get_isItem() const { return kind == kItem; }
  // The skill of a skill action (null for another kind or an id without a record).
  const RPG::Skill* get_skill() const;
  // The item of an item action with an item id above 0, else null.
  const RPG::Item* get_item() const;
  // The skill or item, whichever the action uses.
  const RPG::UsableItem* get_usable() const;
  bool get_for_friend() const;
  bool get_for_dead_friend() const;
  Game_Unit* get_friends_unit() const;
  Game_Unit* get_opponents_unit() const;
  // The skill's elements; without a skill the owner's weapon's; with neither none.
  std::vector<int32_t> get_element_set() const;
  bool get_no_hate() const;
  // A battler that attacks on its own (restriction 2 or 3, not hidden) gets an attack.
  void prepare();
  bool get_valid() const;

  // The targets of the action (kept in `targets` and returned).
  const std::vector<Game_Battler*>& make_targets(Random& random);
  std::vector<Game_Battler*> make_attack_targets(Random& random) const;
  std::vector<Game_Battler*> make_obj_targets(const RPG::UsableItem& obj, Random& random) const;
  // An enemy's choice of target for one of its actions (null: none given).
  void decide_random_target(const RPG::Enemy_Action* enemy_action, Random& random);
  void decide_last_target();

  Game_Battler* battler = nullptr;
  Game_Battler* target = nullptr;
  std::vector<Game_Battler*> targets;
  std::vector<std::shared_ptr<Game_BattleEvent>> planned_events;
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
