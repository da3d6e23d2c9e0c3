#include "state/game_unit.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

#include "app/globals.h"
#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "state/battler_fractions.h"
#include "util/ext_generic.h"
#include "util/kept_lists.h"
#include "util/random.h"

using BattlerFractions::Fraction;
using BattlerFractions::Scaled;

std::array<int32_t, 7> Game_Unit::base_resources_online = {0, 10, 10, 10, 10, 0, 0};

Game_Unit::Game_Unit() : perks_(std::make_unique<Game_Perks>(*this)) {}

Game_Unit::~Game_Unit() = default;

void Game_Unit::reset_perks() {
  // In place: the perks' lists keep their room for the next battle's entries.
  perks_->reset();
}

void Game_Unit::preActivatePerks_step1() { perks_->checkPreActivationPerks_step1(0); }

void Game_Unit::preActivatePerks_step2() { perks_->checkPreActivationPerks_step2(); }

void Game_Unit::preActivatePerks_step3() { perks_->checkPreActivationPerks_step3(); }

void Game_Unit::activatePerks() { perks_->activateAll(); }

void Game_Unit::set_base_resources_online_battle(const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size() && i + 1 < base_resources_online.size(); ++i) {
    int value = 0;
    if (!Ext_Generic::TryParseInt(values[i], value)) value = 0;
    base_resources_online[i + 1] = value;
  }
}

std::vector<Game_Battler*> Game_Unit::members() const {
  std::vector<Game_Battler*> list;
  list.reserve(summons.size());
  for (const auto& summon : summons) list.push_back(summon.get());
  return list;
}

std::vector<Sprite_BattleCharacter*> Game_Unit::sprite_members() const {
  std::vector<Sprite_BattleCharacter*> list;
  for (Game_Battler* member : members())
    if (member && member->sprite) list.push_back(member->sprite);
  return list;
}

void Game_Unit::change_resource(int32_t index, int32_t amount, bool show) {
  if (!show) return;
  if (!resource_changes.empty() && resource_changes.back()[0] == index) {
    resource_changes.back()[1] += amount;
  } else {
    resource_changes.push_back({index, amount});
  }
}

Game_Battler* Game_Unit::smart_target(Game_Battler*, Random& random) { return get_random_target(random); }

void Game_Unit::Update() {
  for (const auto& summon : summons) summon->Update();
}

std::string Game_Unit::ToString() const {
  std::string names;
  for (Game_Battler* battler : members()) {
    if (!names.empty()) names += ", ";
    names += battler ? battler->get_name() : "-";
  }
  return "Unit side " + std::to_string(get_side()) + " resources " + std::to_string(resource_count(1)) + "/" +
         std::to_string(resource_count(2)) + "/" + std::to_string(resource_count(3)) + "/" +
         std::to_string(resource_count(4)) + " gold " + std::to_string(resource_count(6)) + " members [" + names + "]";
}

void Game_Unit::set_opponent(Game_Unit* unit) {
  opponent = unit;
  // Each member sizes its hate list and rates the challenge; none joins or leaves meanwhile.
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) member(i)->setup_opponentDependantData();
}

void Game_Unit::kill() {
  for (Game_Battler* battler : members()) battler->set_hp(0);
}

std::vector<Game_Battler*> Game_Unit::get_existing_members() const {
  std::vector<Game_Battler*> list;
  const int32_t count = member_count();
  list.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* battler = member(i);
    if (battler && battler->get_exist()) list.push_back(battler);
  }
  return list;
}

std::vector<Game_Battler*> Game_Unit::get_dead_members() const {
  std::vector<Game_Battler*> list;
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* battler = member(i);
    if (battler && battler->get_dead() && !is_summon(battler)) list.push_back(battler);
  }
  return list;
}

int32_t Game_Unit::existing_member_count() const {
  int32_t existing = 0;
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) {
    const Game_Battler* battler = member(i);
    if (battler && battler->get_exist()) ++existing;
  }
  return existing;
}

int32_t Game_Unit::dead_member_count() const {
  int32_t dead = 0;
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) {
    const Game_Battler* battler = member(i);
    if (battler && battler->get_dead() && !is_summon(battler)) ++dead;
  }
  return dead;
}

void Game_Unit::clear_actions() {
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* battler = member(i);
    if (battler->action) {
      battler->action->clear();
    } else {
      battler->action = std::make_unique<Game_BattleAction>(battler);
    }
  }
}

Game_Battler* Game_Unit::get_random_target() const { return get_random_target(*Globals::random); }

Game_Battler* Game_Unit::get_random_target(Random& random) const {
  // Each living member weighs its odds: the draw picks one place among all the weights, and the
  // member holding that place is the target.
  const int32_t count = member_count();
  int64_t total = 0;
  for (int32_t i = 0; i < count; ++i) {
    const Game_Battler* battler = member(i);
    if (battler && battler->get_exist()) total += std::max(0, battler->get_odds());
  }
  if (total == 0) return nullptr;
  int64_t place = random.Next(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* battler = member(i);
    if (!battler || !battler->get_exist()) continue;
    place -= std::max(0, battler->get_odds());
    if (place < 0) return battler;
  }
  return nullptr;
}

Game_Battler* Game_Unit::get_random_dead_target() const { return get_random_dead_target(*Globals::random); }

Game_Battler* Game_Unit::get_random_dead_target(Random& random) const {
  const std::vector<Game_Battler*> dead = get_dead_members();
  if (dead.empty()) return nullptr;
  return dead[static_cast<size_t>(random.Next(static_cast<int32_t>(dead.size())))];
}

Game_Battler* Game_Unit::member_at(int32_t index) const {
  const std::vector<Game_Battler*> list = members();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) throw std::out_of_range("unit member index");
  return list[static_cast<size_t>(index)];
}

Game_Battler* Game_Unit::smooth_target(int32_t index) const {
  Game_Battler* battler = member_at(index);
  if (battler && battler->get_exist()) return battler;
  const std::vector<Game_Battler*> existing = get_existing_members();
  if (existing.empty()) throw std::out_of_range("unit has no existing member");
  return existing.front();
}

Game_Battler* Game_Unit::smooth_dead_target(int32_t index) const {
  Game_Battler* battler = member_at(index);
  if (battler && battler->get_dead()) return battler;
  const std::vector<Game_Battler*> dead = get_dead_members();
  return dead.empty() ? nullptr : dead.front();
}

int32_t Game_Unit::get_average_agi() const {
  int64_t sum = 0;
  int32_t count = 0;
  for (Game_Battler* battler : members()) {
    sum += battler->get_agi();
    ++count;
  }
  const int64_t average = count > 0 ? sum / count : 0;
  return average == 0 ? 1 : static_cast<int32_t>(average);
}

void Game_Unit::remove_states_battle() {
  // In place: states going changes nobody's membership.
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) member(i)->remove_states_battle();
}

namespace {
struct KeptPoints {
  int32_t hp, maxhp, mp, maxmp;
  // The refresh took passive tokens from the member, resp. the count of those it had been given.
  bool removed;
  uint32_t added;
};
}  // namespace

void Game_Unit::update_passive_skills_states() {
  // Every death and every summon refreshes its unit: the lists are kept from refresh to refresh.
  static thread_local KeptLists<Game_Battler*> member_lists;
  static thread_local KeptLists<KeptPoints> fraction_lists;
  const auto kept_members = member_lists.take();
  std::vector<Game_Battler*>& list = *kept_members;
  const auto kept_points = fraction_lists.take();
  std::vector<KeptPoints>& points = *kept_points;
  // Each member's hp and mp with their maxima, kept over the refresh, in the walk that lists the
  // members; then the passive tokens are taken away, in a walk that counts what each member had
  // been given (the removal leaves that count alone). Every maximum is worked out before any token
  // goes, as a member listed twice must keep the same points in both places.
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* battler = member(i);
    list.push_back(battler);
    const Game_Battler::BaseMaxima base = battler->get_base_maxima();
    points.push_back({battler->hp, battler->maxhp_plus + base.hp, battler->mp, battler->maxmp_plus + base.mp, false, 0});
  }
  for (size_t i = 0; i < list.size(); ++i) {
    points[i].removed = list[i]->remove_Skill_Passive_Effects();
    points[i].added = list[i]->passive_tokens_added;
  }
  for (Game_Battler* battler : list) battler->add_Skill_Passive_Effects();
  for (size_t i = 0; i < list.size(); ++i) {
    Game_Battler& battler = *list[i];
    const KeptPoints& kept = points[i];
    // A member whose states the refresh left as they were keeps its maxima and its points.
    if (!kept.removed && battler.passive_tokens_added == kept.added) {
      battler.cached_maxhp = kept.maxhp;
      battler.cached_maxmp = kept.maxmp;
      continue;
    }
    const Game_Battler::BaseMaxima base = battler.get_base_maxima();
    battler.cached_maxhp = battler.maxhp_plus + base.hp;
    battler.cached_maxmp = battler.maxmp_plus + base.mp;
    // A maximum the refresh left alone keeps its points: scaling through a single-precision
    // fraction would round 13 of 22 down to 12 at every refresh.
    if (battler.cached_maxhp != kept.maxhp) {
      const float hp_fraction = Fraction(kept.hp, kept.maxhp);
      battler.hp = hp_fraction == 0.0f ? 0 : std::max(1, Scaled(hp_fraction, battler.cached_maxhp));
    } else {
      battler.hp = kept.hp;
    }
    battler.mp = battler.cached_maxmp != kept.maxmp ? Scaled(Fraction(kept.mp, kept.maxmp), battler.cached_maxmp)
                                                    : kept.mp;
  }
}

void Game_Unit::add_summon(std::shared_ptr<Game_Battler> summon) {
  summon->set_index(member_count());
  summons.push_back(std::move(summon));
  update_passive_skills_states();
}

void Game_Unit::remove_summon(const Game_Battler* summon) {
  std::erase_if(summons, [summon](const auto& s) { return s.get() == summon; });
  update_passive_skills_states();
}

bool Game_Unit::is_summon(const Game_Battler* battler) const {
  return std::any_of(summons.begin(), summons.end(), [battler](const auto& s) { return s.get() == battler; });
}

float Game_Unit::get_avg_level() const {
  float sum = 0.0f;
  int32_t count = 0;
  const int32_t listed = member_count();
  for (int32_t i = 0; i < listed; ++i) {
    Game_Battler* battler = member(i);
    if (is_summon(battler)) continue;
    sum += static_cast<float>(battler->get_level());
    ++count;
  }
  return sum / static_cast<float>(count < 2 ? 1 : count);
}
