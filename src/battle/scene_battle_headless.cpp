#include "battle/scene_battle_headless.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cmath>
#include <utility>

#include "battle/game_battle_action.h"
#include "battle/game_battle_event.h"
#include "battle/game_battler.h"
#include "data/usable_item.h"
#include "state/game_unit.h"
#include "util/ext_generic.h"
#include "util/random.h"

Scene_BattleHeadless::Scene_BattleHeadless(const Game_Database& database, Game_Unit& player, Game_Unit& enemy,
                                           Random& rules_random, BattleListener& listener, int64_t cap)
    : Scene_BattleBase(database, player, enemy, rules_random, listener), step_cap(cap) {}

namespace {

constexpr uint64_t kFnvPrime = 1099511628211ull;

// The prime's powers 0 to 8.
constexpr std::array<uint64_t, 9> kFnvPrimePowers = [] {
  std::array<uint64_t, 9> powers{};
  uint64_t power = 1;
  for (uint64_t& entry : powers) {
    entry = power;
    power *= kFnvPrime;
  }
  return powers;
}();

}  // namespace

void Scene_BattleHeadless::mix(int64_t value) {
  // FNV-1a over the value's eight bytes, lowest first. A zero byte only multiplies by the prime, so
  // the zero bytes above the highest one set are one multiplication by a power of it: the mixed
  // values are mostly small.
  auto bits = static_cast<uint64_t>(value);
  size_t bytes = 0;
  for (; bits != 0; bits >>= 8, ++bytes) {
    event_hash ^= bits & 0xffu;
    event_hash *= kFnvPrime;
  }
  event_hash *= kFnvPrimePowers[8 - bytes];
}

void Scene_BattleHeadless::mix_bits(uint32_t bits) {
  // As mix(bits) mixes them: the four upper bytes are zero, so they, and the zero bytes among the
  // lower four, each only multiply by the prime. A time key has a byte set in most of the four, which
  // are then mixed one after the other without looking for the highest.
  if (bits == 0) {
    event_hash *= kFnvPrimePowers[8];
    return;
  }
  for (size_t byte = 0; byte < 4; ++byte) {
    event_hash ^= (bits >> (8 * byte)) & 0xffu;
    event_hash *= kFnvPrime;
  }
  event_hash *= kFnvPrimePowers[4];
}

Scene_BattleHeadless::Result Scene_BattleHeadless::Play() {
  setup();
  execute_action_triggered_effects({}, kBattleStart);
  while (steps < step_cap) {
    // A wait with nothing deferred is frames in which nothing happens: they pass in one go, each
    // counted as the step it is.
    if (wait_count > 0 && deferred_actions.empty()) {
      const int64_t frames = std::min<int64_t>(wait_count, step_cap - steps);
      wait_count -= static_cast<int32_t>(frames);
      steps += frames;
      continue;
    }
    if (!update_battle_step()) break;
    ++steps;
  }
  if (result == kUnfinished) result = kDraw;
  mix(result);
  return result;
}

bool Scene_BattleHeadless::judge_win_loss() {
  if (result != kUnfinished) return true;
  const bool enemies_down = enemy_unit.get_all_dead();
  const bool players_down = player_unit.get_all_dead();
  if (!enemies_down && !players_down) return false;
  result = enemies_down && players_down ? kDraw : enemies_down ? kVictory : kDefeat;
  return true;
}

void Scene_BattleHeadless::SetupAndRunEffectsProc(Game_Battler& user, const RPG::Skill* skill,
                                                  const std::vector<Game_Battler*>& targets) {
  if (skill) skills_used.insert(skill->id);
  // The escape is filed as the scene files it, before any blow lands.
  file_escape(user, skill);
  // The stage's moments without the stage: every target starts to evade, then each blow lands.
  resolve_first_halves(user, skill, targets);
  for (Game_Battler* target : targets) {
    const int32_t before = target->get_hp();
    resolve_second_half(user, skill, *target);
    mix(user.battle_index);
    mix(target->battle_index);
    mix(target->get_hp() - before);
  }
  // Summons that chain reactions brought join with a turn of their own.
  for (auto& summon : std::exchange(pending_summons, {})) {
    if (Game_Unit* unit = summon->get_friends_unit()) AddSummon(*unit, std::move(summon), true);
  }
}

void Scene_BattleHeadless::display_triggered_default(Game_Battler& reactor, const RPG::Skill& reaction,
                                                     const std::vector<Game_Battler*>&, Game_Battler*,
                                                     const std::vector<Game_Battler*>&) {
  skills_used.insert(reaction.id);
  mix(reactor.battle_index);
  mix(reaction.id);
}

void Scene_BattleHeadless::execute_action() {
  Scene_BattleBase::execute_action();
  // Guards and items have no timeline stages of their own: the turn passes at once.
  const Game_BattleAction& action = *active_battler->action;
  if (!action.get_isSkill() && !action.get_attack()) set_active_battler_next_turn();
}

void Scene_BattleHeadless::on_turn_changed() {
  Scene_BattleBase::on_turn_changed();
  if (!current_event) return;
  // Token ids are left out: they differ from process to process, and outcomes never depend on them.
  const Game_BattleEvent& entry = *current_event;
  mix(static_cast<int64_t>(entry.type));
  mix(entry.battler);
  mix(entry.param);
  mix_bits(std::bit_cast<uint32_t>(entry.get_turno()));
  mix_bits(std::bit_cast<uint32_t>(entry.value));
}

void Scene_BattleHeadless::process_escape() {
  if (result == kUnfinished) result = kEscape;
}

void Scene_BattleHeadless::start_actor_command_selection() {
  Game_Battler& battler = *active_battler;
  if (auto_battle) {
    choose_auto_battle_action(battler);
    return;
  }
  Game_BattleAction& action = *battler.action;
  action.clear();
  if (battler.turn_count % 3 == 0) {
    for (const RPG::Skill* skill : battler.get_skills()) {
      if (skill->get_isPassive() || !battler.skill_can_use(skill)) continue;
      action.set_skill(skill->id);
      break;
    }
  }
  if (!action.get_isSkill()) action.set_attack();
  action.decide_random_target(nullptr, random);
}
