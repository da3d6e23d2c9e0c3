#pragma once
// The devices and services the game object sets up at start: the graphics device and its owner,
// the content manager, the sprite batch, graphics management, input, sound, the fonts and the two
// random generators. One object; a reset drops it whole, in the order of its fields.
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Game;
class GraphicsDevice;
class SpriteFont;
}  // namespace platform

namespace RPG {
class MyContentManager;
class SoundManager;
}  // namespace RPG

class GraphicsManagement;
class InputHelper;
class MySpriteBatch;
class Random;

// Destroyed only where Random is complete (the hub's own file).
struct HubServices {
  std::shared_ptr<GraphicsManagement> graphics;
  std::shared_ptr<InputHelper> input;
  std::shared_ptr<RPG::SoundManager> sound_manager;
  MySpriteBatch* sprite_batch = nullptr;
  platform::GraphicsDevice* graphics_device = nullptr;
  platform::Game* graphics_device_manager = nullptr;
  RPG::MyContentManager* content = nullptr;
  std::vector<std::shared_ptr<platform::SpriteFont>> fonts;
  std::string font_name;
  std::array<std::shared_ptr<platform::SpriteFont>, 9> font_table;
  // The rules' generator: battles, encounters, drops and every other outcome of play draw from it.
  std::unique_ptr<Random> random;
  // The presentation generator: particles, the random steps of map characters, the party's equip
  // cues. Never the rules' generator, so what the screen shows cannot shift a battle's outcome.
  std::unique_ptr<Random> presentation_random;
};
