/*
 * Keeps level, experience and level-up points in step. Experience leads: change_exp clamps it,
 * then moves the level one step at a time until it fits the curve, each step up adding a pending
 * point and each step down taking one back. Spent points go into stat_bonus and the history
 * together, so that they can be undone in reverse order.
 */
#include <algorithm>
#include <string>

#include "state/game_actor.h"
#include "state/game_party.h"
#include "util/ext_generic.h"
#include "app/globals.h"

void Game_Actor::make_exp_list() {
  exp_list.fill(0);
  // Levels 1 to 4 need 0, 100, 300 and 600. The last entry stays 0 and marks the end of the curve.
  for (size_t n = 2; n + 1 < exp_list.size(); ++n) exp_list[n] = exp_list[n - 1] + 100 * static_cast<int32_t>(n - 1);
}

void Game_Actor::change_exp(int32_t value, bool /*show: the level-up display shows nothing*/) {
  exp = Ext_Generic::clamp(value, 0, exp_at(max_level));
  // The clamp above leaves experience short of the level after the cap; otherwise this would loop
  // forever, as level_up does nothing at the cap.
  while (exp >= exp_at(level + 1) && exp_at(level + 1) >= 1) {
    level_up();
  }
  while (exp < exp_at(level)) level_down();
}

void Game_Actor::take_back_level() {
  if (pending_levelups > 0) {
    --pending_levelups;
  } else {
    restore_levelup();
  }
}

void Game_Actor::level_up() {
  if (level >= max_level) return;
  Game_Party* party = get_isLeader() ? Globals::game_party.get() : nullptr;
  if (party) party->remove_leader_bonus();
  set_level(level + 1);
  ++pending_levelups;
  if (party) party->add_leader_bonus();
  refresh_maxima();
  recover_all();
}

void Game_Actor::level_down() {
  set_level(level - 1);
  take_back_level();
}

void Game_Actor::change_level(int32_t value, bool show) {
  // Above the cap, change_exp limits the result: 50 with a cap of 30 ends at level 30.
  change_exp(exp_at(Ext_Generic::clamp(value, 1, 99)), show);
  refresh_maxima();
}

void Game_Actor::fix_exp_to_level() {
  exp = std::max(exp, exp_at(level));
  exp = std::min(exp, exp_at(level + 1));
}

std::string Game_Actor::get_exp_s() const {
  return exp_at(level + 1) < 1 ? kNoExpText : std::to_string(exp);
}

std::string Game_Actor::get_next_rest_exp_s() const {
  const int32_t next = exp_at(level + 1);
  return next < 1 ? kNoExpText : std::to_string(next - exp);
}

// ---- Level-up points ----

void Game_Actor::consume_levelup(int32_t stat, bool free) {
  if (free) pending_levelups = 1;
  if (pending_levelups <= 0) return;
  int32_t& bonus = stat_bonus.at(static_cast<size_t>(stat));
  levelup_history.push_back(stat);
  if (free) levelup_history.push_back(kFreePointMarker);
  bonus += 2;
  --pending_levelups;
}

void Game_Actor::restore_levelup() {
  while (!levelup_history.empty()) {
    const int32_t stat = levelup_history.back();
    levelup_history.pop_back();
    if (stat >= 0) {
      stat_bonus.at(static_cast<size_t>(stat)) -= 2;
      return;
    }
  }
  // Without a history, as after reading an older record, the first characteristic with a bonus
  // pays.
  for (int32_t& bonus : stat_bonus) {
    if (bonus >= 1) {
      bonus -= 2;
      return;
    }
  }
}

bool Game_Actor::levelup_can_choose(int32_t stat) const { return stat_bonus.at(static_cast<size_t>(stat)) + 2 <= level; }

void Game_Actor::clear_levelup() {
  stat_bonus.fill(0);
  pending_levelups = level - 1;
  levelup_history.clear();
}

void Game_Actor::validate() {
  set_level(Ext_Generic::clamp(level, 1, max_level));
  const int32_t total = 2 * level - 2;
  const int32_t even = level / 2 * 2;
  int32_t sum = 0;
  // Earlier characteristics are served first. At level 5 the total is 8 and the limit for one is
  // 4, so bonuses of 6, 6 and 2 become 4, 4 and 0.
  for (int32_t& bonus : stat_bonus) {
    int32_t b = std::max(bonus, 0);
    if (sum + b > total) b = total - sum;
    b = std::min(b, even);
    bonus = b;
    sum += b;
  }
}
