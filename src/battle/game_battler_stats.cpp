// The stats, the values derived from them, hp and mp with death and revival, and element rates.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "battle/battle_records.h"
#include "battle/battle_rules.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "battle/wrap32.h"
#include "data/state.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"

namespace {

// 2^(x/100): the exponent in single precision, the power in double precision.
double exact_curve_power(float x) { return std::pow(2.0, static_cast<double>(x / 100.0f)); }

// Every maximum hp and mp goes through the curve, from whole stats: those are looked up, worked out
// once by the same formula, so the values are the same to the last bit.
constexpr int32_t kFirstTabledStat = -1024;
constexpr int32_t kTabledStats = 8192;

// Made when the game starts, so that a look-up (several at every hit and refresh) asks no guard
// whether the table is made yet; a call before then (still empty) works the power out.
const std::vector<double> kCurveTable = [] {
  std::vector<double> powers(static_cast<size_t>(kTabledStats));
  for (int32_t i = 0; i < kTabledStats; ++i)
    powers[static_cast<size_t>(i)] = exact_curve_power(static_cast<float>(kFirstTabledStat + i));
  return powers;
}();

}  // namespace

double Game_Battler::curve_power(float x) {
  const std::vector<double>& table = kCurveTable;
  if (!table.empty() && x >= static_cast<float>(kFirstTabledStat) && x < static_cast<float>(kFirstTabledStat + kTabledStats)) {
    const auto whole = static_cast<int32_t>(x);
    if (static_cast<float>(whole) == x) return table[static_cast<size_t>(whole - kFirstTabledStat)];
  }
  return exact_curve_power(x);
}

namespace {

// 50 * 2^(x/100) - 40 before truncation.
double curve(float x) { return Game_Battler::curve_power(x) * 50.0 + -40.0; }

// Percent rate of each element rank. Rank 3 is every battler's default and is neutral; each rank
// below it takes more damage, each rank above less, down to immunity at rank 6.
constexpr std::array<int32_t, 7> kElementRankRates = {200, 150, 125, 100, 75, 50, 0};

}  // namespace

// ---- The curve ----

int32_t Game_Battler::calc_damage_f(float x) { return Ext_Generic::truncate_to_int(curve(x)); }

float Game_Battler::calc_speed_f(float x) { return static_cast<float>(1.0 / Game_Battler::curve_power(x)); }

int32_t Game_Battler::element_rank_rate(int32_t rank) {
  // A rank outside the table (a broken record) counts as the neutral default.
  if (rank < 0 || rank >= static_cast<int32_t>(kElementRankRates.size())) return 100;
  return kElementRankRates[static_cast<size_t>(rank)];
}

// ---- Stats ----

void Game_Battler::clear_extra_values() {
  mig_plus = luk_plus = cha_plus = ski_plus = hea_plus = cons_plus = rfx_plus = agi_plus = 0;
}

int32_t Game_Battler::get_mig() const { return Wrap32::add(get_base_mig(), mig_plus); }
void Game_Battler::set_mig(int32_t value) { mig_plus = Wrap32::sub(value, get_base_mig()); }
int32_t Game_Battler::get_luk() const { return Wrap32::add(get_base_luk(), luk_plus); }
void Game_Battler::set_luk(int32_t value) { luk_plus = Wrap32::sub(value, get_base_luk()); }
int32_t Game_Battler::get_cha() const { return Wrap32::add(get_base_cha(), cha_plus); }
void Game_Battler::set_cha(int32_t value) { cha_plus = Wrap32::sub(value, get_base_cha()); }
int32_t Game_Battler::get_ski() const { return Wrap32::add(get_base_ski(), ski_plus); }
void Game_Battler::set_ski(int32_t value) { ski_plus = Wrap32::sub(value, get_base_ski()); }
int32_t Game_Battler::get_hea() const { return Wrap32::add(get_base_hea(), hea_plus); }
void Game_Battler::set_hea(int32_t value) { hea_plus = Wrap32::sub(value, get_base_hea()); }
int32_t Game_Battler::get_cons() const { return Wrap32::add(get_base_cons(), cons_plus); }
void Game_Battler::set_cons(int32_t value) { cons_plus = Wrap32::sub(value, get_base_cons()); }
int32_t Game_Battler::get_rfx() const { return Wrap32::add(get_base_rfx(), rfx_plus); }
void Game_Battler::set_rfx(int32_t value) { rfx_plus = Wrap32::sub(value, get_base_rfx()); }
int32_t Game_Battler::get_agi() const { return Wrap32::add(get_base_agi(), agi_plus); }
void Game_Battler::set_agi(int32_t value) { agi_plus = Wrap32::sub(value, get_base_agi()); }

int32_t Game_Battler::GetChar(int32_t stat) const {
  switch (stat) {
    case kMig:
      return get_mig();
    case kLuk:
      return get_luk();
    case kCha:
      return get_cha();
    case kSki:
      return get_ski();
    case kHea:
      return get_hea();
    case kCons:
      return get_cons();
    case kRfx:
      return get_rfx();
    case kAgi:
      return get_agi();
    default:
      return -1;
  }
}

// ---- Derived values ----

int32_t Game_Battler::get_base_dmg() const { return calc_damage_f(static_cast<float>(get_mig())); }
int32_t Game_Battler::get_dmg() const { return get_base_dmg(); }
// Max hp and mp take the factor 5 before truncation.
int32_t Game_Battler::base_maximum_of(int32_t stat) {
  return Ext_Generic::truncate_to_int(5.0 * curve(static_cast<float>(stat)));
}
int32_t Game_Battler::get_base_maxhp() const { return base_maximum_of(get_hea()); }
int32_t Game_Battler::get_base_maxmp() const { return base_maximum_of(get_cha()); }
int32_t Game_Battler::get_base_hp_recovery() const { return calc_damage_f(static_cast<float>(get_cons())); }
int32_t Game_Battler::get_base_mp_recovery() const { return calc_damage_f(static_cast<float>(get_ski())); }
int32_t Game_Battler::get_maxhp() const { return Wrap32::add(get_base_maxhp(), maxhp_plus); }
void Game_Battler::set_maxhp(int32_t value) { maxhp_plus = Wrap32::sub(value, get_base_maxhp()); }
int32_t Game_Battler::get_maxmp() const { return Wrap32::add(get_base_maxmp(), maxmp_plus); }
void Game_Battler::set_maxmp(int32_t value) { maxmp_plus = Wrap32::sub(value, get_base_maxmp()); }
float Game_Battler::get_speed_f() const { return calc_speed_f(static_cast<float>(get_agi())); }
float Game_Battler::get_cons_f() const { return calc_speed_f(static_cast<float>(get_cons())); }

void Game_Battler::cache_stats() {
  // get_maxhp and get_maxmp, with both base maxima worked out together.
  const BaseMaxima base = get_base_maxima();
  cached_maxhp = Wrap32::add(base.hp, maxhp_plus);
  cached_maxmp = Wrap32::add(base.mp, maxmp_plus);
}

// ---- Hp and mp ----

void Game_Battler::set_hp(int32_t value) {
  // The clamp takes the maximum first and 0 last: a value of 0 or below is 0 whatever the maximum,
  // which a lethal blow need not work out.
  hp = value <= 0 ? 0 : Ext_Generic::clamp(value, 0, get_maxhp());
  if (hp == 0 && !state(kDeathState) && !immortal) {
    Game_Unit* unit = get_friends_unit();
    const bool postpone = !death_booked && unit && in_battle() && provider().has_perk_effect(*unit, kDeathPostponingPerk);
    if (!postpone) {
      OnDie();
      return;
    }
    hp = 1;
    listener().death_booked(*this);
    death_booked = true;
    provider().activate_perk_effect(*unit, kDeathPostponingPerk);
  } else if (hp > 0 && state(kDeathState)) {
    apply_state_removal(kDeathState, INT_MAX, nullptr);
  }
}

void Game_Battler::set_mp(int32_t value) { mp = value <= 0 ? 0 : Ext_Generic::clamp(value, 0, get_maxmp()); }

void Game_Battler::forced_death() {
  hp = 0;
  if (!state(kDeathState) && !immortal) OnDie();
}

void Game_Battler::OnDie() {
  listener().battler_falling(*this);
  clear_states(false);
  if (state(kBlessedRestState)) {
    remove_state(kBlessedRestState, 1, nullptr);
    removed_state_ids.push_back(kBlessedRestState);
  }
  add_state(kDeathState, 1, nullptr);
  added_state_ids.push_back(kDeathState);
  if (sprite) listener().clear_delayed_starts(*this);
  listener().battler_died(*this);
  if (Game_Unit* unit = get_friends_unit()) unit->update_passive_skills_states();
  death_booked = false;
}

void Game_Battler::recover_all() {
  // get_maxhp and get_maxmp, with both base maxima worked out together.
  const BaseMaxima base = get_base_maxima();
  hp = Wrap32::add(base.hp, maxhp_plus);
  mp = Wrap32::add(base.mp, maxmp_plus);
  clear_states(false);
}

template <class Better>
bool Game_Battler::is_extreme(int32_t Game_Battler::*value, int32_t start, Better better) const {
  int32_t extreme = start;
  if (Game_Unit* unit = get_friends_unit()) {
    for (const Game_Battler* member : unit->get_existing_members()) {
      const bool living = member->hidden || member->hp > 0 || member->immortal;
      if (living && better(member->*value, extreme)) extreme = member->*value;
    }
  }
  return extreme == this->*value;
}

bool Game_Battler::get_isMinHP() const { return is_extreme(&Game_Battler::hp, INT_MAX, std::less<int32_t>()); }
bool Game_Battler::get_isMaxHP() const { return is_extreme(&Game_Battler::hp, 0, std::greater<int32_t>()); }
bool Game_Battler::get_isMinMP() const { return is_extreme(&Game_Battler::mp, INT_MAX, std::less<int32_t>()); }
bool Game_Battler::get_isMaxMP() const { return is_extreme(&Game_Battler::mp, 0, std::greater<int32_t>()); }

// ---- Restrictions ----

bool Game_Battler::get_inputable() const { return !hidden && get_restriction() < 2; }
bool Game_Battler::get_movable() const { return !hidden && get_restriction() < 4; }
bool Game_Battler::get_parriable() const { return !hidden && get_restriction() < 5; }
bool Game_Battler::get_silent() const { return !hidden && get_restriction() == 1; }
bool Game_Battler::get_berserker() const { return !hidden && get_restriction() == 2; }
bool Game_Battler::get_confusion() const { return !hidden && get_restriction() == 3; }

// ---- Element rates ----

template <class Filter>
int32_t Game_Battler::element_shift(int32_t element, Filter counts) const {
  int32_t shift = 0;
  for (int32_t id : state_ids) {
    if (!counts(id)) continue;
    const std::vector<int32_t>& elements = BattleRecords::state_in_place(id).element_list;
    const bool resists = std::find(elements.begin(), elements.end(), element) != elements.end();
    const bool weak = std::find(elements.begin(), elements.end(), Wrap32::sub(0, element)) != elements.end();
    if (!resists && !weak) continue;
    int32_t sum = 0;
    if (const TokenList* tokens = tokens_of(id)) {
      for (const auto& token : *tokens) {
        if (resists) sum = Wrap32::add(sum, token->power);
        if (weak) sum = Wrap32::sub(sum, token->power);
      }
    }
    shift = Wrap32::add(shift, Wrap32::mul(10, sum));
  }
  return shift;
}

int32_t Game_Battler::element_rate_initial(int32_t element) const {
  return Wrap32::sub(element_rank_rate(element_ranks(element)), element_shift(element, is_resistance_state));
}

int32_t Game_Battler::element_rate_battle(int32_t element) const {
  return Wrap32::sub(0, element_shift(element, [](int32_t id) { return !is_resistance_state(id); }));
}

int32_t Game_Battler::element_rate(int32_t element) const {
  int32_t rate = element_rank_rate(element_ranks(element));
  // Only a rate off the neutral one is changed by the perks: the unit is looked up for that alone.
  if (rate != 100) {
    Game_Unit* unit = get_friends_unit();
    if (unit && provider().is_online_battle()) rate = provider().perk_element_rate(*unit, rate);
  }
  return Wrap32::sub(rate, element_shift(element, [](int32_t) { return true; }));
}
