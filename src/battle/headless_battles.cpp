#include "battle/headless_battles.h"

#include <memory>
#include <string>
#include <utility>

#include "battle/battle_invariants.h"
#include "battle/battle_rules.h"
#include "battle/game_perks.h"
#include "battle/online_perks.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_class_slot.h"
#include "state/game_party.h"
#include "state/game_troop.h"
#include "data/game_database.h"
#include "data/troop.h"
#include "util/random.h"

namespace HeadlessBattles {

void EquipFirstSkills(Game_Party& party) {
  for (Game_Actor* actor : party.get_actor_members()) {
    Game_Class* game_class = actor->get_game_class();
    if (game_class && !game_class->learned_skills.empty() && !game_class->active_slots().empty()) {
      game_class->equip_skill(game_class->learned_skills.front(), 0, Game_Class_Slot::Active);
    }
  }
}

namespace {

std::string perk_list(const std::vector<int32_t>& perks) {
  std::string text;
  for (int32_t id : perks) text += (text.empty() ? "" : " ") + std::to_string(id);
  return text;
}

// The runner fights every battle with one troop, as the game does with its own: set up afresh for
// each battle, with new perks and nothing kept from the battle before. Making and freeing a troop
// for every battle cost the runner a twentieth of its time.
class RunnerTroop {
 public:
  RunnerTroop() : troop_(take()) {
    troop_->graphic_variants.clear();
    troop_->opponent = nullptr;
    troop_->resource_changes.clear();
    troop_->opponent_key.clear();
    troop_->opponent_data.reset();
    troop_->reset_perks();
  }
  // The enemies go with the battle; the troop waits for the next one.
  ~RunnerTroop() {
    troop_->enemies.clear();
    troop_->summons.clear();
    troop_->opponent = nullptr;
    spare() = std::move(troop_);
  }
  RunnerTroop(const RunnerTroop&) = delete;
  RunnerTroop& operator=(const RunnerTroop&) = delete;

  Game_Troop& operator*() const { return *troop_; }

 private:
  // One spare troop per thread; a battle played inside another (none does) would make its own.
  static std::unique_ptr<Game_Troop>& spare() {
    static thread_local std::unique_ptr<Game_Troop> kept;
    return kept;
  }
  static std::unique_ptr<Game_Troop> take() {
    std::unique_ptr<Game_Troop> troop = std::move(spare());
    return troop ? std::move(troop) : std::make_unique<Game_Troop>();
  }

  std::unique_ptr<Game_Troop> troop_;
};

}  // namespace

std::vector<int32_t> PlayableTroops(const Game_Database& database) {
  std::vector<int32_t> ids;
  for (size_t i = 0; i < database.troops.size(); ++i) {
    const auto id = static_cast<int32_t>(i + 1);
    if (id == Game_Troop::kOnlineTroop || !database.troops[i] || database.troops[i]->members.empty()) continue;
    ids.push_back(id);
  }
  return ids;
}

Played Play(const Game_Database& database, Game_Party& party, int32_t troop_id, int32_t seed, int64_t step_cap,
            BattleInvariants* invariants) {
  for (Game_Actor* actor : party.get_actor_members()) {
    actor->clear_states(true);
    actor->recover_all();
  }
  const RunnerTroop kept;
  Game_Troop& troop = *kept;
  troop.setup(troop_id);
  Random rules(seed);
  BattleListener quiet;
  Scene_BattleHeadless battle(database, party, troop, rules, quiet, step_cap);
  if (invariants) {
    invariants->start("troop " + std::to_string(troop_id) + " seed " + std::to_string(seed) + " offline");
    battle.invariants = invariants;
  }
  const Scene_BattleHeadless::Result result = battle.Play();
  // The battle ends here: its skills go to the caller without a copy.
  return {result,       battle.event_hash, battle.processed_entries, battle.steps, battle.last_skill_used != nullptr,
          std::move(battle.skills_used)};
}

Played PlayOnline(const Game_Database& database, Game_Party& party, int32_t troop_id,
                  const std::vector<int32_t>& troop_perks, int32_t seed, int64_t step_cap,
                  const std::function<void(Scene_BattleHeadless&)>& inspect, BattleInvariants* invariants) {
  const RunnerTroop kept;
  Game_Troop& troop = *kept;
  troop.setup(troop_id);
  Game_Perks& troop_side = troop.get_perks();
  for (int32_t slot = 0; slot < Game_Perks::slot_count; ++slot) {
    const size_t at = static_cast<size_t>(slot);
    troop_side.equipPerk(at < troop_perks.size() ? troop_perks[at] : 0, slot);
  }
  party.start_online_battle();
  Random rules(seed);
  BattleListener quiet;
  Scene_BattleHeadless battle(database, party, troop, rules, quiet, step_cap);
  battle.online_battle = true;
  if (invariants) {
    invariants->start("troop " + std::to_string(troop_id) + " seed " + std::to_string(seed) + " online, party perks " +
                      perk_list(party.get_perks().createTotalPerksList()) + ", troop perks " + perk_list(troop_perks));
    battle.invariants = invariants;
  }
  start_online_perks(party, troop);
  const Scene_BattleHeadless::Result result = battle.Play();
  if (inspect) inspect(battle);
  end_online_perks(party, troop);
  party.summons.clear();
  party.restore_actor_data_after_online_battle();
  party.remove_states_battle();
  party.update_passive_skills_states();
  // The battle ends here: its skills go to the caller without a copy.
  return {result,       battle.event_hash, battle.processed_entries, battle.steps, battle.last_skill_used != nullptr,
          std::move(battle.skills_used)};
}

}  // namespace HeadlessBattles
