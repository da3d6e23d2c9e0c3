// The actor's combat statistics that the battler's state changes raise.
#include "state/actor_stats.h"
#include "state/game_actor.h"

void Game_Actor::count_status_gotten(int32_t held) {
  stats->set_statuses_gotten(stats->get_statuses_gotten() + 1);
  if (held > stats->get_max_statuses_gotten()) stats->set_max_statuses_gotten(held);
}

void Game_Actor::count_status_inflicted() { stats->set_statuses_inflicted(stats->get_statuses_inflicted() + 1); }

// Removing the death state brings a party member back.
void Game_Actor::count_status_removed(bool revived) {
  stats->set_statuses_removed(stats->get_statuses_removed() + 1);
  if (revived) stats->set_party_members_resurrected(stats->get_party_members_resurrected() + 1);
}
