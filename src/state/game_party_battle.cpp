#include <climits>

#include "battle/battle_rules.h"
#include "battle/game_enemy.h"
#include "battle/wrap32.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "util/ext_generic.h"
#include "util/kept_lists.h"

namespace {
// The state every member loses before an online battle.
constexpr int32_t kOnlineRemovedState = 20;
}  // namespace

Game_Battler* Game_Party::smart_target(Game_Battler* subject, Random& random) {
  // Every enemy turn asks: the battler says whether it is an enemy, without a cast that searches
  // its type.
  if (Game_Enemy* enemy = subject ? subject->as_enemy() : nullptr) {
    // The members go into a list kept for that.
    static thread_local KeptLists<Game_Battler*> member_lists;
    const auto kept = member_lists.take();
    std::vector<Game_Battler*>& list = *kept;
    const int32_t count = member_count();
    for (int32_t i = 0; i < count; ++i) list.push_back(member(i));
    if (Game_Battler* hated = enemy->targetWithHate(list)) return hated;
  }
  return Game_Unit::smart_target(subject, random);
}

std::vector<int32_t> Game_Party::make_exp(int32_t troop_exp) const {
  const float shared = static_cast<float>(Wrap32::mul(4, troop_exp));
  const float count = static_cast<float>(actors.size());
  std::vector<int32_t> earned;
  for (size_t i = 0; i < actors.size(); ++i) {
    if (actor(static_cast<int32_t>(i))->get_level() >= Game_Actor::max_level) {
      earned.push_back(0);
      continue;
    }
    const float factor = i == 0 ? kLeaderExpFactor : 1.0f;
    const float product = shared * factor;
    earned.push_back(Ext_Generic::truncate_to_int(static_cast<double>(product / count)));
  }
  return earned;
}

void Game_Party::battle_recovery() {
  for (Game_Actor* member : get_actor_members()) {
    if (!member->hidden && member->hp == 0 && !member->immortal) member->hp = 1;
  }
  clear_actions();
  summons.clear();
  if (battle_provider(nullptr).is_online_battle()) restore_actor_data_after_online_battle();
  // A member back on its feet is no longer fallen: it loses the death state, or it would count as
  // standing and never act in the next battle.
  for (Game_Actor* member : get_actor_members()) {
    if (member->hp > 0 && member->state(Game_Battler::kDeathState))
      member->remove_state(Game_Battler::kDeathState, INT_MAX, nullptr);
  }
  remove_states_battle();
  update_passive_skills_states();
}

void Game_Party::start_online_battle() {
  online_saved_hp.clear();
  online_saved_mp.clear();
  // The members are walked in place: none joins or leaves below.
  const int32_t count = member_count();
  for (int32_t i = 0; i < count; ++i) {
    online_saved_hp.push_back(member(i)->hp);
    online_saved_mp.push_back(member(i)->mp);
  }
  for (int32_t i = 0; i < count; ++i) member(i)->remove_state(kOnlineRemovedState, 10, nullptr);
  for (int32_t i = 0; i < count; ++i) {
    Game_Battler* battler = member(i);
    battler->recover_all();
    // Full hp raise a member that had fallen before: without the death state, or it would stand
    // in the battle without ever falling (its hits to 0 hp no longer kill it) or acting right.
    if (battler->hp > 0 && battler->state(Game_Battler::kDeathState))
      battler->remove_state(Game_Battler::kDeathState, INT_MAX, nullptr);
    battler->set_mp(0);
  }
}

void Game_Party::restore_actor_data_after_online_battle() {
  const std::vector<Game_Actor*> list = get_actor_members();
  for (size_t i = 0; i < list.size() && i < online_saved_hp.size() && i < online_saved_mp.size(); ++i) {
    list[i]->hp = online_saved_hp[i];
    list[i]->mp = online_saved_mp[i];
    // Its hp from before the battle puts a member that fell in it back on its feet.
    if (list[i]->hp > 0 && list[i]->state(Game_Battler::kDeathState))
      list[i]->remove_state(Game_Battler::kDeathState, INT_MAX, nullptr);
    // One that had fallen before the battle is fallen again, as it was.
    if (list[i]->get_dead() && !list[i]->state(Game_Battler::kDeathState))
      list[i]->add_state(Game_Battler::kDeathState, 1, nullptr);
  }
  restore_online_resources();
}
