/*
 * Links quest levels into a doubly linked chain and works out how far a level has come from its
 * objectives' counts, the quest level stored for its name in the party's unlocks, and the earlier
 * levels reached through previous.
 */
#include "state/game_sidequest.h"

#include <algorithm>

#include "app/globals.h"
#include "state/game_party.h"
#include "state/party_unlocks.h"

Game_Sidequest::Game_Sidequest(std::string name_, std::string description_,
                               std::vector<Sidequest_Objective> objectives_, std::vector<Sidequest_Reward> rewards_)
    : objectives(std::move(objectives_)),
      rewards(std::move(rewards_)),
      name(std::move(name_)),
      description(std::move(description_)) {}

// The walk starts from any level and ends at the last one. The level passed in must not be in this
// chain yet, or the links would form a loop.
void Game_Sidequest::Chain(Game_Sidequest& other) {
  Game_Sidequest* last = this;
  while (last->next) last = last->next;
  other.level = last->level + 1;
  other.previous = last;
  last->next = &other;
}

bool Game_Sidequest::get_isEnabled() const {
  // With 2 stored for the name, only level 3 is enabled.
  return level == Globals::game_party->party_unlocks->get_quest_level(name) + 1;
}

float Game_Sidequest::getCompletion() const {
  if (completed) return 1.0f;
  if (!get_isEnabled()) return 0.0f;
  int32_t asked = 0, done = 0;
  for (const Sidequest_Objective& objective : objectives) {
    asked += objective.amount;
    done += objective.get_done();
    if (objective.type != Sidequest_Objective::Objective_Type::KillTagged &&
        objective.type != Sidequest_Objective::Objective_Type::KillEnemy)
      continue;
    // Kills counted toward an earlier level of the chain are not counted again.
    for (const Game_Sidequest* earlier = previous; earlier; earlier = earlier->previous)
      for (const Sidequest_Objective& before : earlier->objectives)
        if (before.type == objective.type && before.id == objective.id) done -= before.amount;
  }
  if (asked == 0) return 1.0f;
  // When 10 kills are asked, get_done gives 12 and an earlier level asked for 5 of the same id,
  // this is (12 - 5) / 10 = 0.7.
  return std::min(static_cast<float>(done) / static_cast<float>(asked), 1.0f);
}
