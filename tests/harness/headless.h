#pragma once
// Test harness: boots a game object headless (SDL offscreen video on Mesa, dummy audio), steps it,
// feeds it touches and keys through the window's event queue, and reads back drawn pixels.
#include <memory>
#include <string>
#include <vector>

#include "platform/game.h"
#include "platform/input.h"
#include "platform/math_types.h"

namespace harness {

// Options for a headless game that keeps every drawn frame.
platform::GameOptions HeadlessOptions(int width = 1088, int height = 832);

// The sample game's content root, as built next to the tests.
std::string ContentRoot();

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // The path of a name inside the folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

class GameRunner {
 public:
  explicit GameRunner(std::unique_ptr<platform::Game> game);
  ~GameRunner();

  platform::Game& game() const { return *game_; }

  // Runs n passes of the loop (events, one update, one draw). False once the game has exited.
  bool Step(int n = 1);

  void Press(int x, int y);
  void Move(int x, int y);
  void Release(int x, int y);
  // Press, one step, release, one step.
  void Tap(int x, int y);
  void Key(platform::Keys key, bool down);
  void Type(const std::string& utf8);
  // Closes the window as the player does, and runs the pass that ends the game.
  void Close();

  // Pixels of the last drawn frame.
  platform::Color PixelAt(int x, int y) const;
  bool SaveFrame(const std::string& png_path) const { return game_->SaveLastFrame(png_path); }

 private:
  std::unique_ptr<platform::Game> game_;
};

}  // namespace harness
