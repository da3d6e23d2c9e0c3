// The actor in battle: its automatic-battle rules, its collapse, and the hate its healing stirs.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/battle_rules.h"
#include "battle/game_enemy.h"
#include "data/enemy_action.h"
#include "data/sound_manager.h"
#include "state/game_actor.h"
#include "state/game_class.h"
#include "state/game_unit.h"

std::vector<RPG::Enemy_Action> Game_Actor::get_all_actions() const {
  const Game_Class* game_class = get_game_class();
  return game_class ? game_class->auto_actions : std::vector<RPG::Enemy_Action>{};
}

const std::vector<RPG::Enemy_Action>* Game_Actor::kept_actions() const {
  const Game_Class* game_class = get_game_class();
  return game_class ? &game_class->auto_actions : nullptr;
}

void Game_Actor::perform_collapse() {
  if (!battle_provider_of(rules).in_battle() || !get_dead()) return;
  collapse = true;
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_actor_collapse();
}

void Game_Actor::execute_damage(Game_Battler* user) {
  // Only a heal stirs the troop's hate: the troop is looked up for that alone.
  Game_Unit* troop = hp_damage < 0 && user ? battle_provider_of(rules).unit_of_side(1) : nullptr;
  if (troop) {
    // The hp the heal really restores.
    const auto restored = static_cast<int32_t>(
        std::max<int64_t>(0, std::min<int64_t>(get_maxhp(), int64_t{hp} - hp_damage) - hp));
    const std::vector<Game_Battler*> enemies = troop->get_existing_members();
    const auto n = static_cast<int32_t>(enemies.size());
    if (user->get_friends_unit() == troop && user->as_enemy()) user->add_hate(get_index(), -restored);
    if (n > 0) {
      const bool healer_is_party = user->get_friends_unit() == battle_provider_of(rules).unit_of_side(0);
      const int32_t share = (healer_is_party ? restored : -restored) / n;
      for (Game_Battler* enemy : enemies) {
        if (enemy->as_enemy()) enemy->add_hate(get_index(), share);
      }
    }
  }
  Game_Battler::execute_damage(user);
}
