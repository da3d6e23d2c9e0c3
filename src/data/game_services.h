#pragma once
// What the game object hands to the resource cache and the hub at start-up: the device, the
// object that manages the back buffer, the shared sprite batch and the game's content manager.

namespace platform {
class ContentManager;
class Game;
class GraphicsDevice;
class SpriteBatch;
}  // namespace platform

namespace RPG {

struct GameServices {
  platform::GraphicsDevice* graphics_device = nullptr;
  platform::Game* graphics_device_manager = nullptr;
  platform::SpriteBatch* sprite_batch = nullptr;  // the game's MySpriteBatch
  platform::ContentManager* content = nullptr;    // the game's RPG::MyContentManager
};

}  // namespace RPG
