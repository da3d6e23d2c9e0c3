// What the perks ask of a battle's set-up (summons, a copied member, lost members, stat upgrades,
// costumes, initiative) and the clean-up that undoes every change of the battle afterwards.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle/game_summon.h"
#include "battle/wrap32.h"
#include "data/enemy.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_unit.h"
#include "util/random.h"

namespace psetup {
namespace {

constexpr int32_t kSummonPerk = 10;
constexpr int32_t kInitiativePerk = 12;
constexpr int32_t kAnonClassesPerk = 13;
constexpr int32_t kCostumesPerk = 25;
constexpr int32_t kStatsPerk = 27;
constexpr int32_t kLostMemberPerk = 43;
// The first costume of each set; hero k (from 0) wears the first plus 10 k.
constexpr int32_t kAnonCostumes = 110;
constexpr int32_t kAlternativeCostumes = 210;
constexpr int32_t kCostumedHeroes = 4;

// Stat-upgrade categories (params[0]) and the side rule (params[3]).
constexpr int32_t kMaxHpCategory = 0;
constexpr int32_t kAllStatsCategory = 2;
constexpr int32_t kMigChaSkiCategory = 3;
constexpr int32_t kLukSkiHeaCategory = 4;
constexpr int32_t kTaggedSide = 3;

using Stat = Game_Battler::Stat;
// The stats each category raises, in the order their old values are saved.
const std::vector<Stat>& stats_of(int32_t category) {
  static const std::vector<Stat> all = {Game_Battler::kMig,  Game_Battler::kCha, Game_Battler::kSki,
                                        Game_Battler::kHea,  Game_Battler::kAgi, Game_Battler::kRfx,
                                        Game_Battler::kCons, Game_Battler::kLuk};
  static const std::vector<Stat> mig_cha_ski = {Game_Battler::kMig, Game_Battler::kCha, Game_Battler::kSki};
  static const std::vector<Stat> luk_hea_ski = {Game_Battler::kLuk, Game_Battler::kHea, Game_Battler::kSki};
  static const std::vector<Stat> none;
  switch (category) {
    case kAllStatsCategory:
      return all;
    case kMigChaSkiCategory:
      return mig_cha_ski;
    case kLukSkiHeaCategory:
      return luk_hea_ski;
    default:
      return none;
  }
}

// Where a category's saved values are kept; null for categories that save nothing.
std::map<int32_t, std::vector<int32_t>>* saved_of(Game_Perks& perks, int32_t category) {
  switch (category) {
    case kMaxHpCategory:
      return &perks.saved_hp;
    case kAllStatsCategory:
      return &perks.saved_all_stats;
    case kMigChaSkiCategory:
      return &perks.saved_mig_cha_ski;
    case kLukSkiHeaCategory:
      return &perks.saved_luk_ski_hea;
    default:
      return nullptr;
  }
}

void set_stat(Game_Battler& b, Stat stat, int32_t value) {
  switch (stat) {
    case Game_Battler::kMig:
      b.set_mig(value);
      break;
    case Game_Battler::kLuk:
      b.set_luk(value);
      break;
    case Game_Battler::kCha:
      b.set_cha(value);
      break;
    case Game_Battler::kSki:
      b.set_ski(value);
      break;
    case Game_Battler::kHea:
      b.set_hea(value);
      break;
    case Game_Battler::kCons:
      b.set_cons(value);
      break;
    case Game_Battler::kRfx:
      b.set_rfx(value);
      break;
    case Game_Battler::kAgi:
      b.set_agi(value);
      break;
    default:
      break;
  }
}

bool has_member(const Game_Unit* unit, const Game_Battler* battler) {
  if (!unit) return false;
  const int32_t count = unit->member_count();
  for (int32_t i = 0; i < count; ++i) {
    if (unit->member(i) == battler) return true;
  }
  return false;
}

// The actor of the game with an id; null outside the actor table or without one.
Game_Actor* actor_of(int32_t actor_id) {
  if (!Globals::game_actors || actor_id < 1) return nullptr;
  if (static_cast<size_t>(actor_id) >= Globals::game_actors->actors.size()) return nullptr;
  return Globals::game_actors->get_Item(actor_id);
}

Game_Class* class_of(int32_t actor_id) {
  Game_Actor* actor = actor_of(actor_id);
  if (!actor || !Globals::game_classes) return nullptr;
  const int32_t class_id = actor->get_class_id();
  if (class_id < 1 || static_cast<size_t>(class_id) >= Globals::game_classes->classes.size()) return nullptr;
  return Globals::game_classes->get_Item(class_id);
}

// The stat upgrades of type 27 for one battler. `own` says whether it belongs to the holder's
// unit; `save` whether the values an actor had are kept for the clean-up.
void upgrade_stats(Game_Perks& perks, Game_Battler& b, bool own, bool save) {
  if (!perks.hasPerkEffect(kStatsPerk)) return;
  Game_Actor* actor = save ? b.get_actor() : nullptr;
  const int32_t actor_id = actor ? actor->get_id() : 0;
  auto keep = [&](int32_t category, std::vector<int32_t> values) {
    std::map<int32_t, std::vector<int32_t>>* saved = saved_of(perks, category);
    if (!actor || !saved || saved->contains(actor_id)) return;
    saved->emplace(actor_id, std::move(values));
    perks.saved_stats_order.emplace_back(actor_id, category);
  };
  for (const Game_Perks::Entry& entry : perks.entries(kStatsPerk)) {
    const RPG::Perk_PerkEffect& effect = *entry.effect;
    const int32_t side = Game_Perks::param(effect, 3);
    const bool applies = side == 2 || side == kTaggedSide || (side == 0 && own) || (side == 1 && !own);
    if (!applies) continue;
    const int32_t category = Game_Perks::param(effect, 0);
    if (category == kMaxHpCategory) {
      // The base maximum is worked out once (a hero's walks its class and states): nothing below
      // changes it, and the saved maximum is it with what was added, as get_maxhp answers.
      const int32_t base = b.get_base_maxhp();
      keep(category, {Wrap32::add(base, b.maxhp_plus), b.cached_maxhp, b.hp});
      const float gain = static_cast<float>(Game_Perks::param(effect, 2)) * static_cast<float>(b.hp) / 100.0f;
      b.cached_maxhp += static_cast<int32_t>(gain);
      b.hp = b.cached_maxhp;
      b.maxhp_plus = b.cached_maxhp - base;
    } else if (!stats_of(category).empty()) {
      if (side != kTaggedSide || !b.has_tag(Game_Perks::traduciClassTag(Game_Perks::param(effect, 4)))) continue;
      std::vector<int32_t> before;
      for (Stat stat : stats_of(category)) before.push_back(b.GetChar(stat));
      keep(category, before);
      const int32_t raise = Game_Perks::param(effect, 1);
      for (Stat stat : stats_of(category)) set_stat(b, stat, b.GetChar(stat) + raise);
    } else {
      continue;
    }
    perks.attivaPerk_viaEffect(entry.ref);
  }
}

// Puts back, newest first, what the stat upgrades changed on actors; then nothing is kept, so the
// next battle saves the values the actors have then.
void restore_stats(Game_Perks& perks) {
  for (auto it = perks.saved_stats_order.rbegin(); it != perks.saved_stats_order.rend(); ++it) {
    const auto [actor_id, category] = *it;
    std::map<int32_t, std::vector<int32_t>>* saved = saved_of(perks, category);
    Game_Actor* actor = actor_of(actor_id);
    if (!saved || !actor || !saved->contains(actor_id)) continue;
    const std::vector<int32_t>& values = saved->at(actor_id);
    if (category == kMaxHpCategory) {
      if (values.size() < 3) continue;
      actor->set_maxhp(values[0]);
      actor->cached_maxhp = values[1];
      actor->hp = values[2];
    } else {
      const std::vector<Stat>& stats = stats_of(category);
      for (size_t i = 0; i < stats.size() && i < values.size(); ++i) set_stat(*actor, stats[i], values[i]);
    }
  }
  perks.saved_stats_order.clear();
  perks.saved_hp.clear();
  perks.saved_all_stats.clear();
  perks.saved_mig_cha_ski.clear();
  perks.saved_luk_ski_hea.clear();
}

// The costume of a set for one actor. The party's holder keeps the class costume it replaces.
int32_t costume_for(Game_Perks& perks, int32_t actor_id, int32_t first) {
  if (!perks.get_perks_active()) return 0;
  int32_t hero = actor_id;
  if (perks.unit.get_side() == Game_Unit::kPartySide) {
    perks.costumes_changed = true;
    hero = actor_id - 1;
    const auto at = static_cast<size_t>(hero);
    if (hero >= 0 && at < perks.saved_costumes.size() && !perks.costume_saved[at]) {
      if (Game_Class* game_class = class_of(actor_id)) {
        perks.saved_costumes[at] = game_class->get_costume_id();
        perks.costume_saved[at] = true;
      }
    }
  }
  return hero >= 0 && hero < kCostumedHeroes ? first + 10 * hero : 0;
}

void restore_costumes(Game_Perks& perks) {
  if (perks.costumes_changed && perks.unit.get_side() == Game_Unit::kPartySide) {
    for (size_t at = 0; at < perks.costume_saved.size(); ++at) {
      if (!perks.costume_saved[at]) continue;
      const auto actor_id = static_cast<int32_t>(at) + 1;
      Game_Class* game_class = class_of(actor_id);
      if (!game_class) continue;
      game_class->set_costume_id(perks.saved_costumes[at]);
      if (Globals::game_variables) actor_of(actor_id)->RefreshActorGraphics();
    }
  }
  perks.costumes_changed = false;
  perks.costume_saved.fill(false);
}

// Knocks a random member of a unit out.
void knock_out(Game_Perks& perks, const Game_Unit* unit) {
  if (!unit) return;
  const std::vector<Game_Battler*> members = unit->members();
  if (members.empty()) return;
  Game_Battler& b = *members[static_cast<size_t>(perks.random().Next(0, static_cast<int32_t>(members.size())))];
  b.hp = 0;
  if (!b.state(Game_Battler::kDeathState) && !b.immortal) b.OnDie();
}

}  // namespace
}  // namespace psetup

// ---- The battle's set-up ----

std::vector<std::shared_ptr<Game_Battler>> Game_Perks::checkForSummonPerks() {
  std::vector<std::shared_ptr<Game_Battler>> summons;
  if (!hasPerkEffect(psetup::kSummonPerk)) return summons;
  const auto& enemies = Globals::data_enemies;
  for (const Entry& entry : entries(psetup::kSummonPerk)) {
    const int32_t count = param(*entry.effect, 0);
    const int32_t enemy = param(*entry.effect, 1);
    const int32_t last = param(*entry.effect, 2);
    if (enemy == kMemberCopyEnemy) continue;
    for (int32_t n = 0; n < count; ++n) {
      // With a last enemy the id is drawn from the first to the last.
      const int32_t index = last != 0 ? (last < enemy - 1 ? enemy - 1 : random().Next(enemy - 1, last)) : enemy - 1;
      if (index < 0 || static_cast<size_t>(index) >= enemies.size() || !enemies[static_cast<size_t>(index)]) continue;
      summons.push_back(std::make_shared<Game_Summon>(*enemies[static_cast<size_t>(index)], nullptr, &unit));
    }
  }
  if (!summons.empty()) attivaPerk_viaEffectType(psetup::kSummonPerk);
  return summons;
}

void Game_Perks::checkForStatsUpgrade(Game_Battler& battler) {
  psetup::upgrade_stats(*this, battler, psetup::has_member(&unit, &battler), true);
}

void Game_Perks::checkForUpgradeSummonStats(Game_Unit& summon_unit, Game_Battler& summon) {
  psetup::upgrade_stats(*this, summon, &summon_unit == &unit, false);
}

Game_Battler* Game_Perks::checkForMemberCopyPerks() {
  if (!hasPerkEffect(psetup::kSummonPerk)) return nullptr;
  for (const Entry& entry : entries(psetup::kSummonPerk)) {
    if (param(*entry.effect, 1) != kMemberCopyEnemy || param(*entry.effect, 0) < 1) continue;
    Game_Unit* opponents = unit.get_opponent();
    if (!opponents) return nullptr;
    const std::vector<Game_Battler*> members = opponents->members();
    if (members.empty()) return nullptr;
    return members[static_cast<size_t>(random().Next(0, static_cast<int32_t>(members.size())))];
  }
  return nullptr;
}

void Game_Perks::checkForLostMember() {
  if (!hasPerkEffect(psetup::kLostMemberPerk)) return;
  psetup::knock_out(*this, &unit);
  psetup::knock_out(*this, unit.get_opponent());
  attivaPerk_viaEffectType(psetup::kLostMemberPerk);
}

int32_t Game_Perks::checkImprovedInitiativePerk() {
  if (!hasPerkEffect(psetup::kInitiativePerk)) return 0;
  // Asked for every battler at the start of a battle: the first params are summed in place, as
  // sum_effect_params would (nothing when the first entry has no params).
  const EntryList list = entries(psetup::kInitiativePerk);
  if (list.empty() || list.front().effect->params.empty()) return 0;
  int32_t sum = 0;
  for (const Entry& entry : list) sum += param(*entry.effect, 0);
  log_perk_text(kInitiativeText);
  attivaPerk_viaEffectType(psetup::kInitiativePerk);
  return sum;
}

bool Game_Perks::checkForAnonClassesPerk() {
  if (!hasPerkEffect(psetup::kAnonClassesPerk)) return false;
  attivaPerk_viaEffectType(psetup::kAnonClassesPerk);
  return true;
}

bool Game_Perks::checkForCostumesChange() {
  if (!hasPerkEffect(psetup::kCostumesPerk)) return false;
  attivaPerk_viaEffectType(psetup::kCostumesPerk);
  return true;
}

int32_t Game_Perks::assegnaAnonCostumeForSpecificActor(int32_t actor_id) {
  return psetup::costume_for(*this, actor_id, psetup::kAnonCostumes);
}

int32_t Game_Perks::assegnaAlternativeCostumeForSpecificActor(int32_t actor_id) {
  return psetup::costume_for(*this, actor_id, psetup::kAlternativeCostumes);
}

// ---- After the battle ----

void Game_Perks::clearDataAfterBattleEnd() {
  // Not gated: it undoes exactly what was recorded, which is nothing outside online battles.
  // Undone newest first: the low-hp luck came after the stat upgrades, whose saved values are
  // written back whole.
  // The low-hp luck goes back first, from battlers that are still in the battle's units.
  Game_Unit* opponents = unit.get_opponent();
  for (const auto& [index, given] : low_hp_luck_given) {
    const auto [battler, luck] = given;
    if (psetup::has_member(&unit, battler) || psetup::has_member(opponents, battler)) {
      battler->set_luk(battler->get_luk() - luck);
    }
  }
  low_hp_luck_given.clear();
  low_hp_bonus_applied.clear();
  psetup::restore_costumes(*this);
  psetup::restore_stats(*this);
  for (const EffectRef& ref : drawn_effects) {
    if (const RPG::Perk_PerkEffect* effect = find_effect(ref)) {
      remove_entry(ref, effect->type);
    } else {
      // The record is gone: the entry goes from whichever list holds it.
      for (std::vector<EffectRef>& list : effects_by_type) {
        if (auto it = std::find(list.begin(), list.end(), ref); it != list.end()) {
          list.erase(it);
          break;
        }
      }
    }
  }
  drawn_effects.clear();
  extra_perks.fill(0);
  for (const auto& [perk_id, slot] : temp_removed) equipPerk(perk_id, slot);
  temp_removed.clear();
}
