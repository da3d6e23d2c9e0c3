#pragma once
// A headless game object with the sample content's database loaded into the hub: what a suite
// needs that works on records and a new game but shows no scene. Made once per suite; going, it
// resets the hub and the resource cache.
#include <memory>

namespace platform {
class Game;
}  // namespace platform
namespace RPG {
class MyContentManager;
}  // namespace RPG

namespace harness {

class SampleDatabase {
 public:
  SampleDatabase();
  ~SampleDatabase();
  SampleDatabase(const SampleDatabase&) = delete;
  SampleDatabase& operator=(const SampleDatabase&) = delete;

  platform::Game& game() { return *game_; }
  RPG::MyContentManager& content() { return *content_; }

 private:
  std::unique_ptr<platform::Game> game_;
  std::unique_ptr<RPG::MyContentManager> content_;
};

}  // namespace harness
