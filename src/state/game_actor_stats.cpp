/*
 * Works out an actor's characteristics and maxima and applies equipment, hp and mp changes. A
 * characteristic is built from the level, a stored plus value, the equipment, a bonus and the
 * states, so a swapped piece can move the maxima. The equipment ids and the hp and mp ratios live
 * in the class object, while hp and mp themselves belong to the actor. change_equip ties these
 * together: it reads the fractions, writes the slot, refreshes the cached maxima and only then
 * sets hp and mp, whose setters store the ratios.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/globals.h"
#include "app/vocab.h"
#include "battle/battle_rules.h"
#include "battle/wrap32.h"
#include "data/class.h"
#include "data/equip.h"
#include "state/battler_fractions.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_classes.h"
#include "state/game_party.h"
#include "util/ext_generic.h"

namespace {

using BattlerFractions::Fraction;

int32_t Rounded(float fraction, int32_t maximum) { return BattlerFractions::Scaled(fraction, maximum, 0.5); }

int32_t RateInPercent(int32_t stat) {
  // The rate halves with every 100 points: 0 gives 100 percent, 100 gives 50 and 200 gives 25. A
  // negative stat raises it above 100.
  const float rate = static_cast<float>(1.0 / std::pow(2.0, static_cast<double>(static_cast<float>(stat) / 100.0f)));
  return Ext_Generic::truncate_to_int(static_cast<double>(rate) * 100.0);
}

}  // namespace

// ---- Characteristics ----

int32_t Game_Actor::stat_value(int32_t stat, int32_t plus) const {
  // At level 10, a plus of 5 and a change of 3 give 20 + 5 + 3 = 28. Wrap32 carries the outer
  // sums, so an extreme value wraps instead of being undefined signed overflow.
  return Wrap32::add(Wrap32::add(2 * level, plus), param_change(stat));
}

int32_t Game_Actor::stat_plus(int32_t stat, int32_t value) const {
  // The inverse of stat_value: at level 10 with a change of 3, the value 28 gives back the plus 5.
  // A new term in one formula needs its opposite in the other.
  return Wrap32::sub(Wrap32::sub(value, 2 * level), param_change(stat));
}

void Game_Actor::clear_extra_values() { Game_Battler::clear_extra_values(); }

int32_t Game_Actor::param_change_equip(int32_t stat) const { return get_game_class()->param_change_equip(stat); }

int32_t Game_Actor::param_change(int32_t stat) const {
  // at() throws for an index outside the bonus table; a negative one becomes a huge size_t and
  // throws too.
  return param_change_equip(stat) + stat_bonus.at(static_cast<size_t>(stat)) + param_change_states(stat);
}

Game_Battler::BaseMaxima Game_Actor::get_base_maxima() const {
  // stat_value of health and charisma, the equipment and the states walked once for both.
  const auto [hea_equip, cha_equip] = get_game_class()->param_change_equip(kHea, kCha);
  const auto [hea_states, cha_states] = param_change_states(kHea, kCha);
  // These two sums repeat the formula of stat_value and param_change by hand, so a change to
  // either must be made here as well.
  const int32_t hea = Wrap32::add(Wrap32::add(2 * level, hea_plus),
                                  hea_equip + stat_bonus.at(static_cast<size_t>(kHea)) + hea_states);
  const int32_t cha = Wrap32::add(Wrap32::add(2 * level, cha_plus),
                                  cha_equip + stat_bonus.at(static_cast<size_t>(kCha)) + cha_states);
  return {base_maximum_of(hea), base_maximum_of(cha)};
}

int32_t Game_Actor::parameter_value(int32_t id) const {
  if (id >= 0 && id < kStatCount) return GetChar(id);
  switch (id) {
    case 10: {
      const double power = std::pow(2.0, static_cast<double>(static_cast<float>(get_mig()) / 100.0f));
      // The curve doubles every 100 points before 40 is taken off: 0 gives 50 - 40 = 10 and 100
      // gives 100 - 40 = 60.
      return Ext_Generic::truncate_to_int(power * 50.0 - 40.0);
    }
    case 11: return get_luk();
    case 12: return Wrap32::add(get_base_maxmp(), maxmp_plus);
    case 13: return get_ski();
    case 14: return Wrap32::add(get_base_maxhp(), maxhp_plus);
    case 15: return RateInPercent(get_cons());
    case 16: return get_rfx();
    case 17: return RateInPercent(get_agi());
    default: return 0;
  }
}

std::string Game_Actor::parameter_name(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= Vocab::parameter_names.size()) return kUnknownParameterName;
  return Vocab::parameter_names[static_cast<size_t>(id)];
}

std::string Game_Actor::DetChar(int32_t stat) const {
  // The parts are the level share, equipment, bonus and states, in that order. The figure after
  // the equals sign comes from GetChar and is not added up here.
  return std::to_string(2 * level) + "+" + std::to_string(param_change_equip(stat)) + "+" +
         std::to_string(stat_bonus.at(static_cast<size_t>(stat))) + "+" + std::to_string(param_change_states(stat)) +
         "=" + std::to_string(GetChar(stat));
}

std::string Game_Actor::ToString() const {
  std::string text = name + " hp " + std::to_string(hp) + "/" + std::to_string(cached_maxhp) + " mp " +
                     std::to_string(mp) + "/" + std::to_string(cached_maxmp) + " ";
  for (int32_t stat = 0; stat < kStatCount; ++stat) text += DetChar(stat) + " ";
  return text + get_statestring() + " " + get_tagstring();
}

// ---- Equipment ----

const RPG::Weapon* Game_Actor::get_weapon() const { return get_game_class()->get_weapon(); }

std::vector<const RPG::Armor*> Game_Actor::get_armors() const {
  const Game_Class& game_class = *get_game_class();
  std::vector<const RPG::Armor*> armors;
  for (int32_t id : {game_class.armor1_id, game_class.armor2_id, game_class.armor3_id, game_class.armor4_id}) {
    // Ids start at 1 and the table at 0. An empty slot stays in the list as nullptr, so the list
    // has four entries and a position tells the slot.
    armors.push_back(id == 0 ? nullptr : Globals::data_armors.at(static_cast<size_t>(id) - 1).get());
  }
  return armors;
}

std::vector<const RPG::Equip*> Game_Actor::get_equips() const { return get_game_class()->get_equips(); }

// Both fractions use a maximum computed on the spot, unlike the ratios stored by set_hp and
// set_mp, which divide by the cached one.
float Game_Actor::hp_fraction() const { return Fraction(hp, Wrap32::add(get_base_maxhp(), maxhp_plus)); }
float Game_Actor::mp_fraction() const { return Fraction(mp, Wrap32::add(get_base_maxmp(), maxmp_plus)); }

void Game_Actor::change_equip(int32_t slot, const RPG::Equip* item, bool test) {
  // A negative slot throws, but one past the actor's equipment list is ignored without touching
  // the inventory.
  if (slot < 0) throw std::out_of_range("equipment slot " + std::to_string(slot));
  if (static_cast<size_t>(slot) >= get_equips().size()) return;
  // A test, or a null item that empties the slot, takes nothing from the inventory.
  if (!test && item) {
    if (Globals::game_party->item_number(item) < 1) return;
    Globals::game_party->gain_item(item, -1, false);
  }
  const int32_t id = item ? item->id : 0;
  // Both fractions must be read before the slot is written, because the new piece can change the
  // maxima. An actor at 50 of 100 hp whose maximum becomes 120 should end near 60.
  const float fh = hp_fraction();
  const float fm = mp_fraction();
  Game_Class& game_class = *get_game_class();
  // The slot number indexes this array, so its order is fixed: 0 is the weapon and 1 to 4 are the
  // armours.
  int32_t* slots[] = {&game_class.weapon_id, &game_class.armor1_id, &game_class.armor2_id, &game_class.armor3_id,
                      &game_class.armor4_id};
  *slots[slot] = id;
  if (slot == 0) build_attack_skill();
  // The class keeps hp and mp as fractions of the cached maxima: those are the new ones before hp
  // and mp are set, or a piece that raised them would leave a fraction above 1 (and one taken off
  // a fraction below), which a return to the class turns into hp above the maximum (or lost).
  refresh_maxima();
  set_hp(Rounded(fh, get_maxhp()));
  set_mp(Rounded(fm, get_maxmp()));
  refresh_maxima();
}

// The inventory is never touched, whatever `test` says.
void Game_Actor::change_equip(const RPG::Equip& item, bool /*test*/) {
  // An armour's kind (0..3) is held in int_d.
  const int32_t slot = dynamic_cast<const RPG::Weapon*>(&item) ? 0 : item.int_d + 1;
  // Armour kind 0 goes to slot 1 and kind 3 to slot 4, behind the weapon in slot 0.
  change_equip(slot, &item, true);
}

void Game_Actor::change_equip_by_id(int32_t slot, int32_t id, bool test) {
  // The id must be at least 1: with 0 the index wraps to a huge value and at() throws. To empty a
  // slot, pass a null item to change_equip.
  const RPG::Equip* item = slot == 0 ? static_cast<const RPG::Equip*>(Globals::data_weapons.at(static_cast<size_t>(id) - 1).get())
                                     : Globals::data_armors.at(static_cast<size_t>(id) - 1).get();
  change_equip(slot, item, test);
}

// ---- Battle ----

void Game_Actor::set_hp(int32_t value) {
  Game_Battler::set_hp(value);
  // The ratio is taken from the hp member after the base class has stored it, not from the
  // argument. The cached maximum must be up to date by then.
  get_game_class()->hp_ratio = Fraction(hp, cached_maxhp);
}

void Game_Actor::set_mp(int32_t value) {
  // With a base maximum of 100 and a plus of 20, a value of 150 is stored as 120. Zero and
  // negative values become 0 without computing the maximum.
  mp = value <= 0 ? 0 : Ext_Generic::clamp(value, 0, Wrap32::add(get_base_maxmp(), maxmp_plus));
  get_game_class()->mp_ratio = Fraction(mp, cached_maxmp);
}

void Game_Actor::recover_all() {
  if (Game_Class* game_class = Globals::game_classes ? Globals::game_classes->get_Item(class_id) : nullptr) {
    game_class->hp_ratio = game_class->mp_ratio = 1.0f;
  }
  Game_Battler::recover_all();
}

int32_t Game_Actor::element_ranks(int32_t element) const { return get_data_class().element_ranks.get(element, 0, 0); }

int32_t Game_Actor::state_resist(int32_t state) const {
  // Asked at every state a hit adds: the armours are looked at where they are, without a list.
  int32_t count = 0;
  const Game_Class& game_class = *get_game_class();
  for (int32_t id : {game_class.armor1_id, game_class.armor2_id, game_class.armor3_id, game_class.armor4_id}) {
    if (id == 0) continue;
    const RPG::Armor* armor = Globals::data_armors.at(static_cast<size_t>(id) - 1).get();
    // An armour adds one for each time it lists the state, so two armours listing it once each
    // give 2.
    if (armor) count += static_cast<int32_t>(std::count(armor->state_set.begin(), armor->state_set.end(), state));
  }
  BattleProvider& world = battle_provider_of(rules);
  // Perks add to the count only in an online battle, and only if the actor has a friends unit.
  if (world.is_online_battle()) {
    if (Game_Unit* unit = get_friends_unit()) count += world.perk_state_resist_plus(*unit, state);
  }
  return count;
}

const std::vector<int32_t>& Game_Actor::get_element_set() const {
  const RPG::Weapon* weapon = get_weapon();
  // The result is a reference, so an unarmed actor gets the shared kNoIds; a temporary empty list
  // would dangle.
  return weapon ? weapon->element_set : kNoIds;
}

const std::vector<int32_t>& Game_Actor::get_plus_state_set() const {
  const RPG::Weapon* weapon = get_weapon();
  return weapon ? weapon->state_set : kNoIds;
}
