// What the owned items unlock: classes (one unlock item per class), skills, costumes, and how good
// the best owned equipment of a class is.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/globals.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"

namespace {

// Skills carry their passive effect kind in int_z.
constexpr int32_t kHidingPassive = 2;
constexpr int32_t kHuntingPassive = 4;

// Database ids start at 1 while the table starts at 0, so id 1 reads slot 0 and an id equal to the
// table's size is still valid. Ids of 0 or below, or past the end, give null. The table keeps
// ownership of the skill.
const RPG::Skill* SkillOrNull(int32_t id) {
  if (id < 1 || static_cast<size_t>(id) > Globals::data_skills.size()) return nullptr;
  return Globals::data_skills[static_cast<size_t>(id) - 1].get();
}

// An id without a skill adds a null rather than being left out, so the lists built here can hold
// nulls and their readers have to check.
void AddSkills(std::vector<const RPG::Skill*>& skills, const std::vector<int32_t>& ids) {
  for (int32_t id : ids) skills.push_back(SkillOrNull(id));
}

// A key can stay in the map with a count of 0, so being present is not enough to be owned. The
// lookup adds no entry.
bool Owns(const Game_Party::Counts& counts, int32_t id) {
  auto it = counts.find(id);
  return it != counts.end() && it->second >= 1;
}

// The best of ten ids from `first` the party owns, when better than `id`.
int32_t BestOwned(const Game_Party::Counts& counts, int32_t id, int32_t first) {
  // `id` rises during the scan, so the highest owned id wins. The starting id counts even when the
  // party holds no spare of it: from 3, with 2 and 7 owned and `first` at 1, the result is 7.
  for (int32_t candidate = first; candidate < first + Game_Party::kClassesPerGroup; ++candidate) {
    if (candidate > id && Owns(counts, candidate)) id = candidate;
  }
  return id;
}

// The tier of one equipment id: its place 1..10 within its group, 0 for none.
int32_t Tier(int32_t id) {
  // The last of each ten would otherwise come out as 0, the value for no equipment: 17 gives 7,
  // but 20 gives 10.
  if (id >= 1 && id % 10 == 0) return 10;
  return id % 10;
}

bool HasPassive(const std::vector<const RPG::Skill*>& skills, int32_t kind) {
  return std::any_of(skills.begin(), skills.end(),
                     [kind](const RPG::Skill* skill) { return skill && skill->int_z == kind; });
}

}  // namespace

// The bag is searched first, then, on request, what the unlocked classes of the current members
// wear. Worn pieces are compared by address, so `item` must be the very record the classes point
// to, not a copy of it.
bool Game_Party::has_item(const RPG::BaseItem* item, bool include_equip) const {
  if (item_number(item) > 0) return true;
  if (!include_equip || !item) return false;
  for (Game_Actor* member : get_actor_members()) {
    for (Game_Class* game_class : get_unlocked_classes(member->get_index())) {
      const std::vector<const RPG::Equip*> worn = game_class->get_equips();
      if (std::find(worn.begin(), worn.end(), item) != worn.end()) return true;
    }
  }
  return false;
}

// Classes are numbered in consecutive blocks of ten per group, so group 1 covers classes 11 to 20.
// A group out of range gives an empty list.
std::vector<Game_Class*> Game_Party::get_unlocked_classes(int32_t group) const {
  std::vector<Game_Class*> unlocked;
  if (group < 0 || group >= kClassGroups) return unlocked;
  for (int32_t k = kClassesPerGroup * group + 1; k <= kClassesPerGroup * (group + 1); ++k) {
    // Unlock items lie in the same order as the classes: class 1 needs `first_class_item_id`
    // itself, class 12 the item 11 ids later.
    if (!has_item(first_class_item_id + k - 1)) continue;
    if (Game_Class* game_class = Globals::game_classes->get_Item(k)) unlocked.push_back(game_class);
  }
  return unlocked;
}

std::vector<int32_t> Game_Party::get_unlocked_classes_ids() const {
  std::vector<int32_t> ids;
  for (Game_Actor* member : get_actor_members()) {
    for (Game_Class* game_class : get_unlocked_classes(member->get_id() - 1)) ids.push_back(game_class->class_id);
  }
  return ids;
}

// Every group is walked, whether or not its hero is in the party now. Skills taught by owned items
// follow those of the classes; the same skill can appear twice, and nulls are kept.
std::vector<const RPG::Skill*> Game_Party::get_unlocked_skills() const {
  std::vector<const RPG::Skill*> skills;
  for (int32_t group = 0; group < kClassGroups; ++group) {
    for (Game_Class* game_class : get_unlocked_classes(group)) AddSkills(skills, game_class->learned_skills);
  }
  AddSkills(skills, get__itemSkillsInventory());
  return skills;
}

// Unlike get_unlocked_skills, this takes only the class each member has at present, plus the
// skills from items.
std::vector<const RPG::Skill*> Game_Party::get_all_skills() const {
  std::vector<const RPG::Skill*> skills;
  for (Game_Actor* member : get_actor_members()) {
    if (Game_Class* game_class = member->get_game_class()) AddSkills(skills, game_class->learned_skills);
  }
  AddSkills(skills, get__itemSkillsInventory());
  return skills;
}

std::vector<const RPG::Skill*> Game_Party::get_menu_skills() const {
  std::vector<const RPG::Skill*> skills = get_all_skills();
  // The null test has to come first, since the lists are built with nulls for unknown ids.
  std::erase_if(skills, [](const RPG::Skill* skill) { return !skill || !skill->menu_ok(); });
  return skills;
}

Game_Actor* Game_Party::get_cached_max_skill_user() {
  // 0 marks the cache as empty. Once an id is stored it is returned as it is, so a change of
  // members or of their stats shows here only after the field is set back to 0.
  if (cached_max_skill_user == 0) {
    if (actors.empty()) throw std::logic_error("the party has no members");
    Game_Actor* best = nullptr;
    for (Game_Actor* member : get_actor_members()) {
      // The comparison is strict, so on a tie the member who stands earlier in the party is kept.
      if (!best || member->get_ski() > best->get_ski()) best = member;
    }
    cached_max_skill_user = best->get_id();
  }
  return Globals::game_actors->get_Item(cached_max_skill_user);
}

std::vector<const RPG::Skill*> Game_Party::get_equipped_skills() const {
  std::vector<const RPG::Skill*> skills;
  for (Game_Actor* member : get_actor_members()) {
    for (const RPG::Skill* skill : member->get_skills()) skills.push_back(skill);
  }
  return skills;
}

bool Game_Party::get_hiding() const { return HasPassive(get_equipped_skills(), kHidingPassive); }
bool Game_Party::get_hunting() const { return HasPassive(get_equipped_skills(), kHuntingPassive); }

std::vector<Game_Party::Costume> Game_Party::get_unlocked_costumes() const {
  // The costume items of the database, found once.
  static const std::vector<int32_t> costume_items = [] {
    std::vector<int32_t> ids;
    for (const auto& item : Globals::data_items) {
      // The sign of the code tells the two kinds apart: above kSkillItemCode an item teaches a
      // skill, below its negative it unlocks a costume. The list is built on the first call and
      // kept, so the item table must be loaded by then.
      if (item && skill_code(*item) < -kSkillItemCode) ids.push_back(item->id);
    }
    return ids;
  }();
  std::vector<Costume> costumes;
  for (int32_t id : costume_items) {
    const int32_t code = skill_code(*Globals::data_items.at(static_cast<size_t>(id) - 1));
    // The costume code is what remains past the limit: an item code of -kSkillItemCode - 3 stands
    // for costume 3. Costumes not owned are listed too, with their flag false.
    costumes.push_back({-code - kSkillItemCode, Owns(items, id), id});
  }
  return costumes;
}

// Averages the tiers of the best weapon and two armour pieces, worn or owned. Tiers 8, 7 and 3
// give 6.0. The class must exist, as it is used without a check.
float Game_Party::get_equip_tier(int32_t class_id) const {
  const Game_Class& game_class = *Globals::game_classes->get_Item(class_id);
  // Each class has a block of ten equipment ids. For class 12, b is 120: weapons and body armour
  // use 111 to 120, and the other armour piece 511 to 520.
  const int32_t b = kClassesPerGroup * class_id;
  const int32_t weapon = BestOwned(weapons, game_class.weapon_id, b - 9);
  const int32_t body = BestOwned(armors, game_class.armor2_id, b - 9);
  const int32_t other = BestOwned(armors, game_class.armor3_id, b + 391);
  return static_cast<float>(Tier(weapon) + Tier(body) + Tier(other)) / 3.0f;
}
