// The states a battler holds as token lists: queries, and every way a state is added, stacked,
// cancelled, removed, run out or cleared.
#include <algorithm>
#include <climits>
#include <vector>

#include "battle/battle_records.h"
#include "battle/comparers.h"
#include "battle/battle_rules.h"
#include "battle/game_battle_action.h"
#include "battle/game_battler.h"
#include "battle/token.h"
#include "battle/wrap32.h"
#include "data/state.h"
#include "state/game_unit.h"
#include "util/kept_lists.h"

namespace {

// Keeps a battler's states as ids in state_ids and as token lists in state_tokens, where the
// summed power of the tokens is the state's strength. An addition passes resistance, opposites and
// the token limit before it becomes a token; a removal wears down the oldest tokens first and
// drops the state once none is left. Changes are also noted in the added, removed and remained
// lists and in the particle queue, where a negative id stops an effect. The death state is tied to
// hp, so set_hp and these methods call each other, and the order of their steps matters.
bool contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<const RPG::State*> records_of(const std::vector<int32_t>& ids) {
  std::vector<const RPG::State*> records;
  for (int32_t id : ids) records.push_back(&BattleRecords::state_in_place(id));
  return records;
}

}  // namespace

// ---- Queries ----

bool Game_Battler::state(int32_t id) const { return contains(state_ids, id); }

// Null means no entry, but an entry can also be an empty list, so callers check for both. The
// pointer is good only until the state's entry is erased.
const Game_Battler::TokenList* Game_Battler::tokens_of(int32_t id) const {
  auto it = state_tokens.find(id);
  return it == state_tokens.end() ? nullptr : &it->second;
}

// Tokens of power 3 and 2 make a power of 5; a state without tokens has power 0.
int32_t Game_Battler::state_power(int32_t id) const {
  int32_t power = 0;
  if (const TokenList* tokens = tokens_of(id)) {
    for (const auto& token : *tokens) power = Wrap32::add(power, token->power);
  }
  return power;
}

std::vector<const RPG::State*> Game_Battler::get_states() const { return records_of(state_ids); }
std::vector<const RPG::State*> Game_Battler::get_added_states() const { return records_of(added_state_ids); }
std::vector<const RPG::State*> Game_Battler::get_removed_states() const { return records_of(removed_state_ids); }
std::vector<const RPG::State*> Game_Battler::get_remained_states() const { return records_of(remained_state_ids); }

bool Game_Battler::get_states_active() const {
  return !added_state_ids.empty() || !removed_state_ids.empty() || !remained_state_ids.empty();
}

int32_t Game_Battler::held_restriction() const {
  int32_t restriction = 0;
  for (int32_t id : state_ids) restriction = std::max(restriction, BattleRecords::state_in_place(id).restriction);
  return restriction;
}

// Takes the first text in the order sort_states keeps, so the result depends on that sort.
std::string Game_Battler::get_most_important_state_text() const {
  for (int32_t id : state_ids) {
    const std::string& text = BattleRecords::state_in_place(id).text_3;
    if (!text.empty()) return text;
  }
  return {};
}

// Sums int_c times the state's power over the held states that list the stat and pass the filter:
// an int_c of -2 with tokens of 3 and 1 gives -8.
template <class Filter>
int32_t Game_Battler::param_change(int32_t stat, Filter counts) const {
  int32_t change = 0;
  for (int32_t id : state_ids) {
    const RPG::State& record = BattleRecords::state_in_place(id);
    if (counts(id) && contains(record.param_list, stat)) {
      change = Wrap32::add(change, Wrap32::mul(record.int_c, state_power(id)));
    }
  }
  return change;
}

int32_t Game_Battler::held_param_change(int32_t stat) const {
  return param_change(stat, [](int32_t) { return true; });
}

// Gives what held_param_change would give for each stat, but walks the states once and sums a
// state's tokens once for both.
std::pair<int32_t, int32_t> Game_Battler::param_change_states(int32_t first, int32_t second) const {
  std::pair<int32_t, int32_t> change{0, 0};
  for (int32_t id : state_ids) {
    const RPG::State& record = BattleRecords::state_in_place(id);
    const bool lists_first = contains(record.param_list, first);
    const bool lists_second = contains(record.param_list, second);
    if (!lists_first && !lists_second) continue;
    const int32_t step = Wrap32::mul(record.int_c, state_power(id));
    if (lists_first) change.first = Wrap32::add(change.first, step);
    if (lists_second) change.second = Wrap32::add(change.second, step);
  }
  return change;
}

int32_t Game_Battler::param_change_states_battle(int32_t stat) const {
  return param_change(stat, [](int32_t id) { return !is_resistance_state(id); });
}

void Game_Battler::sort_states() {
  // A battler holds a handful of states, and all but the newest are in order already: an insertion
  // sort puts them in the order of the comparer without the buffer a stable sort takes each time.
  for (size_t i = 1; i < state_ids.size(); ++i) {
    const int32_t id = state_ids[i];
    size_t place = i;
    // Only a strictly smaller comparison moves the newcomer forward, so equal states keep the
    // order they were added in.
    for (; place > 0 && Comparers::stateComparer(id, state_ids[place - 1]) < 0; --place) {
      state_ids[place] = state_ids[place - 1];
    }
    state_ids[place] = id;
  }
}

// True when a held state lists this one as its opposite and is not listed in return. Opposites
// that list each other are left to state_offset, where their powers are weighed.
bool Game_Battler::state_ignore(int32_t id) const {
  const RPG::State& record = BattleRecords::state_in_place(id);
  return std::any_of(state_ids.begin(), state_ids.end(), [&](int32_t held) {
    return contains(BattleRecords::state_in_place(held).offset_states, id) && !contains(record.offset_states, held);
  });
}

bool Game_Battler::state_offset(int32_t id) const {
  const RPG::State& record = BattleRecords::state_in_place(id);
  if (!record.offset_enabled) return false;
  return std::any_of(state_ids.begin(), state_ids.end(),
                     [&](int32_t held) { return contains(record.offset_states, held); });
}

// Returns how much of the addition fits. With a limit of 10, 8 held and 5 added give 2; 13 held
// and 0 added give -3, the excess that restoreForBlessedRested takes off.
int32_t Game_Battler::apply_token_limit(int32_t id, int32_t current, int32_t added) {
  const std::vector<int32_t>& limits = Token::token_limit;
  const int32_t limit =
      id >= 0 && static_cast<size_t>(id) < limits.size() ? limits[static_cast<size_t>(id)] : Token::kDefaultLimit;
  return Wrap32::add(current, added) > limit ? Wrap32::sub(limit, current) : added;
}

// ---- Adding ----

void Game_Battler::apply_state_add(int32_t id, int32_t count, Game_Battler* source) {
  const int32_t n = Wrap32::sub(count, state_resist(id));
  // A hidden or immortal battler counts as living even at hp 0.
  const bool living = hidden || hp > 0 || immortal;
  if (n <= 0 || !living || (id == kDeathState && immortal)) return;
  if (!state(id)) {
    // add_state does not touch added_state_ids, so its caller notes the addition, as OnDie does
    // too.
    add_state(id, n, source);
    added_state_ids.push_back(id);
    if (!no_particles) particle_queue.push_back(id);
  } else {
    // A state already held gets a further token with its own source, cut to the room left under
    // the limit; at the limit nothing is added or noted.
    const int32_t m = apply_token_limit(id, state_power(id), n);
    if (m > 0) {
      state_tokens[id].push_back(std::make_shared<Token>(id, m, source));
      remained_state_ids.push_back(id);
      ApplyHateForStateChange(id, m, source);
    }
  }
  if (in_battle()) states_changed = true;
}

void Game_Battler::add_state(int32_t id, int32_t count, Game_Battler* source) {
  if (get_isActor() || (source && source->get_isActor())) {
    listener().state_met(id);
  }
  const RPG::State* record = BattleRecords::find_state(id);
  if (!record || state_ignore(id) || state(id)) return;
  int32_t value = count;
  // Held opposites take their power off the addition: 5 against opposites of 2 and 1 leaves 2.
  if (state_offset(id)) {
    for (int32_t held : state_ids) {
      if (contains(record->offset_states, held)) value = Wrap32::sub(value, state_power(held));
    }
  }
  if (value < 1) {
    // Cancelled completely by its opposites: it wears them down instead.
    if (count >= 1) offset_by_opposites(*record, count);
    return;
  }
  // The state is not held at this point, so its current power is 0 and only the new amount is
  // measured against the limit.
  const int32_t n = apply_token_limit(id, 0, value);
  state_ids.push_back(id);
  // The state's list starts with the new token alone; it is made in its place, where a list built
  // from one copied handle was moved in.
  TokenList& tokens = state_tokens[id];
  tokens.clear();
  tokens.push_back(std::make_shared<Token>(id, n, source));
  ApplyHateForStateChange(id, n, source);
  if (get_isActor()) count_status_gotten(static_cast<int32_t>(state_ids.size()));
  if (source && source->get_isActor()) source->count_status_inflicted();
  // Comes after the id is in state_ids: set_hp starts OnDie for hp 0 only while the death state is
  // not held, so an earlier call would start the death again.
  if (id == kDeathState) set_hp(0);
  if (hidden || get_restriction() > 1) action->clear();
  if (!record->offset_states.empty()) {
    const int32_t opposite = record->offset_states.front();
    // Wears down only the first listed opposite, by the full count asked for and not by what was
    // left of it. With a count of 3 against a power of 2, two calls use the opposite up and the
    // third finds it gone.
    for (int32_t i = 0; i < count; ++i) apply_state_removal(opposite, 1, source);
  }
  // Waits until the removals above are done, since they too change state_ids.
  sort_states();
}

// Spends the count on the opposites in listed order: 5 against powers of 2 and 4 removes the first
// and leaves the second at 1. Only an opposite with power above 0 is picked, so each round lowers
// the count and the loop ends.
void Game_Battler::offset_by_opposites(const RPG::State& record, int32_t count) {
  while (count > 0) {
    const auto opposite = std::find_if(record.offset_states.begin(), record.offset_states.end(),
                                       [&](int32_t listed) { return state_power(listed) > 0; });
    if (opposite == record.offset_states.end()) return;
    const int32_t amount = std::min(count, state_power(*opposite));
    apply_state_removal(*opposite, amount, this);
    // Lowered even when a perk kept the tokens.
    count -= amount;
  }
}

// ---- Removing ----

void Game_Battler::apply_state_removal(int32_t id, int32_t count, Game_Battler* source) {
  // Only a perk of an online battle resists the removal: the unit is looked up for that alone.
  if (provider().is_online_battle()) {
    Game_Unit* unit = get_friends_unit();
    // Returns before anything is changed or announced.
    if (unit && provider().perk_resists_state_removal(*unit, id)) return;
  }
  if (!state(id)) return;
  // Removing the death state at hp 0 raises hp to 1 first, which removes the state and announces
  // it; announcing it again would revive the battler twice.
  const size_t announced = removed_state_ids.size();
  remove_state(id, count, source);
  if (removed_state_ids.size() == announced) announce_removal(id);
  if (in_battle()) states_changed = true;
}

void Game_Battler::announce_removal(int32_t id) {
  removed_state_ids.push_back(id);
  const TokenList* left = tokens_of(id);
  // A partial removal is still listed as removed, but the particles stop only when no token is
  // left.
  if (!left || left->empty()) particle_queue.push_back(-id);
  if (id != kDeathState) return;
  if (Game_Unit* unit = get_friends_unit()) unit->update_passive_skills_states();
  if (in_battle()) listener().battler_revived(*this);
}

void Game_Battler::remove_state(int32_t id, int32_t count, Game_Battler* source) {
  if (count < 1 || !state(id)) return;
  // Has to come before the look-up below: set_hp calls apply_state_removal for the death state,
  // which erases the entry and would leave an iterator taken earlier dangling. The rest of this
  // call then finds nothing left to take.
  if (id == kDeathState && hp == 0) set_hp(1);
  auto it = state_tokens.find(id);
  if (it != state_tokens.end()) {
    TokenList& tokens = it->second;
    // Goes first because a token with power below 0 would raise the count in the loop instead of
    // lowering it.
    std::erase_if(tokens, [](const auto& token) { return token->power < 1; });
    // Takes from the oldest token on: a count of 4 against tokens of 3 and 2 uses up the first and
    // leaves the second at 1.
    while (count > 0 && !tokens.empty()) {
      Token& oldest = *tokens.front();
      const int32_t taken = std::min(count, oldest.power);
      oldest.power -= taken;
      count -= taken;
      if (oldest.power < 1) tokens.erase(tokens.begin());
    }
  }
  // Also drops a state that is held without a token entry.
  if (it == state_tokens.end() || it->second.empty()) drop_state(id);
  ApplyHateForStateChange(id, Wrap32::sub(0, count), source);
  if (source && source->get_isActor()) source->count_status_removed(id == kDeathState);
}

// Removes the id and the tokens together and announces nothing, which is left to the caller.
// References to the state's token list are dead afterwards.
void Game_Battler::drop_state(int32_t id) {
  std::erase(state_ids, id);
  state_tokens.erase(id);
}

// Takes out the one token with this id whatever its power, without asking the perks that resist a
// removal and without causing hate. The state stays held while other tokens remain.
void Game_Battler::apply_token_elapsed(int32_t id, int32_t token_id) {
  if (!state(id)) return;
  auto it = state_tokens.find(id);
  if (it != state_tokens.end()) {
    TokenList& tokens = it->second;
    auto token = std::find_if(tokens.begin(), tokens.end(), [&](const auto& t) { return t->id == token_id; });
    if (token != tokens.end()) tokens.erase(token);
  }
  if (it == state_tokens.end() || it->second.empty()) drop_state(id);
  removed_state_ids.push_back(id);
  particle_queue.push_back(-id);
}

void Game_Battler::apply_state_changes(const StateCounts& add, const StateCounts& remove, Game_Battler* source) {
  for (const auto& [id, count] : add) {
    if (id == kDeathState) {
      // A perk may have converted the death away, leaving the state with no token.
      if (count > 0) set_hp(0);
    } else {
      apply_state_add(id, count, source);
      listener().state_added(source, id);
    }
  }
  for (const auto& [id, count] : remove) apply_state_removal(id, count, source);
  // A state found in both lists is taken out of both, so it shows as neither gained nor lost. The
  // ids are collected first because erasing inside the walk would break the loop over
  // added_state_ids.
  const auto shown_both = [&](int32_t id) { return contains(added_state_ids, id) && contains(removed_state_ids, id); };
  std::vector<int32_t> both;
  for (int32_t id : added_state_ids) {
    if (shown_both(id)) both.push_back(id);
  }
  for (int32_t id : both) {
    std::erase(added_state_ids, id);
    std::erase(removed_state_ids, id);
  }
}

namespace {

// The states held when a walk that removes some began, in a list kept from walk to walk (a removal
// can set off another walk).
KeptLists<int32_t>& held_lists() {
  static thread_local KeptLists<int32_t> pool;
  return pool;
}

}  // namespace

void Game_Battler::clear_states(bool all) {
  if (state_ids.empty()) return;
  const auto kept = held_lists().take();
  std::vector<int32_t>& held = *kept;
  // Works on a copy because the removals erase from state_ids.
  held = state_ids;
  for (int32_t id : held) {
    // INT_MAX takes every token, and the null source means no hate and no count for a remover.
    if (all || BattleRecords::state_in_place(id).clear_removes) apply_state_removal(id, INT_MAX, nullptr);
  }
}

void Game_Battler::remove_states_battle() {
  std::vector<int32_t> stale;
  for (const auto& [id, tokens] : state_tokens) {
    if (tokens.empty() || !state(id)) stale.push_back(id);
  }
  // Erases only the token entry. An id still in state_ids stays held without one, a case
  // restoreForBlessedRested handles below for the rest states.
  for (int32_t id : stale) state_tokens.erase(id);
  clear_states(false);
  restoreForBlessedRested(false);
}

void Game_Battler::restoreForBlessedRested(bool full) {
  for (int32_t rest : {kRestState, kBlessedRestState}) {
    if (full) {
      // A full restore drops both rest states without announcing them.
      drop_state(rest);
      continue;
    }
    if (!state(rest)) continue;
    auto it = state_tokens.find(rest);
    if (it == state_tokens.end()) {
      // There are no tokens to take, so any count from 1 up drops the state.
      remove_state(rest, 999, this);
      continue;
    }
    TokenList& tokens = it->second;
    // Only a token with power exactly 0 sets off the clean-up; otherwise the list stays as it is,
    // even above the limit.
    if (std::none_of(tokens.begin(), tokens.end(), [](const auto& token) { return token->power == 0; })) continue;
    std::erase_if(tokens, [](const auto& token) { return token->power < 1; });
    const int32_t excess = apply_token_limit(rest, state_power(rest), 0);
    // With a limit of 10 and a power of 13 the excess is -3, so 3 are removed, oldest first.
    if (excess < 0) remove_state(rest, -excess, this);
  }
}

void Game_Battler::remove_states_shock(Game_Battler* source) {
  if (state_ids.empty()) return;
  const auto kept = held_lists().take();
  std::vector<int32_t>& held = *kept;
  held = state_ids;
  for (int32_t id : held) {
    // The shock state loses up to 99 power, the other flagged states 1 each: tokens of 2 and 1
    // become 1 and 1.
    if (BattleRecords::state_in_place(id).flag_f) apply_state_removal(id, id == kShockState ? 99 : 1, source);
  }
}
