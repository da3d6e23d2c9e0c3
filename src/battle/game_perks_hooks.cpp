// What the perks change in a hit while a battle runs: the elements of an attack, element rates, the
// final damage, the state tokens a skill adds and removes, and state resistances.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle/wrap32.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"
#include "util/random.h"

namespace hit_hooks {

constexpr int32_t kExtraTokens = 4;
constexpr int32_t kStateResistance = 7;
constexpr int32_t kElementConversion = 14;
constexpr int32_t kMoreTokensRemoved = 17;
constexpr int32_t kStateConversion = 18;
constexpr int32_t kWeaknessAmplification = 20;
constexpr int32_t kModifierHeader = 22;
constexpr int32_t kModifierList = 23;
constexpr int32_t kModifierCategory = 24;
constexpr int32_t kStatUpgrade = 27;
constexpr int32_t kRemovalResistance = 38;
constexpr int32_t kGiftState = 44;

// Stat-upgrade category that changes element rates.
constexpr int32_t kElementRateCategory = 1;
// The items and skills whose use gives the user a token of the gift state.
constexpr int32_t kGiftItems[] = {1769, 1811};
constexpr int32_t kGiftStateId = 22;
// The only state whose removal a perk resists.
constexpr int32_t kResistedRemovalState = 25;

bool gift_item(int32_t id) {
  return std::find(std::begin(kGiftItems), std::end(kGiftItems), id) != std::end(kGiftItems);
}

// The entry lists `value` among its params.
bool lists(const RPG::Perk_PerkEffect& effect, int32_t value) {
  return std::find(effect.params.begin(), effect.params.end(), value) != effect.params.end();
}

bool contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// `percent` % of `amount` less `amount`, in float and cut to a whole number.
int32_t percent_change(int32_t percent, float amount) {
  const float changed = static_cast<float>(percent) * amount / 100.0f - amount;
  return Ext_Generic::truncate_to_int(static_cast<double>(changed));
}

// Adds to each count of `counts` the summed first params of the entries `takes` lets through that
// name its state in their second; states outside the database (0 up to its last) are left alone.
// True when a positive extra went in; the last entry that gave to that state is marked.
// The lists are short, so each count walks the entries rather than filling a table by state.
template <typename Takes>
bool add_tokens(Game_Perks& perks, const Game_Perks::EntryList& entries, Takes takes,
                Game_Perks::StateCounts& counts) {
  const size_t states = Globals::data_states.size() + 1;
  bool changed = false;
  for (auto& [state, count] : counts) {
    if (state < 0 || static_cast<size_t>(state) >= states) continue;
    int32_t extra = 0;
    const Game_Perks::Entry* last = nullptr;
    for (const Game_Perks::Entry& entry : entries) {
      if (Game_Perks::param(*entry.effect, 1) != state || !takes(entry)) continue;
      extra = Wrap32::add(extra, Game_Perks::param(*entry.effect, 0));
      last = &entry;
    }
    count = Wrap32::add(count, extra);
    if (extra > 0) {
      changed = true;
      perks.attivaPerk_viaEffect(last->ref);
    }
  }
  return changed;
}

// Queues the conversion of each listed state of `counts` and applies it: the converted tokens go to
// the new state, the old state keeps its key with what is left.
bool convert_states(Game_Perks& perks, const std::vector<Game_Perks::Entry>& conversions,
                    Game_Perks::StateCounts& counts) {
  std::vector<std::pair<int32_t, int32_t>> additions;
  std::vector<std::pair<int32_t, int32_t>> subtractions;
  for (const Game_Perks::Entry& entry : conversions) {
    const int32_t from = Game_Perks::param(*entry.effect, 0);
    const auto it = counts.find(from);
    if (it == counts.end()) continue;
    additions.emplace_back(Game_Perks::param(*entry.effect, 1), it->second);
    subtractions.emplace_back(from, it->second);
    perks.attivaPerk_viaEffect(entry.ref);
  }
  for (const auto& [state, count] : additions) counts[state] = Wrap32::add(counts[state], count);
  for (const auto& [state, count] : subtractions) counts[state] = Wrap32::sub(counts[state], count);
  return !additions.empty();
}

}  // namespace hit_hooks

std::vector<int32_t> Game_Perks::modifyElementSet(const std::vector<int32_t>& elements) {
  if (!hasPerkEffect(hit_hooks::kElementConversion)) return elements;
  std::vector<int32_t> converted = elements;
  const EntryList conversions = entries(hit_hooks::kElementConversion);
  for (size_t i = 0; i < elements.size(); ++i) {
    // The element as it was is compared, so conversions never chain.
    for (const Entry& entry : conversions) {
      if (elements[i] != param(*entry.effect, 0)) continue;
      converted[i] = param(*entry.effect, 1);
      attivaPerk_viaEffect(entry.ref);
    }
  }
  return converted;
}

int32_t Game_Perks::modifiedElementalResistance(int32_t element, int32_t rate) {
  if (rate <= 100 || !hasPerkEffect(hit_hooks::kWeaknessAmplification)) return rate;
  const int32_t weakness = rate - 100;
  int32_t bonus = 0;
  for (const Entry& entry : entries(hit_hooks::kWeaknessAmplification)) {
    const int32_t only = param(*entry.effect, 2);
    if (only != 0 && only != element) continue;
    const float grown = static_cast<float>(weakness) * static_cast<float>(param(*entry.effect, 1)) / 100.0f;
    bonus = Wrap32::add(bonus, Wrap32::add(param(*entry.effect, 0), Ext_Generic::truncate_to_int(grown)));
    attivaPerk_viaEffect(entry.ref);
  }
  return Wrap32::add(rate, bonus);
}

int32_t Game_Perks::checkStatsModifierPerks(int32_t rate) {
  // Not gated here: the entries are only read through the gated query.
  int32_t result = rate;
  const auto element_rate_entry = [](const Entry& entry) {
    return param(*entry.effect, 0) == hit_hooks::kElementRateCategory;
  };
  if (Game_Perks* other = opponent_perks(); other && other->hasPerkEffect(hit_hooks::kStatUpgrade)) {
    for (const Entry& entry : other->entries(hit_hooks::kStatUpgrade)) {
      const int32_t side = param(*entry.effect, 3);
      if (side < 1 || side > 3 || !element_rate_entry(entry)) continue;
      // Always from the rate passed in: the last entry wins.
      result = Wrap32::mul(Wrap32::sub(rate, 100), param(*entry.effect, 2)) / 100 + 100;
      other->attivaPerk_viaEffect(entry.ref);
    }
  }
  if (hasPerkEffect(hit_hooks::kStatUpgrade)) {
    for (const Entry& entry : entries(hit_hooks::kStatUpgrade)) {
      const int32_t side = param(*entry.effect, 3);
      if ((side != 0 && side != 2 && side != 3) || !element_rate_entry(entry)) continue;
      result = Wrap32::abs(param(*entry.effect, 2));
      attivaPerk_viaEffect(entry.ref);
    }
  }
  return result;
}

float Game_Perks::expandFinalDamage(Game_Battler& user, const RPG::UsableItem& item, float damage,
                                    Game_Battler& target) {
  if (!get_perks_active()) return 0;
  if (hit_hooks::gift_item(item.id) && hasPerkEffect(hit_hooks::kGiftState)) {
    user.apply_state_add(hit_hooks::kGiftStateId, 1, &user);
    attivaPerk_viaEffectType(hit_hooks::kGiftState);
  }
  if (!hasPerkEffect(hit_hooks::kModifierHeader)) return 0;
  const bool users_side = user.get_friends_unit() == &unit;
  int32_t extra = 0;
  for_each_modifier_entry([&](size_t position, const RPG::Perk_PerkEffect& header, const RPG::Perk_PerkEffect& effect) {
    const int32_t percent = param(header, 1);
    // A header without a damage percent leaves the damage alone.
    if (percent == 0) return;
    const bool side_holds = modifier_side_applies(param(header, 4), users_side);
    // Each rule that holds adds the extra once.
    int32_t matches = 0;
    if (effect.type == hit_hooks::kModifierList) {
      matches += side_holds && hit_hooks::lists(effect, item.id) ? 1 : 0;
    } else if (effect.type == hit_hooks::kModifierCategory) {
      const int32_t element = param(effect, 3);
      matches += side_holds && param(effect, 0) == 2 && item.damage_to_mp ? 1 : 0;
      matches += element != 0 && hit_hooks::contains(item.element_set, element) &&
                         target.has_tag(traduciClassTag(param(effect, 4)))
                     ? 1
                     : 0;
    }
    if (matches == 0) return;
    for (int32_t i = 0; i < matches; ++i) extra = Wrap32::add(extra, hit_hooks::percent_change(percent, damage));
    attivaPerk_viaTotalList(static_cast<int32_t>(position));
  });
  return static_cast<float>(extra);
}

bool Game_Perks::applyStateTokenChange(StateCounts& added, StateCounts& removed, const RPG::Skill& skill,
                                       Game_Battler& user, Game_Battler& target) {
  // A skill without states has no count to change (most hits).
  if ((added.empty() && removed.empty()) || !get_perks_active()) return false;
  bool changed = false;
  // Skill modifiers multiply the counts once per perk that lists the skill.
  const bool users_side = user.get_friends_unit() == &unit;
  size_t done = SIZE_MAX;
  for_each_modifier_entry([&](size_t position, const RPG::Perk_PerkEffect& header, const RPG::Perk_PerkEffect& effect) {
    if (position == done || effect.type != hit_hooks::kModifierList || !hit_hooks::lists(effect, skill.id)) return;
    const int32_t multiplier = param(header, 3);
    if (!modifier_side_applies(param(header, 4), users_side) || multiplier == 0) return;
    done = position;
    for (auto& [state, count] : added) count = Wrap32::mul(count, multiplier);
    for (auto& [state, count] : removed) count = Wrap32::mul(count, multiplier);
    if (multiplier > 0) {
      changed = true;
      attivaPerk_viaTotalList(static_cast<int32_t>(position));
    }
  });
  // Extra tokens go only to counts there are.
  if (!added.empty() && hasPerkEffect(hit_hooks::kExtraTokens)) {
    const Game_Unit* targets_unit = target.get_friends_unit();
    const bool same_side = targets_unit && targets_unit->get_side() == unit.get_side();
    const auto side_takes = [same_side](const Entry& entry) {
      const int32_t side = param(*entry.effect, 3);
      return side == 2 || (side == 0 && same_side) || (side == 1 && !same_side);
    };
    changed = hit_hooks::add_tokens(*this, entries(hit_hooks::kExtraTokens), side_takes, added) || changed;
  }
  if (!removed.empty() && hasPerkEffect(hit_hooks::kMoreTokensRemoved)) {
    const auto all = [](const Entry&) { return true; };
    changed = hit_hooks::add_tokens(*this, entries(hit_hooks::kMoreTokensRemoved), all, removed) || changed;
  }
  if (changed) log_perk_text(kTokensText);
  return changed;
}

bool Game_Perks::checkInversionPerk(StateCounts& added, StateCounts& removed) {
  if (!hasPerkEffect(hit_hooks::kStateConversion)) return false;
  const EntryList conversions = entries(hit_hooks::kStateConversion);
  const bool added_changed = hit_hooks::convert_states(*this, conversions.list(), added);
  const bool removed_changed = hit_hooks::convert_states(*this, conversions.list(), removed);
  if (!added_changed && !removed_changed) return false;
  log_perk_text(kConversionText);
  return true;
}

int32_t Game_Perks::getStateResistPlus(int32_t state) {
  if (!hasPerkEffect(hit_hooks::kStateResistance)) return 0;
  int32_t plus = 0;
  for (const Entry& entry : entries(hit_hooks::kStateResistance)) {
    if (param(*entry.effect, 1) != state) continue;
    plus = Wrap32::add(plus, param(*entry.effect, 0));
    attivaPerk_viaEffect(entry.ref);
  }
  return plus;
}

bool Game_Perks::checkStateResist(int32_t state) {
  if (state != hit_hooks::kResistedRemovalState || !get_perks_active()) return false;
  Game_Perks* other = opponent_perks();
  if (!other || !other->hasPerkEffect(hit_hooks::kRemovalResistance)) return false;
  for (const Entry& entry : other->entries(hit_hooks::kRemovalResistance)) {
    const int32_t roll = random().Next(0, 101);
    if (param(*entry.effect, 0) < roll) continue;
    other->attivaPerk_viaEffect(entry.ref);
    return true;
  }
  return false;
}
