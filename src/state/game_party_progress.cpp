// The party's share of the progress records: steps, side-quest completions and the unlocks.
#include <memory>

#include "app/globals.h"
#include "state/game_party.h"
#include "state/game_sidequest.h"
#include "state/party_stats.h"
#include "state/party_unlocks.h"

void Game_Party::increase_steps() {
  ++steps;
  party_stats->set_steps(party_stats->get_steps() + 1);
}

void Game_Party::update_sidequest_state() {
  sidequest_completion_before = sidequest_completion;
  sidequest_completion.clear();
  for (const auto& quest : Globals::game_sidequests) sidequest_completion.push_back(quest->getCompletion());
  // Quests can have been added since the last call. Their earlier value is filled in as 0, so both
  // lists can be compared place by place.
  if (sidequest_completion_before.size() < sidequest_completion.size()) {
    sidequest_completion_before.resize(sidequest_completion.size(), 0.0f);
  }
}

void Game_Party::reset_quelpedia() {
  if (party_unlocks->get_isLegal()) return;
  // The new record is filled from the old one before it takes its place. The assignment destroys
  // the old object, so pointers or references to it must not be kept across this call.
  auto fresh = std::make_unique<Party_Unlocks>();
  party_unlocks->CopyTo(*fresh);
  party_unlocks = std::move(fresh);
}
