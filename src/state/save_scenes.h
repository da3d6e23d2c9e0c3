#pragma once
// What the save code asks of the scene layer. Saving and loading never push scenes or show windows
// themselves: the scene layer implements this and hands it to LoadSaveUtilities::set_scenes at
// start-up. Game thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene_Base;

class SaveScenes {
 public:
  virtual ~SaveScenes() = default;

  // A new map scene: the scene a load or a new game enters.
  virtual std::unique_ptr<Scene_Base> make_map_scene() = 0;
  // Ends every scene and enters a new map scene.
  virtual void enter_map() = 0;
  // Whether saving is allowed now (the save screen's rule).
  virtual bool can_save() = 0;
  // Asks the player a question; `answer` gets the index of the chosen entry.
  virtual void ask(const std::string& text, const std::vector<std::string>& choices,
                   std::function<void(int32_t)> answer) = 0;
  // Tells the player that something failed (a save that could not be written).
  virtual void show_error(const std::string& text) = 0;
  // Shows that an operation runs (while a slot change checks its saves).
  virtual void show_busy() = 0;
};
