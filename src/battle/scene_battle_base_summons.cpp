// Battlers leaving and joining a running battle: booked deaths with the skills cast before them,
// deaths, revivals, summons that join and dead summons cleaned out (with the battle indexes behind
// them renumbered), and the summons and chain reactions of the sides' perks.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/battle_engine_rules.h"
#include "battle/battle_perk_hooks.h"
#include "battle/game_perks.h"
#include "battle/game_battle_event.h"
#include "battle/game_battle_log.h"
#include "battle/game_battler.h"
#include "battle/game_enemy.h"
#include "battle/game_summon.h"
#include "battle/scene_battle_base.h"
#include "data/enemy.h"
#include "state/game_unit.h"
#include "util/kept_lists.h"
#include "util/random.h"

namespace {

// Perk effects: chain reactions, summons that outlive their summoner, the summons' might bonus.
constexpr int32_t kChainReactionPerk = 16;
constexpr int32_t kSummonsOutlivePerk = 36;
constexpr int32_t kSummonMightPerk = 39;
// Booked entries follow each other this closely.
constexpr float kBookingStep = 0.0001f;
// A revived battler waits this long at constitution 0.
constexpr float kRevivalDelay = 6.0f;
// The hate of an enemy toward a fallen opponent starts over from here.
constexpr float kFreshHate = 100.0f;

void forget(Game_Unit* enemies_of, int32_t index) {
  if (!enemies_of) return;
  // In place: hate changes nobody's membership.
  const int32_t count = enemies_of->member_count();
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* member = enemies_of->member(i);
    if (Game_Enemy* enemy = member ? member->as_enemy() : nullptr) enemy->set_hate(index, kFreshHate);
  }
}

}  // namespace

// ---- Deaths and revivals ----

void Scene_BattleBase::bookBattlerDeath(Game_Battler& battler) {
  float at = clock_time() + kBookingStep;
  std::vector<std::shared_ptr<Game_BattleEvent>> planned;
  if (Game_Unit* unit = battler.get_friends_unit()) {
    for (int32_t skill_id : perks->getDeathSkills(*unit, battler)) {
      auto cast = MakeBattleEvent(at, battler.battle_index, BattleEvent_Type::ForcedSkill, skill_id);
      cast->token = -1;
      planned.push_back(std::move(cast));
      at += kBookingStep;
    }
  }
  planned.push_back(MakeBattleEvent(at, battler.battle_index, BattleEvent_Type::Death));
  force_free_turn(at);
  for (const auto& entry : planned) {
    const float key = find_free_turn(entry->get_turno());
    entry->set_turn(key);
    battle_event_list_add(key, entry);
  }
}

void Scene_BattleBase::on_battler_death(Game_Battler& battler) {
  battler.next_turn_time = kNever;
  remove_battler_entries(battler.battle_index);
  Game_Unit* unit = battler.get_friends_unit();
  if (unit && !unit->summons.empty()) {
    const bool outlive = online_battle && rules_->has_perk_effect(*unit, kSummonsOutlivePerk);
    // A summon that falls leaves the list: the walk goes over a copy, kept from death to death and
    // let go of when done.
    static thread_local KeptLists<std::shared_ptr<Game_Battler>> summon_lists;
    const auto kept = summon_lists.take();
    std::vector<std::shared_ptr<Game_Battler>>& present = *kept;
    present = unit->summons;
    for (const auto& summon : present) {
      if (!summon || summon->get_dead() || summon->get_summoner() != &battler) continue;
      summon->set_hp(outlive ? summon->get_hp() : 0);
    }
    present.clear();
  }
  const bool summon = unit && unit->is_summon(&battler);
  if (summon) {
    remove_battlerSummon(battler);
  } else if (unit == &player_unit) {
    forget(&enemy_unit, battler.get_index());
  }
  const auto died = target_lists().take();
  died->push_back(&battler);
  execute_action_triggered_effects(*died, kDied);
}

void Scene_BattleBase::on_battler_resurrection(Game_Battler& battler) {
  // One turn entry per battler: a turn it still holds gives way to the new one.
  std::vector<float> held;
  for (const auto& [key, entry] : timeline) {
    if (entry->battler == battler.battle_index && entry->type == BattleEvent_Type::BattlerTurn) held.push_back(key);
  }
  for (float key : held) battle_event_list_remove(key);
  battler.next_turn_time = std::max(last_turn_time + kRevivalDelay * battler.get_cons_f(), clock_time());
  AddBattlerTurn(battler);
}

// ---- Summons ----

void Scene_BattleBase::remove_battlerSummon(Game_Battler& summon) {
  forget(summon.get_opponents_unit(), summon.get_index());
}

void Scene_BattleBase::AddSummon(Game_Unit& unit, std::shared_ptr<Game_Battler> summon, bool with_turn) {
  Game_Battler& battler = *summon;
  joined_.push_back(summon);
  adopt(battler);
  perks->checkForUpgradeSummonStats(unit, battler);
  if (online_battle && rules_->has_perk_effect(unit, kSummonMightPerk)) {
    const int32_t base = &unit == &player_unit ? player_summon_base : enemy_summon_base;
    battler.set_mig(battler.get_mig() + base);
  }
  battler.death_booked = false;
  battler.extra_turn_due = false;
  // Joining the unit numbers the summon and refreshes the unit's passive states.
  unit.add_summon(std::move(summon));
  if (!with_turn) return;
  battler.battle_index = static_cast<int32_t>(battlers.size());
  battlers.push_back(&battler);
  battler.next_turn_time = now + 1.0f + static_cast<float>(random.NextDouble());
  AddBattlerTurn(battler);
}

void Scene_BattleBase::cleanDeadSummon() {
  // Asked at every turn of the party: most of the time no summon has fallen.
  const auto fallen_summon = [](Game_Battler* b) { return b->get_hp() <= 0 && b->as_summon(); };
  if (std::none_of(battlers.begin(), battlers.end(), fallen_summon)) return;
  std::vector<Game_Battler*> gone;
  for (Game_Battler* battler : std::vector(battlers)) {
    if (battler->get_hp() > 0) continue;
    Game_Summon* summon = battler->as_summon();
    if (!summon) continue;
    const int32_t index = summon->battle_index;
    remove_battler_entries(index);
    for (const auto& [key, entry] : timeline) {
      if (entry->battler > index) --entry->battler;
    }
    for (Game_Battler* other : battlers) {
      if (other->battle_index > index) --other->battle_index;
    }
    Game_Unit* unit = summon->get_friends_unit();
    const int32_t place = summon->get_index();
    if (unit) {
      unit->remove_summon(summon);
      // In place: places and hate change nobody's membership.
      const int32_t count = unit->member_count();
      for (int32_t i = 0; i < count; ++i) {
        Game_Battler* member = unit->member(i);
        if (member->get_index() > place) member->set_index(member->get_index() - 1);
      }
      if (Game_Unit* opponents = unit->get_opponent()) {
        const int32_t opponents_count = opponents->member_count();
        for (int32_t i = 0; i < opponents_count; ++i) {
          Game_Battler* member = opponents->member(i);
          if (Game_Enemy* enemy = member ? member->as_enemy() : nullptr) enemy->removeHate(place);
        }
      }
    }
    gone.push_back(summon);
    on_unit_changed();
  }
  std::erase_if(battlers, [&](Game_Battler* b) { return std::find(gone.begin(), gone.end(), b) != gone.end(); });
  for (Game_Battler* battler : gone) {
    release(*battler);
    std::erase_if(joined_, [&](const auto& held) { return held.get() == battler; });
  }
}

void Scene_BattleBase::PerksProcessing(Game_Unit& unit) {
  const std::vector<std::shared_ptr<Game_Battler>> summons = perks->checkForSummonPerks(unit);
  const int32_t base = static_cast<int32_t>(summons.size()) + 4;
  (&unit == &player_unit ? player_summon_base : enemy_summon_base) = base;
  for (const auto& summon : summons) AddSummon(unit, summon, false);
  if (!online_battle) return;
  // In place: raised stats change nobody's membership.
  const int32_t count = unit.member_count();
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* member = unit.member(i);
    if (!unit.is_summon(member)) perks->checkForStatsUpgrade(unit, *member);
  }
}

void Scene_BattleBase::perk_chain_reaction_processing(Game_Battler& killer, Game_Battler& victim) {
  // Asked after every hit: most hits kill nobody, which is told before the killer's perks are.
  if (!online_battle || !victim.get_dead() || &victim == &killer || killer.get_dead()) return;
  Game_Unit* unit = killer.get_friends_unit();
  if (!unit || !rules_->has_perk_effect(*unit, kChainReactionPerk)) return;
  for (const BattlePerkHooks::ChainReaction& effect : perks->chainReactions(*unit)) {
    if (effect.kind == 0) {
      // One extra turn, taken when the killer's own turn ends (this one, or the next when the kill
      // came from a reaction or a cast), however many kills won it.
      if (killer.extra_turn_due) continue;
      killer.extra_turn_due = true;
      perks->chainReactionFired(*unit, effect);
      unit->get_perks().log_perk_text(Game_Perks::kChainReactionText);
    } else if (effect.kind == 1) {
      const RPG::Enemy* record = enemy_record(effect.enemy_id);
      if (!record) continue;
      pending_summons.push_back(std::make_shared<Game_Summon>(*record, nullptr, unit));
      perks->chainReactionFired(*unit, effect);
    }
  }
}
