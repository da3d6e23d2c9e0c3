// Game data: switches, self switches, the event timer, party members and the
// system settings (battle music, the battle-end jingle, and whether saving, the
// menu and encounters are allowed).
#include <algorithm>

#include "app/globals.h"
#include "battle/wrap32.h"
#include "data/audio_file.h"
#include "map/game_event.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_self_switches.h"
#include "state/game_switches.h"
#include "state/game_system.h"

namespace InterpreterCommands {

namespace {

// The audio value of parameter `index`, which must be of kind T.
template <class T>
const T& audio_of_kind(const Params& params, size_t index) {
  const auto* audio = dynamic_cast<const T*>(&audio_param(params, index));
  if (!audio) throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " is another kind of sound");
  return *audio;
}

}  // namespace

// Switches [0] to [1] on (when [2] is 0) or off; ids past the last switch are
// left alone.
bool command_121(Game_Interpreter&, const Params& params) {
  const int32_t first = int_param(params, 0);
  const int32_t last = std::min(int_param(params, 1), Game_Switches::kMaxId);
  const bool value = int_param(params, 2) == 0;
  for (int32_t id = first; id <= last; ++id) Globals::game_switches->set_Item(id, value);
  request_map_refresh();
  return true;
}

// Self switch [0] of the event that started this list; lists of common events
// have none.
bool command_123(Game_Interpreter& interpreter, const Params& params) {
  const char16_t letter = letter_param(params, 0);
  const bool value = int_param(params, 1) == 0;
  const int32_t event_id = interpreter.starting_event_id;
  if (event_id >= 1) {
    Globals::game_self_switches->setData(SelfSwitchKey(interpreter.map_id, event_id, letter), value);
    Game_Map* map = Globals::game_map.get();
    const int32_t slot = letter - u'A';
    if (map && map->map_id == interpreter.map_id && slot >= 0 && slot < 4) {
      auto it = map->events.find(event_id);
      if (it != map->events.end() && it->second) it->second->self_switch_cache[static_cast<size_t>(slot) + 4] = value;
    }
  }
  request_map_refresh();
  return true;
}

// Starts the timer with [1] seconds when [0] is 0; stops it otherwise.
bool command_124(Game_Interpreter&, const Params& params) {
  Game_System& system = *Globals::game_system;
  if (int_param(params, 0) != 0) {
    system.timer_working = false;
    return true;
  }
  system.timer = Wrap32::mul(int_param(params, 1), frame_rate());
  system.timer_working = true;
  return true;
}

// Adds actor [0] to the party ([1] 0; set up afresh first when [2] is 1) or
// removes it; an actor the database does not have is left alone.
bool command_129(Game_Interpreter&, const Params& params) {
  const int32_t id = int_param(params, 0);
  Game_Actor* actor = actor_in_slot(id);
  if (!actor) return true;
  Game_Party& party = *Globals::game_party;
  if (int_param(params, 1) != 0) {
    party.remove_actor(id);
  } else {
    if (int_param(params, 2) == 1) actor->setup(id);
    party.add_actor(id);
  }
  request_map_refresh();
  return true;
}

bool command_132(Game_Interpreter&, const Params& params) {
  Globals::game_system->set_battle_bgm(audio_of_kind<RPG::BGM>(params, 0));
  return true;
}

bool command_133(Game_Interpreter&, const Params& params) {
  Game_System::set_battle_end_me(audio_of_kind<RPG::ME>(params, 0));
  return true;
}

// Saving, the menu and encounters: 0 forbids, anything else allows.
bool command_134(Game_Interpreter&, const Params& params) {
  Globals::game_system->save_disabled = int_param(params, 0) == 0;
  return true;
}

bool command_135(Game_Interpreter&, const Params& params) {
  Globals::game_system->menu_disabled = int_param(params, 0) == 0;
  return true;
}

bool command_136(Game_Interpreter&, const Params& params) {
  Globals::game_system->encounter_disabled = int_param(params, 0) == 0;
  Globals::game_player->make_encounter_count();
  return true;
}

}  // namespace InterpreterCommands
