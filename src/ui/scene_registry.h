#pragma once
// The scenes the map scene can be asked for through Game_Temp's next_scene, each with its request
// text, and the factories that make them. Each scene's own code registers its factory at start-up;
// a request whose scene has no factory yet is logged and dropped, never an error. Game thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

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
};

namespace SceneRegistry {

using Factory = std::function<std::unique_ptr<Scene_Base>()>;

// The request text of a kind, as it is stored in next_scene.
std::string_view request_text(SceneRequest kind);
// The kind a request text names; none for an empty or unknown text.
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
