#include "battle/game_battle_action.h"

void Game_BattleAction::clear() {
  guard_length = 0;
  kind = 0;
  basic = -1;
  skill_id = 0;
  item_id = 0;
  target_index = -1;
  forcing = false;
  reaction = false;
  targets.clear();
  own_skill_id = 0;
}
