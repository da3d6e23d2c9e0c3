/*
 * Builds the slots of a class, opens and closes them by level, and fills them with skills.
 * setup_slots creates them once and RefreshSlots fits them to the level, emptying those that
 * close. autoequip_skills then puts learned skills into the active and passive ones and random
 * item skills of the party into the item ones. A skill id of -1 marks an empty slot throughout.
 * Code that only looks uses the const lists, since the change_ calls and the non-const
 * get_all_slots move the mark.
 */
#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "data/usable_item.h"
#include "state/game_class.h"
#include "state/game_party.h"
#include "util/ext_enumerable.h"

namespace {

bool Contains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The party's item-skill inventory (skill ids), from which empty item slots are filled; none
// without a party.
std::vector<int32_t> ItemSkills() {
  return Globals::game_party ? Globals::game_party->get__itemSkillsInventory() : std::vector<int32_t>{};
}

// The slot kind of a database skill: 0 active, 1 passive, 2 item skill.
int32_t SlotKind(int32_t skill_id) {
  // Throws for an id without a database record, which also stops autoequip_skills.
  if (skill_id < 1 || static_cast<size_t>(skill_id) > Globals::data_skills.size() ||
      !Globals::data_skills[static_cast<size_t>(skill_id) - 1]) {
    throw std::out_of_range("skill id " + std::to_string(skill_id));
  }
  return Globals::data_skills[static_cast<size_t>(skill_id) - 1]->skill_kind;
}

// The first open empty slot, or -1.
int32_t FirstFree(const std::vector<Game_Class_Slot>& slots) {
  for (size_t i = 0; i < slots.size(); ++i) {
    // Only a negative id means empty; 0 counts as held.
    if (slots[i].is_open && slots[i].skill_id < 0) return static_cast<int32_t>(i);
  }
  return -1;
}

void RefreshPartyPassives() {
  if (Globals::game_party) Globals::game_party->update_passive_skills_states();
}

}  // namespace

// The pointers hold until a slot list grows or is replaced.
std::vector<Game_Class_Slot*> Game_Class::get_all_slots() {
  std::vector<Game_Class_Slot*> all;
  all.reserve(active_slots().size() + passive_slots().size() + item_slots().size());
  for (auto* list : {&change_active_slots(), &change_passive_slots(), &change_item_slots()}) {
    for (Game_Class_Slot& slot : *list) all.push_back(&slot);
  }
  return all;
}

std::vector<const Game_Class_Slot*> Game_Class::get_all_slots() const {
  std::vector<const Game_Class_Slot*> all;
  all.reserve(active_slots().size() + passive_slots().size() + item_slots().size());
  for (const auto* list : {&active_slots(), &passive_slots(), &item_slots()}) {
    for (const Game_Class_Slot& slot : *list) all.push_back(&slot);
  }
  return all;
}

std::vector<int32_t> Game_Class::get__skills() const {
  // Asked for at every reaction check in battle: the slots are read where they are.
  std::vector<int32_t> ids;
  ids.reserve(active_slots().size() + passive_slots().size() + item_slots().size());
  for (const auto* list : {&active_slots(), &passive_slots(), &item_slots()}) {
    for (const Game_Class_Slot& slot : *list) {
      if (slot.skill_id >= 0) ids.push_back(slot.skill_id);
    }
  }
  return ids;
}

void Game_Class::equip_skill(int32_t skill_id, int32_t slot_index, Game_Class_Slot::Type type) {
  // Returns before any change_ call, so the mark stays. get__skills leaves out empty slots, so -1
  // passes this test and empties the slot.
  if (Contains(get__skills(), skill_id)) return;
  std::vector<Game_Class_Slot>* slots = type == Game_Class_Slot::Active    ? &change_active_slots()
                                        : type == Game_Class_Slot::Passive ? &change_passive_slots()
                                        : type == Game_Class_Slot::Item    ? &change_item_slots()
                                                                           : nullptr;
  if (!slots) return;
  // An index out of range, negative ones included, throws here. Whether the slot is open is left
  // to the caller.
  slots->at(static_cast<size_t>(slot_index)).skill_id = skill_id;
  if (type == Game_Class_Slot::Passive) RefreshPartyPassives();
}

void Game_Class::set_slot_skill(const Game_Class_Slot& held, int32_t skill_id) {
  for (Game_Class_Slot* slot : get_all_slots()) {
    // Compared by address: a copy of a slot, or a slot of another class, matches nothing.
    if (slot == &held) slot->skill_id = skill_id;
  }
}

void Game_Class::add_Skill(const std::vector<int32_t>& ids) {
  for (int32_t id : ids) {
    if (!Contains(learned_skills, id)) learned_skills.push_back(id);
  }
}

void Game_Class::autoequip_skills() {
  std::vector<int32_t> equipped = get__skills();
  for (int32_t id : std::vector<int32_t>(learned_skills)) {
    if (Contains(equipped, id)) continue;
    const int32_t kind = SlotKind(id);
    // Item slots are filled from the party's inventory below, not from what the class has learned.
    if (kind != 0 && kind != 1) continue;
    const auto type = kind == 0 ? Game_Class_Slot::Active : Game_Class_Slot::Passive;
    const int32_t free = FirstFree(kind == 0 ? active_slots() : passive_slots());
    // The loop goes on because the other kind may still have room. At level 1 one active slot is
    // open, so of two learned active skills the first takes it and the second stays without.
    if (free < 0) continue;
    equip_skill(id, free, type);
    equipped.push_back(id);
  }
  for (size_t i = 0; i < item_slots().size(); ++i) {
    if (!item_slots()[i].is_open || item_slots()[i].skill_id >= 0) continue;
    int32_t placed = -1;
    // Shuffled anew for each slot; the first id that no slot of the class holds is taken.
    for (int32_t id : Ext_Enumerable::shuffle(ItemSkills(), Globals::random.get())) {
      if (!Contains(equipped, id)) {
        placed = id;
        break;
      }
    }
    // No later slot would find more, as equipped has not grown.
    if (placed < 0) break;
    equip_skill(placed, static_cast<int32_t>(i), Game_Class_Slot::Item);
    equipped.push_back(placed);
  }
}

void Game_Class::setup_slots() {
  // The active list stands for all three. Slots of level 1 start open, so RefreshSlots neither
  // reports them nor fills the item one; autoequip_skills does the filling.
  if (active_slots().empty()) {
    for (int32_t l : {1, 2, 5, 10}) change_active_slots().emplace_back(Game_Class_Slot::Active, l);
    for (int32_t l : {4, 8, 12, 16}) change_passive_slots().emplace_back(Game_Class_Slot::Passive, l);
    for (int32_t l : {1, 3, 9, 13}) change_item_slots().emplace_back(Game_Class_Slot::Item, l);
  }
  RefreshSlots();
}

std::vector<int32_t> Game_Class::item_slot_skills() const {
  std::vector<int32_t> ids;
  for (const Game_Class_Slot& slot : item_slots()) ids.push_back(slot.skill_id);
  return ids;
}

int32_t Game_Class::random_item_skill(const std::vector<int32_t>& excluded) const {
  std::vector<int32_t> candidates;
  for (int32_t id : ItemSkills()) {
    if (!Contains(excluded, id)) candidates.push_back(id);
  }
  return candidates.empty() ? -1 : Ext_Enumerable::random(candidates, Globals::random.get());
}

std::vector<Game_Class_Slot::Type> Game_Class::RefreshSlots() {
  std::vector<Game_Class_Slot::Type> opened;
  for (Game_Class_Slot* slot : get_all_slots()) {
    if (slot->open_level > level) {
      slot->is_open = false;
      slot->skill_id = -1;
    } else if (!slot->is_open) {
      slot->is_open = true;
      opened.push_back(slot->type);
      // The held ids are read again for each slot, so two item slots opening together get
      // different skills. Going from level 2 to 9 opens those of levels 3 and 9: if the first
      // draws skill 7, the second leaves 7 out.
      if (slot->type == Game_Class_Slot::Item) slot->skill_id = random_item_skill(item_slot_skills());
    }
  }
  return opened;
}

int32_t Game_Class::open_count(const std::vector<Game_Class_Slot>& slots) {
  return static_cast<int32_t>(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s.is_open; }));
}

int32_t Game_Class::used_count(const std::vector<Game_Class_Slot>& slots) {
  return static_cast<int32_t>(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s.skill_id >= 0; }));
}
