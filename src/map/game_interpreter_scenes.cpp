// Requests for the scenes the map hands over to: battle, shop, name input, menu, save, game over.
#include "app/globals.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "state/game_temp.h"
#include "ui/scene_registry.h"

namespace InterpreterCommands {

// Asks for the save screen; the event goes on with the next command once the map is back.
bool command_352(Game_Interpreter& interpreter, const Params&) {
  Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(SceneRequest::Save)));
  ++interpreter.index;
  return false;
}

// Asks for the game-over scene and stays on this command until the scene changes.
bool command_353(Game_Interpreter&, const Params&) {
  Globals::game_temp->set_next_scene(Game_Temp::kGameOverSceneRequest);
  return false;
}

bool command_354(Game_Interpreter&, const Params&) {
  throw Game_Interpreter::ContentError("returning to the title is not supported");
}

}  // namespace InterpreterCommands
