/*
 * Changes who leads the party and keeps the leader's stat bonuses in step. The bonuses are read
 * from whoever stands at place 0, so a swap takes them off all members, exchanges the two ids and
 * then adds those of the new leader. A temporary leader is an ordinary swap whose place is
 * remembered, and swapping the same two places again undoes it.
 */
#include <utility>

#include "app/globals.h"
#include "map/game_player.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/battler_fractions.h"

void Game_Party::switch_order(int32_t a, int32_t b) {
  // Both places are checked before anything changes: a bad index throws here with bonuses and
  // order untouched.
  int32_t& first = actors.at(static_cast<size_t>(a));
  int32_t& second = actors.at(static_cast<size_t>(b));
  const bool leader_changes = a == 0 || b == 0;
  // This must precede the swap; afterwards place 0 would hold the new leader, and the wrong
  // bonuses would be subtracted.
  if (leader_changes) remove_leader_bonus();
  std::swap(first, second);
  if (!leader_changes) return;
  add_leader_bonus();
  if (Globals::game_player) {
    const Game_Actor& leader = *actor(0);
    Globals::game_player->character_name = leader.character_name;
    Globals::game_player->character_index = leader.character_index;
  }
  set_leader_variable();
}

void Game_Party::set_temp_leader(int32_t actor_id, int32_t frames) {
  auto it = std::find(actors.begin(), actors.end(), actor_id);
  temp_leader_index = it == actors.end() ? -1 : static_cast<int32_t>(it - actors.begin());
  // Someone absent (-1) or already leading (0) needs no swap, and the timer is left as it was.
  if (temp_leader_index <= 0) return;
  switch_order(temp_leader_index, 0);
  if (Globals::game_player) Globals::game_player->animation_id = kLeaderChangeAnimation;
  temp_leader_timer = frames;
}

// Swaps by place, not by actor, so it relies on the order set_temp_leader left. Members 1, 2, 3
// with 3 leading stand as 3, 2, 1, and swapping places 2 and 0 again gives 1, 2, 3.
void Game_Party::restore_leader() {
  if (temp_leader_index <= 0) return;
  switch_order(temp_leader_index, 0);
  if (Globals::game_player) Globals::game_player->animation_id = kLeaderChangeAnimation;
  temp_leader_index = -1;
  temp_leader_timer = 0;
}

void Game_Party::apply_leader_bonus(int32_t sign) {
  const Game_Actor* leader = actor(0);
  if (!leader) return;
  const auto bonuses = leader->leader_bonuses(leader->leader_level);
  for (Game_Actor* member : get_actor_members()) {
    // The filled shares of hp and mp are taken before the stats change and applied to the new
    // maxima afterwards. A member at 50 of 100 whose maximum becomes 120 ends at 60, not at 50.
    const float hp_ratio = BattlerFractions::Fraction(member->hp, member->get_base_maxhp() + member->maxhp_plus);
    const float mp_ratio = BattlerFractions::Fraction(member->mp, member->get_base_maxmp() + member->maxmp_plus);
    // A bonus names its stat by position in this array, so the order here must match the stat
    // numbers. Numbers outside the range are skipped.
    int32_t* extras[] = {&member->mig_plus, &member->luk_plus, &member->cha_plus, &member->ski_plus,
                         &member->hea_plus, &member->cons_plus, &member->rfx_plus, &member->agi_plus};
    for (const auto& [stat, amount] : bonuses) {
      if (stat >= 0 && stat < Game_Battler::kStatCount) *extras[stat] += sign * amount;
    }
    member->set_hp(BattlerFractions::Scaled(hp_ratio, member->get_base_maxhp() + member->maxhp_plus, 0.5));
    member->set_mp(BattlerFractions::Scaled(mp_ratio, member->get_base_maxmp() + member->maxmp_plus, 0.5));
  }
}

void Game_Party::add_leader_bonus() { apply_leader_bonus(1); }
void Game_Party::remove_leader_bonus() { apply_leader_bonus(-1); }

void Game_Party::actor_reset_leader_passive() {
  // The old extras are cleared for all members first, so the bonus is not added on top of one
  // already there.
  for (Game_Actor* member : get_actor_members()) member->clear_extra_values();
  add_leader_bonus();
}
