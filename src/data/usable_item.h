#pragma once
// Usable things: items and skills. They share the effect fields (scope, occasion, damage, elements
// and states) and the scope and occasion predicates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/base_item.h"
#include "data/enemy_action.h"

namespace RPG {

class UsableItem : public BaseItem {
 public:
  using BaseItem::BaseItem;

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // Scope predicates.
  bool for_user() const { return scope == 11; }
  bool is_summon() const { return scope == 15; }
  bool for_two() const { return scope == 5; }
  bool for_three() const { return scope == 6; }
  bool dual() const { return scope == 3; }
  bool for_dead_friend() const;
  bool for_friend_summon() const { return scope == 16 || scope == 17; }
  bool for_all_summons() const { return scope == 17; }
  bool for_opponent() const;
  bool for_friend() const;
  bool for_one() const;
  bool for_random() const;
  bool for_all() const;
  bool need_selection() const;
  // Occasion predicates.
  bool battle_ok() const;
  bool menu_ok() const;

  // Hate every enemy, and each enemy target, gains toward the user of a skill.
  int32_t int_g = 0;
  int32_t int_h = 0;
  int32_t scope = 0;
  int32_t occasion = 0;  // 0 anywhere, 1 battle only, 2 menu only
  int32_t speed = 0;     // an action with it lasts speed / 10 time units (0: the default length)
  int32_t animation_id = 0;
  int32_t common_event_id = 0;  // when not 0, using it in battle requests this common event
  int32_t base_damage = 0;      // may be negative
  float variance = 20.0f;       // percent
  float power_offset = 0.0f;
  bool flag_a = false;  // kept and written back
  bool damage_to_mp = false;
  bool absorb_damage = false;
  // Ignores the target's defences: the element rate is fixed at 100 and no evasion is rolled.
  bool ignore_elements = false;
  std::vector<int32_t> element_set;
  // The states a hit adds and removes, one entry per token.
  std::vector<int32_t> state_set;
  std::vector<int32_t> minus_state_set;
  // Tenths of a time unit the target's next turn is delayed, scaled by its constitution.
  int32_t extra_value = 0;
};

class Item : public UsableItem {
 public:
  Item() { scope = 7; }
  Item(std::string name_, int32_t icon_index_) : UsableItem(std::move(name_), icon_index_) { scope = 7; }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t price = 0;  // in gold
  // Kept and written back.
  bool flag_e = true;
  int32_t int_m = 0;
  int32_t int_n = 0;
  int32_t int_o = 0;
  int32_t int_p = 0;
  int32_t int_q = 0;
  int32_t int_r = 0;
  bool flag_d = false;
  int32_t int_s = 2;
  // The arena battle background (a battle map id, 1 to 999) that owning the item unlocks; -1 none.
  int32_t battleback_id = -1;
  int32_t int_u = -1;
  int32_t int_v = 0;
};

class Skill : public UsableItem {
 public:
  // The base name of a skill slot that holds no real skill.
  static constexpr const char* kEmptySkillName = "(empty)";

  using UsableItem::UsableItem;

  bool isEmptySkill() const { return base_name.empty() || base_name == kEmptySkillName; }
  bool get_isPassive() const { return skill_kind == 1; }
  bool get_triggered_by_targeting() const { return skill_kind == 1 && trigger.size() >= 2 && trigger[1] == 1; }
  bool get_no_hate() const { return (skill_flags & 1) != 0; }
  int32_t special_kind() const { return int_z; }
  static constexpr int32_t kEscapeKind = 8;
  static constexpr int32_t kForcedKind = 16;
  static constexpr int32_t kInterceptKind = 32;
  static constexpr int32_t kCopyKind = 128;
  // Raises the party's kills of the enemy kinds it targets, revealing what they are.
  static constexpr int32_t kAnalysisKind = 64;
  int32_t hate_all() const { return int_g; }
  int32_t hate_targets() const { return int_h; }
  int32_t reaction_kind() const { return int_x; }
  int32_t reaction_chance() const { return int_w; }
  int32_t skill_type() const { return int_ab; }
  // The trigger text of a reaction: element and resource tokens and tag words.
  const std::string& trigger_text() const { return text_d; }
  // The line the battle log shows after the user's name when the skill is used; empty for the
  // common "uses" line.
  const std::string& use_message() const { return text_3; }
  // What the user may shout when using the skill: alternatives separated by '|'.
  const std::string& shouts() const { return text_4; }
  // The clip the user plays while taking aim (empty: none) and the one it plays for the action.
  const std::string& targeting_clip() const { return text_e; }
  const std::string& action_clip() const { return clip_name; }
  // The picture the clips' picture events show.
  int32_t picture_number() const { return animation_param; }
  // The enemy records a summoning skill calls up; the first one is used.
  const std::vector<int32_t>& summoned_enemies() const { return int_list_b; }
  // A member-wise copy; the auto action is shared with this skill.
  Skill Clone() const { return *this; }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t mp_cost = 0;
  int32_t int_w = 100;  // the chance value of a reaction
  std::string text_3;
  std::string text_4;
  int32_t int_x = 0;             // the reaction kind of a passive skill: 1, 2 or 3
  int32_t resource_item_id = 0;  // the item standing for the resource of resource_cost
  int32_t resource_cost = 0;     // negative: a resource theft
  int32_t skill_kind = 0;        // 1 passive; 2 the damage takes the second power parameter
  // The special kind: 8 the escape skill, 16 a reaction filed as a forced skill, 32 a reaction that
  // intercepts the action, 128 repeats the battle's last skill.
  int32_t int_z = 0;
  std::vector<int32_t> trigger;  // of a passive skill
  std::string text_d;
  std::string text_e;     // targeting clip
  std::string clip_name;  // action clip
  int32_t animation_param = 0;
  int32_t int_ab = 0;  // the skill type, which the skill-failure perks pick skills by
  int32_t skill_flags = 0;  // bit 0: raises no hate
  // Kept and written back.
  std::vector<int32_t> int_list_b;
  std::vector<std::string> tags;
  std::shared_ptr<Enemy_Action> auto_action;  // absent is written as false

  int32_t int_ac = 1;  // not stored
};

}  // namespace RPG
