/*
 * Swaps the global heroes, classes, party and rank for a set built from a public record, and swaps
 * them back. Put saves the globals in one static PutAside, installs fresh objects, dresses the
 * heroes, then fills the party, the perks and the rank. Restore moves the saved pointers back. The
 * helpers work through the globals, so they may run only once the new objects are installed.
 */
#include "arena/recorded_party.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "app/globals.h"
#include "arena/public_data.h"
#include "battle/game_perks.h"
#include "data/usable_item.h"
#include "online/social_utilities.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_class_slot.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "state/game_troop.h"

namespace RecordedParty {
namespace {

// The first group holds the game's own objects and rank, which count only while `active` is set;
// the recorded_ pointers are second owners of the replay's objects.
struct PutAside {
  bool active = false;
  std::shared_ptr<Game_Actors> actors;
  std::shared_ptr<Game_Classes> classes;
  std::shared_ptr<Game_Party> party;
  int32_t rank = 0;
  // The recorded party of the last replay: a battle scene that is still being taken down may hold
  // it, so it lives on until the next replay.
  std::shared_ptr<Game_Actors> recorded_actors;
  std::shared_ptr<Game_Classes> recorded_classes;
  std::shared_ptr<Game_Party> recorded_party;
};

PutAside& put_aside() {
  static PutAside saved;
  return saved;
}

// Turns a lookup that throws into null, so that Put skips one unknown hero and keeps the others.
Game_Actor* HeroOf(int32_t id) {
  try {
    return Globals::game_actors->get_Item(id);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The class's slots for the record's rules: each skill a rule uses sits in an open slot of its
// kind, so the hero holds every skill its rules name, and no other.
void SlotsFromRules(Game_Class& cls, const std::vector<RPG::Enemy_Action>& rules) {
  cls.change_active_slots().clear();
  cls.change_passive_slots().clear();
  cls.change_item_slots().clear();
  // Several rules may use one skill, which still gets a single slot: rules for skills 7, 7 and 12
  // make two slots.
  std::vector<int32_t> placed;
  for (const RPG::Enemy_Action& rule : rules) {
    if (!rule.get_skill() || !Game_Troop::skill_known(rule.skill_id)) continue;
    if (std::find(placed.begin(), placed.end(), rule.skill_id) != placed.end()) continue;
    placed.push_back(rule.skill_id);
    // Skill ids count from 1 and the database from 0, so skill 12 is entry 11.
    const RPG::Skill& skill = *Globals::data_skills[size_t(rule.skill_id) - 1];
    Game_Class_Slot slot(skill.get_isPassive() ? Game_Class_Slot::Passive : Game_Class_Slot::Active, 1);
    slot.skill_id = rule.skill_id;
    (skill.get_isPassive() ? cls.change_passive_slots() : cls.change_active_slots()).push_back(slot);
  }
}

// The class is set first because the equipment, rules and slots below are written into whatever
// class the hero then has. A class id of -1 (unknown) leaves the hero's class as it is.
void Dress(Game_Actor& hero, const PublicData::PublicActorData& actor) {
  if (actor.class_id > 0 && Globals::game_classes->get_Item(actor.class_id)) hero.set_class_id(actor.class_id);
  hero.change_level(actor.level, false);
  hero.stat_bonus.fill(0);
  // Copies only as many bonuses as both sides have; a shorter list leaves the rest at the 0 filled
  // in above.
  for (size_t n = 0; n < hero.stat_bonus.size() && n < actor.stat_bonus.size(); ++n)
    hero.stat_bonus[n] = actor.stat_bonus[n];
  if (Game_Class* cls = hero.get_game_class()) {
    // An equipment id refused by validate_equip is -1 in the record and becomes 0, which means
    // none.
    cls->weapon_id = std::max(0, actor.weapon_id);
    cls->armor1_id = std::max(0, actor.armor_ids[0]);
    cls->armor2_id = std::max(0, actor.armor_ids[1]);
    cls->armor3_id = std::max(0, actor.armor_ids[2]);
    cls->armor4_id = std::max(0, actor.armor_ids[3]);
    cls->costume_id = actor.costume_id;
    cls->auto_actions = actor.auto_actions;
    SlotsFromRules(*cls, actor.auto_actions);
  }
  // The maxima of the class as it now stands.
  hero.preview_class_change(hero.class_id);
}

}  // namespace

bool Put(const PublicData& record) {
  if (!Globals::game_party || !Globals::game_actors || !Globals::game_classes) return false;
  if (std::none_of(record.actors.begin(), record.actors.end(), [](const auto& a) { return a.names_hero(); }))
    return false;
  // An earlier replay is undone first, otherwise its party would be saved below as the game's own.
  // The checks above come before this, so a refused record leaves that replay standing.
  Restore();
  PutAside& saved = put_aside();
  // Here the recorded party of the last replay is let go.
  saved = PutAside();
  saved.actors = Globals::game_actors;
  saved.classes = Globals::game_classes;
  saved.party = Globals::game_party;
  saved.rank = SocialUtilities::get_Rank();
  saved.active = true;
  saved.recorded_classes = Globals::game_classes = std::make_shared<Game_Classes>();
  saved.recorded_actors = Globals::game_actors = std::make_shared<Game_Actors>();
  saved.recorded_party = Globals::game_party = std::make_shared<Game_Party>();
  Game_Party& party = *Globals::game_party;
  std::vector<int32_t> heroes;
  for (const PublicData::PublicActorData& actor : record.actors) {
    if (!actor.names_hero()) continue;
    // The global already points to the new heroes, so dressing one leaves the game's own
    // untouched.
    Game_Actor* hero = HeroOf(actor.actor_id);
    if (!hero) continue;
    Dress(*hero, actor);
    heroes.push_back(actor.actor_id);
  }
  // The heroes in the record's order, as both sides of an emulation stand.
  for (int32_t id : record.party_order)
    if (std::find(heroes.begin(), heroes.end(), id) != heroes.end() &&
        std::find(party.actors.begin(), party.actors.end(), id) == party.actors.end())
      party.add_actor(id);
  // Heroes the order does not name follow in record order: heroes 1, 2, 3 with the order 3, 1 are
  // added as 3, 1, 2.
  for (int32_t id : heroes)
    if (std::find(party.actors.begin(), party.actors.end(), id) == party.actors.end()) party.add_actor(id);
  Game_Perks& perks = party.get_perks();
  for (size_t slot = 0; slot < record.equipped_perks.size(); ++slot) {
    const int32_t id = record.equipped_perks[slot];
    // A slot with no id, or with an id the perk database lacks, is emptied; the other perks keep
    // their slot numbers.
    if (id > 0 && Game_Perks::find_perk(id))
      perks.equipPerk(id, int32_t(slot));
    else
      perks.disequipPerk(int32_t(slot));
  }
  SocialUtilities::set_Rank(record.rank);
  return true;
}

void Restore() {
  PutAside& saved = put_aside();
  if (!saved.active) return;
  // The exchange leaves the saved pointers null, while the recorded_ ones stay set on purpose.
  Globals::game_actors = std::exchange(saved.actors, nullptr);
  Globals::game_classes = std::exchange(saved.classes, nullptr);
  Globals::game_party = std::exchange(saved.party, nullptr);
  SocialUtilities::set_Rank(saved.rank);
  saved.active = false;
}

bool Active() { return put_aside().active; }

}  // namespace RecordedParty
