/*
 * Turns a hero's class set-up into a stored battle configuration and back. Capture copies the
 * costume, the automatic actions and three lists of skill ids; Apply puts them on a class and
 * rebuilds its slots through getListSkillFromId. Slots are stored as bare ids, so whether one is
 * open is worked out from the class's level when Apply runs. Apply does not compare class ids, so
 * the caller has to pass the class that belongs to the part.
 */
#include "arena/battle_config_slots.h"

#include <algorithm>
#include <array>
#include <exception>

#include "app/globals.h"
#include "arena/game_battle_configurations.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_class_slot.h"
#include "state/game_party.h"

namespace BattleConfigSlots {

std::vector<int32_t> getListSkillID(const std::vector<Game_Class_Slot>& slots) {
  std::vector<int32_t> ids;
  ids.reserve(slots.size());
  for (const Game_Class_Slot& slot : slots) ids.push_back(slot.skill_id);
  return ids;
}

int32_t getLvToUnlock(int32_t slot_number, int32_t kind) {
  static constexpr std::array<std::array<int32_t, kListSlots>, 3> kLevels = {{
      {1, 2, 5, 10},   // active
      {4, 8, 12, 16},  // passive
      {1, 3, 9, 13},   // item
  }};
  // Slot numbers and kinds both count from 1; passive slot 2 opens at level 8, and anything out of
  // range gives 0.
  if (kind < kActive || kind > kItem || slot_number < 1 || slot_number > kListSlots) return 0;
  return kLevels[size_t(kind - 1)][size_t(slot_number - 1)];
}

std::vector<Game_Class_Slot> getListSkillFromId(const Game_Class& cls, const std::vector<int32_t>& ids, int32_t kind) {
  const auto type = static_cast<Game_Class_Slot::Type>(kind >= kActive && kind <= kItem ? kind : 0);
  std::vector<Game_Class_Slot> slots;
  const auto add = [&](int32_t skill_id, bool saved) {
    Game_Class_Slot slot;
    slot.type = type;
    // The slot is not in the list yet, so its number is the present size plus one.
    slot.open_level = getLvToUnlock(int32_t(slots.size()) + 1, kind);
    slot.skill_id = skill_id;
    // At class level 6, saved active skills in slots 1 to 3 (levels 1, 2 and 5) are open and the
    // fourth (level 10) is closed. Padding slots stay closed at any level.
    slot.is_open = saved && cls.get_Level() >= slot.open_level;
    slots.push_back(slot);
  };
  for (int32_t id : ids) add(id, true);
  while (slots.size() < size_t(kListSlots)) add(-1, false);
  return slots;
}

std::unique_ptr<ActorBattleConfig> Capture(const Game_Actor& actor) {
  auto part = std::make_unique<ActorBattleConfig>();
  part->class_id = actor.get_class_id();
  const Game_Class* cls = actor.get_game_class();
  // An actor without a class yields a part with just its class id filled in.
  if (!cls) return part;
  part->costume_id = cls->get_costume_id();
  for (const RPG::Enemy_Action& rule : cls->auto_actions) part->auto_actions.emplace_back(rule.clone());
  part->active_skills = getListSkillID(cls->active_slots());
  part->passive_skills = getListSkillID(cls->passive_slots());
  part->item_skills = getListSkillID(cls->item_slots());
  return part;
}

void Apply(Game_Class& cls, const ActorBattleConfig& part) {
  cls.set_costume_id(part.costume_id);
  cls.auto_actions.clear();
  for (const auto& rule : part.auto_actions) {
    if (rule) cls.auto_actions.push_back(rule->clone());
  }
  cls.change_active_slots() = getListSkillFromId(cls, part.active_skills, kActive);
  cls.change_passive_slots() = getListSkillFromId(cls, part.passive_skills, kPassive);
  cls.change_item_slots() = getListSkillFromId(cls, part.item_skills, kItem);
}

Game_Actor* HeroOf(int32_t index) {
  if (!Globals::game_actors) return nullptr;
  try {
    // Configurations count heroes from 0 and actors from 1; an exception from the lookup is taken
    // as no such hero.
    return Globals::game_actors->get_Item(index + 1);
  } catch (const std::exception&) {
    return nullptr;
  }
}

bool ClassesUnlocked(const SingleBattleConfiguration& config) {
  if (!Globals::game_party) return false;
  for (int32_t a = 0; a < int32_t(config.actors.size()); ++a) {
    // A place without a hero cannot fail the check, but an existing hero without a stored part
    // does.
    if (!HeroOf(a)) continue;
    const ActorBattleConfig* part = config.actors[size_t(a)].get();
    if (!part) return false;
    const std::vector<Game_Class*> unlocked = Globals::game_party->get_unlocked_classes(a);
    if (std::none_of(unlocked.begin(), unlocked.end(),
                     [part](const Game_Class* cls) { return cls && cls->class_id == part->class_id; }))
      return false;
  }
  return true;
}

}  // namespace BattleConfigSlots
