/*
 * Keeps the gains of a battle in one shared record and books its kills with the party. The gained
 * experience lives in ActorDrawing's array, while the part still to be counted is the record's
 * own, so set_experience and Clear have to change both together.
 */
#include "battle_ui/battle_results.h"

#include <algorithm>

#include "app/globals.h"
#include "data/enemy.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"
#include "ui/actor_drawing.h"

namespace KR {

BattleResults& BattleResults::shared() {
  static BattleResults record;
  return record;
}

std::vector<int32_t>& BattleResults::experience_gained() {
  std::vector<int32_t>& gained = ActorDrawing::battle_experience;
  // Only ever lengthens the array, so callers can index the first four positions even after a
  // shorter list was stored.
  if (gained.size() < kStartPositions) gained.resize(kStartPositions, 0);
  return gained;
}

void BattleResults::set_experience(const std::vector<int32_t>& gained) {
  experience_gained() = gained;
  remaining_experience.assign(gained.begin(), gained.end());
}

void BattleResults::Clear() {
  std::vector<int32_t>& gained = experience_gained();
  gained.assign(gained.size(), 0);
  remaining_experience.assign(remaining_experience.size(), 0.0f);
  dropped_items.clear();
  gold_gained = 0;
}

void BattleResults::record_kills(const std::vector<int32_t>& enemy_ids) {
  Game_Party* party = Globals::game_party.get();
  if (!party) return;
  Party_Unlocks* unlocks = party->party_unlocks.get();
  const auto& enemies = Globals::data_enemies;
  for (int32_t id : enemy_ids) {
    // Database ids start at 1, so id 1 is element 0; ids out of range and empty entries are
    // skipped.
    if (id < 1 || static_cast<size_t>(id) > enemies.size() || !enemies[static_cast<size_t>(id) - 1]) continue;
    const RPG::Enemy& enemy = *enemies[static_cast<size_t>(id) - 1];
    if (!unlocks) continue;
    const auto index = static_cast<size_t>(id) - 1;
    if (index < unlocks->enemy_counters.size()) ++unlocks->enemy_counters[index];
    unlocks->add_kills(enemy.name);
    for (const std::string& tag : enemy.tags) unlocks->add_kills(tag);
  }
  // Runs once after the loop, when the counters hold all the kills of the battle.
  party->update_sidequest_state();
}

}  // namespace KR
