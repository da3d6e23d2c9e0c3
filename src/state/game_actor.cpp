/*
 * Builds an actor from its database record and routes what depends on the class to the Game_Class
 * that Globals::game_classes holds under class_id. Setup fixes identity and class first, then
 * level and experience, then the derived values. A class change runs through preview_class_change
 * before its party-wide effects. The attack skill and the cached maxima are derived from class and
 * equipment, so they go stale when those change and have to be made again.
 */
#include "state/game_actor.h"

#include <algorithm>
#include <stdexcept>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/battle_records.h"
#include "data/actor.h"
#include "data/class.h"
#include "data/equip.h"
#include "data/usable_item.h"
#include "state/actor_stats.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "util/ext_generic.h"

// A replacement has to stay at 200 or less: exp_at(201) is the zero that ends the curve, and past
// it exp_at throws.
int32_t Game_Actor::max_level = 30;

Game_Actor::Game_Actor() : stats(std::make_unique<Actor_Stats>()) {}

Game_Actor::Game_Actor(int32_t id) { initialize(id); }

Game_Actor::~Game_Actor() = default;

void Game_Actor::initialize(int32_t id) {
  Game_Battler::initialize();
  setup(id);
  // Made only after setup, so in an actor constructed from an id this pointer is still null while
  // setup runs.
  stats = std::make_unique<Actor_Stats>();
  stats->actor_id = id;
}

void Game_Actor::setup(int32_t id) {
  skills_id.clear();
  actor_id = id;
  const RPG::Actor& record = get_database_actor();
  set_name(record.name);
  character_name = record.character_name;
  character_index = record.character_index;
  face_name = record.face_name;
  face_index = record.face_index;
  class_id = record.class_id;
  if (id >= kFirstHelper && id <= kLastHelper) Globals::game_classes->get_Item(class_id)->reset_to_max_level();
  if (id <= kLastHero) RefreshActorGraphics();
  set_level(record.initial_level);
  if (id >= kFirstCopy && id <= kLastCopy) {
    // Copy ids go to the heroes in runs of five: 17 gives (17 - 11) / 5 + 1 = 2. The copy takes
    // that hero's level and bonuses but keeps the class of its own record.
    const Game_Actor& hero = *Globals::game_actors->get_Item((id - kFirstCopy) / 5 + 1);
    set_level(hero.level);
    stat_bonus = hero.stat_bonus;
    character_name = kCopyGraphicPattern + std::to_string(get_game_class()->get_costume_id());
    character_index = 0;
  }
  // The curve has to exist before exp_at is asked, and the level has to be final: a copy's
  // experience follows the hero's level.
  make_exp_list();
  exp = exp_at(level);
  clear_extra_values();
  recover_all();
  refresh_maxima();
  build_attack_skill();
}

// Ids count from 1, so actor 1 is at index 0. An empty table entry throws just like an id out of
// range.
const RPG::Actor& Game_Actor::get_database_actor() const {
  if (actor_id < 1 || static_cast<size_t>(actor_id) > Globals::data_actors.size() ||
      !Globals::data_actors[static_cast<size_t>(actor_id) - 1]) {
    throw std::out_of_range("actor id " + std::to_string(actor_id));
  }
  return *Globals::data_actors[static_cast<size_t>(actor_id) - 1];
}

const RPG::Class& Game_Actor::get_data_class() const { return get_game_class()->get_class(); }

namespace {

// Kept out of get_game_class, which every stat and skill list asks: the message is made only here.
[[noreturn, gnu::cold, gnu::noinline]] void throw_missing_class(int32_t class_id) {
  throw std::out_of_range("class id " + std::to_string(class_id));
}

}  // namespace

Game_Class* Game_Actor::get_game_class() const {
  Game_Class* game_class = Globals::game_classes->get_Item(class_id);
  if (!game_class) throw_missing_class(class_id);
  return game_class;
}

// Membership goes by actor_id, not by object: another Game_Actor with the same id gets the same
// place.
int32_t Game_Actor::get_party_id() const {
  if (!Globals::game_party) return -1;
  const std::vector<int32_t>& ids = Globals::game_party->actors;
  auto it = std::find(ids.begin(), ids.end(), actor_id);
  return it == ids.end() ? -1 : static_cast<int32_t>(it - ids.begin());
}

void Game_Actor::refresh_maxima() { cache_stats(); }

void Game_Actor::build_attack_skill() {
  const RPG::Weapon* weapon = get_weapon();
  attack_skill = std::make_unique<RPG::Skill>(Vocab::attack_skill_name, weapon ? weapon->icon_index : 0);
}

// ---- Class ----

void Game_Actor::preview_class_change(int32_t id) {
  class_id = id;
  refresh_maxima();
  const Game_Class& game_class = *get_game_class();
  // Adding 0.999 before truncating rounds up, so a small remainder is not lost: a ratio of 0.01
  // with a maximum of 50 gives 0.5 + 0.999, hence 1, while a ratio of 0 stays 0. The maxima must
  // already be those of the new class.
  hp = Ext_Generic::truncate_to_int(static_cast<double>(game_class.hp_ratio * static_cast<float>(cached_maxhp)) + 0.999);
  mp = Ext_Generic::truncate_to_int(static_cast<double>(game_class.mp_ratio * static_cast<float>(cached_maxmp)) + 0.999);
}

void Game_Actor::set_class_id(int32_t id) {
  preview_class_change(id);
  if (Globals::game_party) Globals::game_party->update_passive_skills_states();
  RefreshActorGraphics();
  // The new class wears the best the party owns.
  if (Globals::game_party) Globals::game_party->autoequip_party();
  // Autoequipping may have changed the weapon and armour, so the attack skill and the maxima from
  // the preview are outdated by now.
  build_attack_skill();
  refresh_maxima();
}

// ---- Skills ----

std::vector<int32_t> Game_Actor::get_skills_id() const { return get_game_class()->get__skills(); }

void Game_Actor::collect_skills(std::vector<const RPG::Skill*>& out) const {
  out.clear();
  const Game_Class& game_class = *get_game_class();
  const BattleRecords::SkillTable records;
  for (const auto* slots : {&game_class.active_slots(), &game_class.passive_slots(), &game_class.item_slots()}) {
    for (const Game_Class_Slot& slot : *slots) {
      if (slot.skill_id >= 0) out.push_back(&records[slot.skill_id]);
    }
  }
}

// The skill itself decides, not the kind of slot: a passive skill sitting in an active or item
// slot is listed too.
void Game_Actor::collect_passive_skills(std::vector<const RPG::Skill*>& out) const {
  out.clear();
  const Game_Class& game_class = *get_game_class();
  // Every reaction check walks every slot of every hero: the table is read once for the walk.
  const BattleRecords::SkillTable records;
  const auto walk = [&](const std::vector<Game_Class_Slot>& slots) {
    for (const Game_Class_Slot& slot : slots) {
      if (slot.skill_id < 0) continue;
      const RPG::Skill& skill = records[slot.skill_id];
      if (skill.get_isPassive()) out.push_back(&skill);
    }
  };
  walk(game_class.active_slots());
  walk(game_class.passive_slots());
  walk(game_class.item_slots());
}

// The result refers into the caller's kept list, which a later call may refill. Mark 0 means "not
// listed", so slots_mark must not return 0 for a real class.
const std::vector<const RPG::Skill*>& Game_Actor::passive_skills(KeptPassiveSkills& kept) const {
  // A hero's skills are those its class's slots hold: they stay while the class and its slots do,
  // and the mark of the slots is new after every change to them and differs from class to class.
  const uint64_t mark = get_game_class()->slots_mark();
  if (kept.mark != mark) {
    // Marked only once listed: a list cut short by a broken record is made again the next time.
    kept.mark = 0;
    collect_passive_skills(kept.skills);
    kept.mark = mark;
  }
  return kept.skills;
}

void Game_Actor::learn_skill(int32_t skill_id, int32_t slot_index, Game_Class_Slot::Type type) {
  if (skill_learn(skill_id)) return;
  get_game_class()->equip_skill(skill_id, slot_index, type);
  refresh_maxima();
}

bool Game_Actor::skill_learn(int32_t skill_id) const {
  const std::vector<int32_t> ids = get_skills_id();
  return std::find(ids.begin(), ids.end(), skill_id) != ids.end();
}

std::unique_ptr<RPG::Skill> Game_Actor::MakeAttackSkill() const { return MakeAttackSkill(get_weapon()); }

// The id -1 keeps this skill apart from those of the table, whose ids start at 1.
std::unique_ptr<RPG::Skill> Game_Actor::MakeAttackSkill(const RPG::Weapon* weapon) {
  auto skill = std::make_unique<RPG::Skill>(Vocab::attack_skill_name, weapon ? weapon->icon_index : 989);
  skill->description = Vocab::attack_skill_name;
  skill->id = -1;
  skill->scope = 1;
  skill->base_damage = 1;
  skill->power_offset = 1.0f;
  if (weapon) {
    skill->element_set = weapon->element_set;
    skill->state_set = weapon->state_set;
  }
  return skill;
}

std::vector<std::string> Game_Actor::get_tags() const { return get_game_class()->get_tags(); }

bool Game_Actor::has_tag(std::string_view tag) const { return get_game_class()->has_tag(tag); }
