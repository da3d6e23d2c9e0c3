// Actor commands: hp, mp, states, recovery, experience, level, characteristics, equipment, name,
// class and graphics of party members, and the vehicles' graphics. None of them waits.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "battle/wrap32.h"
#include "data/sound_manager.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "map/game_vehicle.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "ui/scene_map.h"

namespace InterpreterCommands {

namespace {

// Characteristic kinds of command 317.
constexpr int32_t kMaxHpKind = 0, kMaxMpKind = 1;
constexpr int32_t kFirstBonusKind = 10;
constexpr int32_t kLastBonusKind = kFirstBonusKind + Game_Battler::kStatCount - 1;

// The change of command [1], [2], [3] (or [2], [3], [4] from `first`).
int32_t change_amount(const Params& params, size_t first) {
  return Game_Interpreter::operate_value(int_param(params, first), int_param(params, first + 1),
                                         int_param(params, first + 2));
}

int32_t clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// Change hp of [0]: living targets only; unless [4] allows a knock-out, they keep at least 1.
bool command_311(Game_Interpreter&, const Params& params) {
  const int32_t value = change_amount(params, 1);
  const bool knock_out = bool_param(params, 4);
  for (Game_Actor* actor : Game_Interpreter::iterate_actor_id(int_param(params, 0))) {
    if (actor->get_dead()) continue;
    const int32_t before = actor->hp;
    const int64_t target = static_cast<int64_t>(before) + value;
    actor->set_hp(knock_out || target > 0 ? clamp32(target) : 1);
    actor->perform_collapse();
    if (auto* map_scene = dynamic_cast<Scene_Map*>(Globals::get_scene())) {
      map_scene->show_hp_change(Wrap32::sub(actor->hp, before), actor->get_index());
    }
  }
  if (Globals::game_party->get_all_dead()) Globals::game_temp->set_next_scene(Game_Temp::kGameOverSceneRequest);
  return true;
}

// Change mp of [0], the fallen included.
bool command_312(Game_Interpreter&, const Params& params) {
  const int32_t value = change_amount(params, 1);
  for (Game_Actor* actor : Game_Interpreter::iterate_actor_id(int_param(params, 0)))
    actor->set_mp(clamp32(int64_t{actor->mp} + value));
  return true;
}

// Add ([1] = 0) or remove state [2].
bool command_313(Game_Interpreter&, const Params& params) {
  const bool add = int_param(params, 1) == 0;
  const int32_t state = int_param(params, 2);
  for (Game_Actor* actor : Game_Interpreter::iterate_actor_id(int_param(params, 0))) {
    if (add) {
      actor->apply_state_add(state, 1, nullptr);
      actor->perform_collapse();
    } else {
      actor->remove_state(state, 1, nullptr);
    }
  }
  return true;
}

bool command_314(Game_Interpreter&, const Params& params) {
  for (Game_Actor* actor : Game_Interpreter::iterate_actor_id(int_param(params, 0))) actor->recover_all();
  return true;
}

// Change experience; [4] shows the level-ups.
bool command_315(Game_Interpreter&, const Params& params) {
  const int32_t value = change_amount(params, 1);
  const bool show = bool_param(params, 4);
  for (Game_Actor* actor : Game_Interpreter::iterate_actor_id(int_param(params, 0)))
    actor->change_exp(Wrap32::add(actor->exp, value), show);
  return true;
}

// Change level; [4] shows the level-ups.
bool command_316(Game_Interpreter&, const Params& params) {
  const int32_t value = change_amount(params, 1);
  const bool show = bool_param(params, 4);
  for (Game_Actor* actor : Game_Interpreter::iterate_actor_id(int_param(params, 0))) {
    actor->change_level(Wrap32::add(actor->get_level(), value), show);
  }
  return true;
}

// Change characteristic kind [1] of actor [0]: 0 maximum hp, 1 maximum mp, 2 to 5 might, constitution,
// charisma and agility, 10 to 17 the level-up bonus of each characteristic; 6 to 9 and below 0 nothing.
bool command_317(Game_Interpreter&, const Params& params) {
  const int32_t kind = int_param(params, 1);
  const int32_t value = change_amount(params, 2);
  if (kind > kLastBonusKind) throw Game_Interpreter::ContentError("characteristic kind " + std::to_string(kind));
  Game_Actor* actor = actor_in_slot(int_param(params, 0));
  if (!actor) return true;
  switch (kind) {
    case kMaxHpKind:
      actor->cached_maxhp = Wrap32::add(actor->cached_maxhp, value);
      break;
    case kMaxMpKind:
      actor->cached_maxmp = Wrap32::add(actor->cached_maxmp, value);
      break;
    case 2:
      actor->set_mig(Wrap32::add(actor->get_mig(), value));
      break;
    case 3:
      actor->set_cons(Wrap32::add(actor->get_cons(), value));
      break;
    case 4:
      actor->set_cha(Wrap32::add(actor->get_cha(), value));
      break;
    case 5:
      actor->set_agi(Wrap32::add(actor->get_agi(), value));
      break;
    default:
      if (kind >= kFirstBonusKind) {
        int32_t& bonus = actor->stat_bonus[static_cast<size_t>(kind - kFirstBonusKind)];
        bonus = Wrap32::add(bonus, value);
      }
  }
  return true;
}

bool command_318(Game_Interpreter&, const Params&) { return true; }

// Equip item [2] in slot [1] of actor [0], taken from the inventory.
bool command_319(Game_Interpreter&, const Params& params) {
  if (Game_Actor* actor = actor_in_slot(int_param(params, 0))) {
    actor->change_equip_by_id(int_param(params, 1), int_param(params, 2), false);
  }
  return true;
}

bool command_320(Game_Interpreter&, const Params& params) {
  if (Game_Actor* actor = actor_in_slot(int_param(params, 0))) actor->set_name(optional_string_param(params, 1));
  return true;
}

// Change class of actor [0] to [1].
bool command_321(Game_Interpreter&, const Params& params) {
  Game_Actor* actor = actor_in_slot(int_param(params, 0));
  if (!actor) return true;
  const int32_t class_id = int_param(params, 1);
  if (class_id < 1 || static_cast<size_t>(class_id) > Globals::data_classes.size()) {
    throw Game_Interpreter::ContentError("class id " + std::to_string(class_id));
  }
  if (Globals::data_classes[static_cast<size_t>(class_id) - 1]) actor->set_class_id(class_id);
  return true;
}

// Map graphic [1], [2] and face [3], [4] of actor [0]; the player shows the leader's graphic anew.
bool command_322(Game_Interpreter&, const Params& params) {
  if (Game_Actor* actor = actor_in_slot(int_param(params, 0))) {
    std::string character_name = optional_string_param(params, 1);
    const int32_t character_index = int_param(params, 2);
    std::string face_name = optional_string_param(params, 3);
    const int32_t face_index = int_param(params, 4);
    actor->character_name = std::move(character_name);
    actor->character_index = character_index;
    actor->face_name = std::move(face_name);
    actor->face_index = face_index;
  }
  if (Globals::game_player) Globals::game_player->refresh();
  return true;
}

// Graphic [1], [2] of vehicle [0]: 0 boat, 1 ship, anything else the airship.
bool command_323(Game_Interpreter&, const Params& params) {
  const int32_t vehicle = int_param(params, 0);
  const std::string& name = string_param(params, 1);
  const int32_t index = int_param(params, 2);
  Globals::game_map->vehicles.at(vehicle == 0 || vehicle == 1 ? static_cast<size_t>(vehicle) : 2)
      ->set_graphic(name, index);
  return true;
}

}  // namespace InterpreterCommands
