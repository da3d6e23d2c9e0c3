// Better equipment and skill items go onto the members' classes as soon as the party owns them.
//
// Classes come in groups of ten, one group per hero; equipment ids name the group they serve:
// 1..10 and 401..410 serve group 1, 11..20 and 411..420 group 2, and so on. Within a kind a higher id is better.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/globals.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "state/game_switches.h"
#include "util/ext_enumerable.h"
#include "util/random.h"

namespace {

constexpr int32_t kEquipIdsPerKind = 400;
// Armours up to this id are compared with the second armour slot, the rest with the third.
constexpr int32_t kLastBodyArmor = 400;
// The first helper class and the group of its equipment; each later helper class ten groups on.
constexpr int32_t kFirstHelperClass = 41;
// The icon shown with each characteristic in the equip notice.
constexpr std::array<int32_t, Game_Battler::kStatCount> kStatIcons = {560, 561, 562, 563, 564, 565, 566, 567};

template <class T>
const T* RecordOrNull(const std::vector<std::unique_ptr<T>>& table, int32_t id) {
  return id < 1 ? nullptr : table.at(static_cast<size_t>(id) - 1).get();
}

// The text colour of an equipment group's notice.
int32_t GroupColour(int32_t group) {
  switch ((group - 1) / 10) {
    case 0:
      return 4;
    case 1:
      return 6;
    case 2:
      return 2;
    case 3:
      return 3;
    default:
      return 0;
  }
}

bool Quiet() { return Globals::game_switches && Globals::game_switches->get_Item(Game_Party::kQuietEquipSwitch); }

// "<actor> equips <icon><equip>: <stat icon><stat> <before> > <after>"
std::string EquipNotice(const std::string& actor, int32_t icon, const std::string& equip, int32_t colour,
                        int32_t stat_icon, const std::string& stat, int32_t before, int32_t after) {
  return actor + " equips \\i[" + std::to_string(icon) + "]\\c[" + std::to_string(colour) + "]" + equip +
         "\\c[0]: \\i[" + std::to_string(stat_icon) + "]" + stat + " " + std::to_string(before) + " > " +
         std::to_string(after);
}

bool Holds(const std::vector<Game_Class_Slot>& slots, int32_t skill) {
  return std::any_of(slots.begin(), slots.end(),
                     [skill](const Game_Class_Slot& slot) { return slot.skill_id == skill; });
}

}  // namespace

int32_t Game_Party::equip_group_of_class(int32_t class_id) {
  return class_id < kFirstHelperClass ? class_id : 10 * class_id - 402;
}

// Ids 1..10 (and 401..410) are group 1's: counting from id - 1 keeps each tenth id in its group.
int32_t Game_Party::equip_group_of_item(int32_t equip_id) { return (equip_id - 1) % kEquipIdsPerKind / 10 + 1; }

void Game_Party::autoequip_party() {
  auto offer_owned = [this](const Counts& counts, auto& table) {
    std::vector<int32_t> ids;
    for (const auto& [id, count] : counts) {
      if (count > 0) ids.push_back(id);
    }
    std::sort(ids.rbegin(), ids.rend());
    for (int32_t id : ids) autoEquip(*table.at(static_cast<size_t>(id) - 1));
  };
  offer_owned(armors, Globals::data_armors);
  offer_owned(weapons, Globals::data_weapons);
  for (Game_Actor* member : get_actor_members()) {
    Game_Class& game_class = *member->get_game_class();
    for (Game_Class_Slot& slot : game_class.change_item_slots()) {
      if (!slot.is_open || slot.skill_id >= 0) continue;
      std::vector<int32_t> candidates;
      for (int32_t code : get__itemSkillsInventory()) {
        if (!Holds(game_class.item_slots(), code)) candidates.push_back(code);
      }
      const int32_t pick = Ext_Enumerable::random(candidates, Globals::random.get());
      if (pick != 0) slot.skill_id = pick;
    }
  }
}

void Game_Party::autoEquip(const RPG::Equip& equip) {
  const int32_t group = equip_group_of_item(equip.id);
  const bool weapon = dynamic_cast<const RPG::Weapon*>(&equip) != nullptr;
  for (Game_Actor* member : get_actor_members()) {
    if (equip_group_of_class(member->get_class_id()) != group) continue;
    const Game_Class& game_class = *member->get_game_class();
    const RPG::Equip* current = nullptr;
    if (weapon) {
      current = RecordOrNull(Globals::data_weapons, game_class.weapon_id);
    } else {
      current =
          RecordOrNull(Globals::data_armors, equip.id <= kLastBodyArmor ? game_class.armor2_id : game_class.armor3_id);
    }
    autoequip_generic(equip, group, *member, current, weapon ? weapons : armors);
  }
}

void Game_Party::autoequip_generic(const RPG::Equip& equip, int32_t group, Game_Actor& actor, const RPG::Equip* current,
                                   Counts& counts) {
  if (current && current->id >= equip.id) return;
  const int32_t stat = equip.int_b;
  const int32_t before = actor.GetChar(stat);
  actor.change_equip(equip, false);
  counts[equip.id] -= 1;
  if (Quiet()) return;
  const int32_t after = before - (current ? current->int_c : 0) + equip.int_c;
  addEquipText(EquipNotice(actor.get_name(), equip.icon_index, equip.name, GroupColour(group),
                           kStatIcons.at(static_cast<size_t>(stat)), Game_Actor::parameter_name(stat), before, after));
}

void Game_Party::autoEquip(const RPG::Item& item) {
  const int32_t code = skill_code(item);
  for (Game_Actor* member : get_actor_members()) {
    if (member->skill_learn(code)) continue;
    for (Game_Class_Slot& slot : member->get_game_class()->change_item_slots()) {
      if (slot.is_open && slot.skill_id < 0) {
        slot.skill_id = code;
        break;
      }
    }
  }
}
