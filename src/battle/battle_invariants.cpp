/*
 * Audits a battle in three passes over state that it only reads: the clock against the previous
 * call, the timeline entries, then the battlers against tallies made from those entries. Broken
 * rules go through violated(), which counts them and words the first few. start() comes before
 * each battle and check() after each carried-out entry, because the clock rules compare one call
 * with the next.
 */
#include "battle/battle_invariants.h"

#include <cmath>
#include <utility>

#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "battle/scene_battle_base.h"

namespace {

// The battler's own turn is under way: it acts, or its action has not returned yet. A forced
// reaction is no turn of its own.
bool own_turn_running(const Scene_BattleBase& battle, const Game_Battler& battler, bool returning) {
  // While a forced reaction is set, even the active battler counts as outside its turn, so check()
  // still expects its one turn entry on the timeline.
  const bool forced = battler.action && battler.action->forcing && battler.action->reaction;
  if (forced) return false;
  return battle.active_battler == &battler || returning;
}

// The kinds of the entries a battler holds, each after a space.
std::string kinds_held(const Scene_BattleBase& battle, int32_t battler) {
  std::string kinds;
  for (const auto& [key, entry] : battle.timeline) {
    if (entry->battler == battler) kinds += std::string(" ") + BattleEvent_TypeName(entry->type);
  }
  return kinds;
}

}  // namespace

// The count and the kept violations are left alone, so one watch can add up many battles. The last
// time needs no reset, as it is not read until started_ is true again.
void BattleInvariants::start(std::string battle) {
  battle_ = std::move(battle);
  started_ = false;
  still_ = 0;
  stall_reported_ = false;
}

void BattleInvariants::violated(const Scene_BattleBase& battle, const std::string& rule) {
  ++count_;
  // Counting comes before this cap: with 20 kept, the 21st violation raises the count but adds no
  // text.
  if (violations_.size() >= kKeptViolations) return;
  std::string entry = battle.current_event ? battle.current_event->ToString() : std::string("none");
  violations_.push_back(battle_ + ", entry " + std::to_string(battle.processed_entries) + " (" + entry +
                        "): " + rule);
}

void BattleInvariants::check(const Scene_BattleBase& battle) {
  // The clock.
  if (battle.current_event) {
    const float time = battle.current_event->get_turno();
    if (started_ && time < last_time_) {
      violated(battle, "the clock went back from " + std::to_string(last_time_) + " to " + std::to_string(time));
    }
    if (started_ && time == last_time_) {
      // The first entry at a time leaves still_ at 0 and the next 200 raise it to 200 unreported;
      // one more at that time reports the stall. The flag limits this to one report a battle.
      if (++still_ > kStillEntries && !stall_reported_) {
        stall_reported_ = true;
        violated(battle, "the clock stands still at " + std::to_string(time));
      }
    } else {
      still_ = 0;
    }
    if (battle.now != time) violated(battle, "the clock is not at the time of the entry carried out");
    // The latest time reached is kept, not the last one seen: after 5.0 and 3.0, an entry at 4.0
    // is reported as going back too.
    last_time_ = started_ ? std::max(last_time_, time) : time;
    started_ = true;
  }

  // The keys, and what each entry names.
  const auto count = static_cast<int32_t>(battle.battlers.size());
  // These tallies are indexed by battler number, filled by the timeline walk and read by the
  // battler loop, so the walk has to come first.
  std::vector<int32_t> turns(static_cast<size_t>(count), 0);
  std::vector<int32_t> held(static_cast<size_t>(count), 0);
  std::vector<bool> returning(static_cast<size_t>(count), false);
  std::vector<bool> dying(static_cast<size_t>(count), false);

  bool first = true;
  float previous = 0.0f;
  for (const auto& [key, entry] : battle.timeline) {
    // The negated comparison rejects equal keys as well as descending ones. The first key has no
    // predecessor, hence the flag rather than a starting value.
    if (!first && !(previous < key)) violated(battle, "two keys out of order at " + std::to_string(key));
    first = false;
    previous = key;
    if (entry->get_turno() != key) violated(battle, "an entry lies off its own time: " + entry->ToString());
    if (entry->battler == -1) {
      if (entry->type != BattleEvent_Type::SkillEffect)
        violated(battle, "an entry of nobody that is no cast: " + entry->ToString());
      // Both continues keep numbers such as -1 or count from being used as an index into the
      // tallies.
      continue;
    }
    if (entry->battler < 0 || entry->battler >= count) {
      violated(battle, "an entry names no battler of the battle: " + entry->ToString());
      continue;
    }
    const auto at = static_cast<size_t>(entry->battler);
    ++held[at];
    if (entry->type == BattleEvent_Type::BattlerTurn) ++turns[at];
    if (entry->type == BattleEvent_Type::SkillReturn) returning[at] = true;
    if (entry->type == BattleEvent_Type::Death) dying[at] = true;
  }

  // The battlers.
  for (int32_t i = 0; i < count; ++i) {
    const Game_Battler& battler = *battle.battlers[static_cast<size_t>(i)];
    const auto at = static_cast<size_t>(i);
    // Named only when a rule is broken: the watch runs after every entry.
    const auto who = [&] { return "#" + std::to_string(i) + " " + battler.get_name(); };
    if (battler.battle_index != i) violated(battle, who() + " has battle index " + std::to_string(battler.battle_index));
    // A hidden battler knocked out before it appeared is fallen too: it holds the death state.
    const bool fallen = battler.get_dead() || (battler.hidden && battler.get_hp() == 0 && !battler.immortal &&
                                               battler.state(Game_Battler::kDeathState));
    if (fallen) {
      // A booked Death entry excuses whatever else the battler still holds; without one, a single
      // leftover entry is a violation.
      if (!dying[at] && held[at] > 0) {
        violated(battle, who() + " has fallen and holds " + std::to_string(held[at]) + " entries:" + kinds_held(battle, i));
      }
    } else if (own_turn_running(battle, battler, returning[at])) {
      // The turn entry has been taken off by now, so one found here would give the battler a
      // second turn.
      if (turns[at] != 0) violated(battle, who() + " holds " + std::to_string(turns[at]) + " turn entries in its turn");
    } else if (turns[at] != 1) {
      // Catches both 0, where the battler has no turn coming, and 2 or more, where it would act
      // too often.
      violated(battle, who() + " stands and holds " + std::to_string(turns[at]) + " turn entries");
    }
    if (battler.get_hp() < 0 || battler.get_hp() > battler.get_maxhp())
      violated(battle, who() + " has hp " + std::to_string(battler.get_hp()) + " of " +
                           std::to_string(battler.get_maxhp()));
    if (battler.get_mp() < 0 || battler.get_mp() > battler.get_maxmp())
      violated(battle, who() + " has mp " + std::to_string(battler.get_mp()) + " of " +
                           std::to_string(battler.get_maxmp()));
  }

  // The extra turn of a kill is taken at the end of the turn it was won in.
  if (battle.skip_next_turn) {
    bool running = false;
    for (int32_t i = 0; i < count; ++i) {
      const Game_Battler& battler = *battle.battlers[static_cast<size_t>(i)];
      running = running || (!battler.get_dead() && own_turn_running(battle, battler, returning[static_cast<size_t>(i)]));
    }
    if (!running) violated(battle, "the extra-turn flag outlived the turn it was set in");
  }
}

std::string BattleInvariants::report() const {
  std::string text;
  for (const std::string& line : violations_) text += line + "\n";
  return text;
}
