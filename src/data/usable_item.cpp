/*
 * Sorts usable things by whom they target and when they can be used, and stores items and skills
 * in binary form. The predicates look a scope or occasion number up in small fixed sets, which
 * overlap, so one scope can satisfy several. Storage runs down the class chain: an item or skill
 * first lets UsableItem handle the shared fields, which in turn starts with BaseItem, and then
 * adds its own. Each read mirrors its write field by field, so a change to one needs the same
 * change in the other.
 */
#include "data/usable_item.h"

#include <algorithm>
#include <array>

#include "util/binary_extensions.h"

namespace RPG {

namespace {

// Scope numbers: 1 one enemy, 2 all enemies, 3 one enemy twice, 4 one random enemy, 5 two random
// enemies, 6 three random enemies, 7 one ally, 8 all allies, 9 one fallen ally, 10 all fallen allies,
// 11 the user, 15 a summon, 16 one allied summon, 17 all allied summons.
// The sets a scope belongs to:
constexpr std::array kOpponentScopes{1, 2, 3, 4, 5, 6};
// Scope 15, the summon, is in none of these sets; only is_summon answers for it.
constexpr std::array kFriendScopes{7, 8, 9, 10, 11, 16, 17};
constexpr std::array kDeadFriendScopes{9, 10};
// Scope 3 belongs here although it strikes twice, since both strikes go to one enemy.
constexpr std::array kSingleTargetScopes{1, 3, 4, 7, 9, 11, 16};
constexpr std::array kRandomScopes{4, 5, 6};
// All allied summons, scope 17, are left out; for_all_summons covers them.
constexpr std::array kWholeSideScopes{2, 8, 10};
// The single-target scopes without 4, where chance picks the target, and 11, where it is the user.
constexpr std::array kChosenTargetScopes{1, 3, 7, 9, 16};
constexpr std::array kBattleOccasions{0, 1};
constexpr std::array kMenuOccasions{0, 2};

// The size is a template parameter because the sets differ in length. A number outside the set,
// such as the default scope 0, simply gives false.
template <size_t N>
bool Contains(const std::array<int, N>& set, int32_t value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

// Scope 9, for example, is true for for_dead_friend, for_friend, for_one and need_selection, but
// false for for_all; scope 10 is true for for_all and false for for_one and need_selection.
bool UsableItem::for_dead_friend() const { return Contains(kDeadFriendScopes, scope); }
bool UsableItem::for_opponent() const { return Contains(kOpponentScopes, scope); }
bool UsableItem::for_friend() const { return Contains(kFriendScopes, scope); }
bool UsableItem::for_one() const { return Contains(kSingleTargetScopes, scope); }
bool UsableItem::for_random() const { return Contains(kRandomScopes, scope); }
bool UsableItem::for_all() const { return Contains(kWholeSideScopes, scope); }
bool UsableItem::need_selection() const { return Contains(kChosenTargetScopes, scope); }
bool UsableItem::battle_ok() const { return Contains(kBattleOccasions, occasion); }
bool UsableItem::menu_ok() const { return Contains(kMenuOccasions, occasion); }

void UsableItem::binary_write(Common::BinaryWriter& writer) const {
  BaseItem::binary_write(writer);
  // The order of this list is the stored order, so rearranging it changes the format.
  for (int32_t value : {int_g, int_h, scope, occasion, speed, animation_id, common_event_id, base_damage}) {
    writer.WriteInt32(value);
  }
  writer.WriteSingle(variance);
  writer.WriteSingle(power_offset);
  for (bool flag : {flag_a, damage_to_mp, absorb_damage, ignore_elements}) writer.WriteBoolean(flag);
  BinaryExtensions::binary_write(element_set, writer);
  BinaryExtensions::binary_write(state_set, writer);
  BinaryExtensions::binary_write(minus_state_set, writer);
  writer.WriteInt32(extra_value);
}

void UsableItem::binary_read(Common::BinaryReader& reader) {
  BaseItem::binary_read(reader);
  // Pointers are listed so that the loop assigns to the fields; a list of values would hold only
  // copies.
  for (int32_t* value : {&int_g, &int_h, &scope, &occasion, &speed, &animation_id, &common_event_id, &base_damage}) {
    *value = reader.ReadInt32();
  }
  variance = reader.ReadSingle();
  power_offset = reader.ReadSingle();
  for (bool* flag : {&flag_a, &damage_to_mp, &absorb_damage, &ignore_elements}) *flag = reader.ReadBoolean();
  // The three lists follow one another with the same element type, so swapping two of these lines
  // would still read without complaint but mix up elements and states.
  element_set = BinaryExtensions::ReadArrayInt32(reader);
  state_set = BinaryExtensions::ReadArrayInt32(reader);
  minus_state_set = BinaryExtensions::ReadArrayInt32(reader);
  extra_value = reader.ReadInt32();
}

void Item::binary_write(Common::BinaryWriter& writer) const {
  UsableItem::binary_write(writer);
  writer.WriteInt32(price);
  writer.WriteBoolean(flag_e);
  // The numbers are written in two groups because flag_d is stored between them; joining the loops
  // would move the flag and break the match with the read.
  for (int32_t value : {int_m, int_n, int_o, int_p, int_q, int_r}) writer.WriteInt32(value);
  writer.WriteBoolean(flag_d);
  for (int32_t value : {int_s, battleback_id, int_u, int_v}) writer.WriteInt32(value);
}

void Item::binary_read(Common::BinaryReader& reader) {
  UsableItem::binary_read(reader);
  price = reader.ReadInt32();
  flag_e = reader.ReadBoolean();
  for (int32_t* value : {&int_m, &int_n, &int_o, &int_p, &int_q, &int_r}) *value = reader.ReadInt32();
  flag_d = reader.ReadBoolean();
  for (int32_t* value : {&int_s, &battleback_id, &int_u, &int_v}) *value = reader.ReadInt32();
}

void Skill::binary_write(Common::BinaryWriter& writer) const {
  UsableItem::binary_write(writer);
  writer.WriteInt32(mp_cost);
  writer.WriteInt32(int_w);
  writer.WriteString(text_3);
  writer.WriteString(text_4);
  for (int32_t value : {int_x, resource_item_id, resource_cost, skill_kind, int_z}) writer.WriteInt32(value);
  BinaryExtensions::binary_write(trigger, writer);
  writer.WriteString(text_d);
  writer.WriteString(text_e);
  writer.WriteString(clip_name);
  for (int32_t value : {animation_param, int_ab, skill_flags}) writer.WriteInt32(value);
  BinaryExtensions::binary_write(int_list_b, writer);
  BinaryExtensions::binary_write(tags, writer);
  // The boolean tells the reader whether an action follows. Without an action, false is the last
  // thing written for the skill.
  writer.WriteBoolean(auto_action != nullptr);
  if (auto_action) auto_action->binary_write(writer);
}

// The field int_ac is not touched here and keeps the value it had before the read.
void Skill::binary_read(Common::BinaryReader& reader) {
  UsableItem::binary_read(reader);
  mp_cost = reader.ReadInt32();
  int_w = reader.ReadInt32();
  text_3 = reader.ReadString();
  text_4 = reader.ReadString();
  for (int32_t* value : {&int_x, &resource_item_id, &resource_cost, &skill_kind, &int_z}) *value = reader.ReadInt32();
  trigger = BinaryExtensions::ReadArrayInt32(reader);
  text_d = reader.ReadString();
  text_e = reader.ReadString();
  clip_name = reader.ReadString();
  for (int32_t* value : {&animation_param, &int_ab, &skill_flags}) *value = reader.ReadInt32();
  int_list_b = BinaryExtensions::ReadArrayInt32(reader);
  tags = BinaryExtensions::ReadArrayString(reader);
  // The flag must be read before the action is built from the same reader. A new object is made
  // instead of refilling the old one, so copies from Clone that share the old action stay
  // unchanged; false clears the pointer.
  auto_action = reader.ReadBoolean() ? std::make_shared<Enemy_Action>(reader) : nullptr;
}

}  // namespace RPG
