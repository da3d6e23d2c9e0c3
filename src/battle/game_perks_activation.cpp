// What the perks do before a battle: random perks drawn, an opponent perk copied, opponent perks
// switched off, and the per-battle lists, starting resources and starting states.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/globals.h"
#include "battle/game_battler.h"
#include "battle/game_perks.h"
#include "battle/wrap32.h"
#include "state/game_unit.h"
#include "util/random.h"

namespace pact {
namespace {

constexpr int32_t kStartingResources = 1;
constexpr int32_t kStartingStates = 5;
constexpr int32_t kStartingPercent = 6;
constexpr int32_t kRandomPerks = 26;
constexpr int32_t kCopyPerk = 29;
constexpr int32_t kRandomResources = 31;
constexpr int32_t kDearestOff = 32;
constexpr int32_t kResourceCut = 34;
constexpr int32_t kLowestRankOff = 41;
// Starting states aimed at the opponent apply only with this state, and not while the holder's
// perks include this perk.
constexpr int32_t kOpponentStartState = 25;
constexpr int32_t kOpponentStatesBlocker = 12;
// A perk whose required rank is this or more is never switched off as the lowest-rank one.
constexpr int32_t kRankLimit = 100;
// The resource kinds the starting perks fill, in the order of their params: the four resource
// items, then gold.
constexpr std::array<int32_t, 5> kResourceKinds = {0, 1, 2, 3, 5};

bool has_type(const RPG::Perk& perk, int32_t type) {
  return std::any_of(perk.effects.begin(), perk.effects.end(),
                     [type](const RPG::Perk_PerkEffect& effect) { return effect.type == type; });
}

bool first_is(const RPG::Perk& perk, int32_t type) {
  return !perk.effects.empty() && perk.effects.front().type == type;
}

int32_t at(const std::vector<int32_t>& values, size_t index) { return index < values.size() ? values[index] : 0; }

// A draw in [low, high): the generator's draw, or low without a draw when the range is inverted.
int32_t draw(Random& random, int32_t low, int32_t high) { return high < low ? low : random.Next(low, high); }

// A float result as a whole number, truncated and kept within 32 bits.
int32_t to_int(float value) {
  if (std::isnan(value)) return 0;
  const float low = static_cast<float>(std::numeric_limits<int32_t>::min());
  if (value <= low) return std::numeric_limits<int32_t>::min();
  if (value >= -low) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// Ids of `perks` (as given) whose record has an entry of a type.
std::vector<int32_t> ids_with_type(const std::vector<int32_t>& perks, int32_t type) {
  std::vector<int32_t> ids;
  for (int32_t id : perks) {
    const RPG::Perk* perk = Game_Perks::find_perk(id);
    if (perk && has_type(*perk, type)) ids.push_back(id);
  }
  return ids;
}

}  // namespace
}  // namespace pact

// ---- Random, copied and switched-off perks ----

void Game_Perks::checkPreActivationPerks_step1(int32_t rank) {
  extra_perks.fill(0);
  if (!hasPerkEffect(pact::kRandomPerks) || rank < 1) return;
  int32_t wanted = 0;
  for (const Entry& entry : entries(pact::kRandomPerks)) wanted = Wrap32::add(wanted, param(*entry.effect, 0));
  wanted = std::clamp(wanted, 0, kExtraPerks);
  // Ids are drawn below the rank. An id past the database holds no perk and would be drawn again,
  // so the range ends with the database.
  const int64_t past_database = static_cast<int64_t>(Globals::data_perks.size()) + 1;
  const auto end = static_cast<int32_t>(std::min<int64_t>(rank, past_database));
  auto acceptable = [this](int32_t id) {
    const RPG::Perk* perk = find_perk(id);
    return perk && !isPerkEquipped(id) && !pact::first_is(*perk, pact::kRandomPerks);
  };
  // Without a single acceptable id nothing is drawn (drawing again and again would never end).
  bool any = false;
  for (int32_t id = 1; id < end && !any; ++id) any = acceptable(id);
  for (int32_t i = 0; any && i < wanted; ++i) {
    int32_t id = 0;
    do {
      id = random().Next(1, end);
    } while (!acceptable(id));
    extra_perks[static_cast<size_t>(i)] = id;
    add_drawn(id);
  }
  const std::vector<int32_t> equipped(equipped_perks.begin(), equipped_perks.end());
  for (int32_t id : pact::ids_with_type(equipped, pact::kRandomPerks)) tempRemovePerk(id);
}

void Game_Perks::checkPreActivationPerks_step2() {
  if (!hasPerkEffect(pact::kCopyPerk)) return;
  if (Game_Perks* other = opponent_perks()) {
    std::vector<int32_t> candidates = other->createTotalPerksList();
    int32_t copied = 0;
    while (!candidates.empty() && copied == 0) {
      const auto pick = static_cast<size_t>(random().Next(0, static_cast<int32_t>(candidates.size())));
      const int32_t id = candidates[pick];
      const RPG::Perk* perk = find_perk(id);
      if (!perk || isPerkEquipped(id) || pact::first_is(*perk, pact::kCopyPerk)) {
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
      } else {
        copied = id;
      }
    }
    if (copied != 0) {
      int32_t& position = extra_perks[kCopiedPerkPosition];
      // A drawn perk in the copy's position gives way with its entries.
      if (position != 0) remove_drawn(position);
      position = copied;
      add_drawn(copied);
    }
  }
  for (int32_t id : pact::ids_with_type(createTotalPerksList(), pact::kCopyPerk)) tempRemovePerk(id);
}

void Game_Perks::checkPreActivationPerks_step3() {
  const bool dearest_off = hasPerkEffect(pact::kDearestOff);
  const bool lowest_off = hasPerkEffect(pact::kLowestRankOff);
  if (!dearest_off && !lowest_off) return;
  // A switch-off perk is never switched off itself.
  auto switchable = [](int32_t id) -> const RPG::Perk* {
    const RPG::Perk* perk = find_perk(id);
    if (!perk || pact::has_type(*perk, pact::kDearestOff) || pact::has_type(*perk, pact::kLowestRankOff)) {
      return nullptr;
    }
    return perk;
  };
  Game_Perks* other = opponent_perks();
  if (other && dearest_off) {
    int32_t chosen = 0;
    int32_t highest = 0;
    for (int32_t id : other->createTotalPerksList()) {
      const RPG::Perk* perk = switchable(id);
      if (perk && (chosen == 0 || perk->cost > highest)) {
        chosen = id;
        highest = perk->cost;
      }
    }
    if (chosen != 0) other->tempRemovePerk(chosen);
  }
  if (other && lowest_off) {
    int32_t chosen = 0;
    int32_t lowest = 0;
    for (int32_t id : other->createTotalPerksList()) {
      const RPG::Perk* perk = switchable(id);
      if (perk && perk->required_rank < pact::kRankLimit && (chosen == 0 || perk->required_rank < lowest)) {
        chosen = id;
        lowest = perk->required_rank;
      }
    }
    if (chosen != 0) other->tempRemovePerk(chosen);
  }
  const std::vector<int32_t> own = createTotalPerksList();
  std::vector<int32_t> off = pact::ids_with_type(own, pact::kDearestOff);
  for (int32_t id : pact::ids_with_type(own, pact::kLowestRankOff)) {
    if (std::find(off.begin(), off.end(), id) == off.end()) off.push_back(id);
  }
  for (int32_t id : off) tempRemovePerk(id);
}

void Game_Perks::tempRemovePerk(int32_t perk_id) {
  if (perk_id < 1 || !get_perks_active()) return;
  for (int32_t slot = 0; slot < slot_count; ++slot) {
    if (equipped_perks[static_cast<size_t>(slot)] != perk_id) continue;
    temp_removed.emplace_back(perk_id, slot);
    disequipPerk(slot);
    return;
  }
  for (int32_t& id : extra_perks) {
    if (id != perk_id) continue;
    remove_drawn(perk_id);
    id = 0;
  }
}

// ---- The per-battle lists, resources and states ----

void Game_Perks::activateAll() {
  total_perks = createTotalPerksList();
  icon_scales.assign(total_perks.size(), 1.0f);
  icon_growing.assign(total_perks.size(), false);
  if (!get_perks_active()) return;

  clearResources();
  std::optional<std::vector<int32_t>> start =
      sum_effect_params_pat2(sum_effect_params(pact::kStartingResources), pact::kRandomResources);
  if (start) {
    for (size_t k = 0; k < pact::kResourceKinds.size(); ++k) {
      unit.change_resource(pact::kResourceKinds[k], pact::at(*start, k), false);
    }
    attivaPerk_viaEffectType(pact::kStartingResources);
    attivaPerk_viaEffectType(pact::kRandomResources);
  } else if (unit.get_side() == Game_Unit::kPartySide) {
    battle_listener_of(rules).starting_resources_empty();
  }

  if (std::optional<std::vector<int32_t>> percent = sum_effect_params(pact::kStartingPercent)) {
    for (size_t k = 0; k < pact::kResourceKinds.size(); ++k) {
      const int32_t kind = pact::kResourceKinds[k];
      const int64_t gain = static_cast<int64_t>(unit.resource_count(kind + 1)) * pact::at(*percent, k) / 100;
      unit.change_resource(kind, static_cast<int32_t>(std::clamp<int64_t>(gain, INT32_MIN, INT32_MAX)), false);
    }
    attivaPerk_viaEffectType(pact::kStartingPercent);
  }

  for (const Entry& entry : entries(pact::kStartingStates)) {
    const int32_t count = param(*entry.effect, 0);
    const int32_t state = param(*entry.effect, 1);
    const int32_t side = param(*entry.effect, 2);
    if (side == 0 || side == 2) {
      for (Game_Battler* member : unit.members()) member->apply_state_add(state, count, member);
      attivaPerk_viaEffect(entry.ref);
    }
    const bool blocked =
        std::find(total_perks.begin(), total_perks.end(), pact::kOpponentStatesBlocker) != total_perks.end();
    Game_Unit* opponents = unit.get_opponent();
    if ((side == 1 || side == 2) && state == pact::kOpponentStartState && !blocked && opponents) {
      for (Game_Battler* member : opponents->members()) member->apply_state_add(state, count, member);
      attivaPerk_viaEffect(entry.ref);
    }
  }

  Game_Perks* other = opponent_perks();
  if (other && other->hasPerkEffect(pact::kResourceCut)) {
    for (const Entry& entry : other->entries(pact::kResourceCut)) {
      for (size_t k = 0; k < pact::kResourceKinds.size(); ++k) {
        const int32_t kind = pact::kResourceKinds[k];
        const auto count = static_cast<float>(unit.resource_count(kind + 1));
        const auto percent = static_cast<float>(param(*entry.effect, k) - 100);
        unit.change_resource(kind, pact::to_int(count / 100.0f * percent), false);
      }
    }
    // The mark goes to the perk that cut, on the opponent's side.
    attivaOpponentPerk_viaEffectType(pact::kResourceCut);
  }
}

void Game_Perks::clearResources() {
  if (!get_perks_active()) return;
  // Each kind loses what it holds: a loss larger than that would count as gold spent in the
  // party's statistics.
  for (int32_t kind : pact::kResourceKinds) {
    const int32_t held = unit.resource_count(kind + 1);
    if (held > 0) unit.change_resource(kind, -held, false);
  }
}

std::optional<std::vector<int32_t>> Game_Perks::sum_effect_params_pat2(std::optional<std::vector<int32_t>> base,
                                                                       int32_t type) {
  const EntryList list = entries(type);
  if (list.empty() || !get_perks_active()) return base;
  std::vector<int32_t> result(list.front().effect->params.size(), 0);
  for (const Entry& entry : list) {
    if (param(*entry.effect, 2) != 0) continue;
    const int32_t low = param(*entry.effect, 0);
    const int32_t high = param(*entry.effect, 1);
    for (size_t i = 0; i < result.size(); ++i) {
      result[i] = Wrap32::add(base ? pact::at(*base, i) : 0, pact::draw(random(), low, high));
    }
  }
  return result;
}
