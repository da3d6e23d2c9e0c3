#pragma once
// Every scene the game makes apart from the start-up chain, and the factories that make them. Most
// can be asked for through Game_Temp's next_scene by their request text; the others are made by
// the game itself. Each scene's own code registers its factory at start-up; a request whose scene
// has no factory yet is logged and dropped, never an error. Game thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class Scene_Base;
namespace Common {
class Log;
}

enum class SceneRequest {
  Menu,
  ClassChange,
  Shop,
  SkillShop,
  Save,
  Battle,
  GameOver,
  Null,
  Victory,
  Messages,
  Chat,
  OpponentChoice,
  Arena,
  Ladder,
  Benchmark,
  // Left pending for the save loader.
  Load,
  // Left pending for the developer menu.
  Developer,
  // The menu interface asked for by a script line.
  Interface,

  // Made by the game only; no request text names them.
  // The map scene that a new game, a load and the end of the null or game-over scene enter.
  Map,
  // The save and the load screen of the pause menu's developer entries, and the message log.
  PauseSave,
  PauseLoad,
  Log,
  // The first scene of the process, and the content download between the loading scene and the
  // language choice at start-up.
  PreLoading,
  ContentDownload,
  // The results of a ranked online battle the server confirmed, called over the battle.
  OnlineVictory,
  // The server's news, over the map scene that a new game or a load enters.
  ChangeLog,
};

namespace SceneRegistry {

using Factory = std::function<std::unique_ptr<Scene_Base>()>;

// The request text of a kind, as it is stored in next_scene (for kinds made by the game only, the
// name it is logged under).
std::string_view request_text(SceneRequest kind);
// Every kind, in declaration order.
std::vector<SceneRequest> kinds();
// The kind a request text names; none for an empty or unknown text and for the kinds the game
// makes only.
std::optional<SceneRequest> parse(std::string_view text);

// Registers (or with an empty factory, removes) the factory of a kind.
void set_factory(SceneRequest kind, Factory factory);
bool has_factory(SceneRequest kind);
// A new scene of that kind; null, with a log line, when no factory is registered.
std::unique_ptr<Scene_Base> make(SceneRequest kind);
// Forgets every factory (tests).
void clear();
// Where requests without a factory are reported; none while unset.
void set_log(Common::Log* log);

}  // namespace SceneRegistry
