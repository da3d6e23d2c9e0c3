#include "harness/headless.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "harness/process.h"
#include "platform/event_injection.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

// SDL unloads Mesa's software driver when video shuts down, and the driver's last internal
// allocations then look leaked to the leak checker. Keeping the module loaded for the process's
// life keeps them reachable, as they are in the game itself.
[[maybe_unused]] const bool kKeepGlDriverLoaded =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr;

}  // namespace

platform::GameOptions HeadlessOptions(int width, int height) {
  KeepVideoUp();
  platform::GameOptions options;
  options.title = "test";
  options.headless = true;
  options.back_buffer_width = width;
  options.back_buffer_height = height;
  options.capture_frames = true;
  return options;
}

std::string ContentRoot() {
  if (const char* env = std::getenv("RPG_CONTENT_ROOT")) return env;
  return std::string(RPG_BINARY_DIR) + "/content";
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "rpg-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// Video outlives each game, and so does its event queue: a game starts and ends with no input of
// another's.
GameRunner::GameRunner(std::unique_ptr<platform::Game> game) : game_(std::move(game)) {
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

GameRunner::~GameRunner() {
  game_.reset();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

bool GameRunner::Step(int n) {
  for (int i = 0; i < n; ++i)
    if (!game_->Tick()) return false;
  return true;
}

void GameRunner::Press(int x, int y) { platform::PushMouseButton(x, y, true); }

void GameRunner::Move(int x, int y) { platform::PushMouseMotion(x, y); }

void GameRunner::Release(int x, int y) { platform::PushMouseButton(x, y, false); }

void GameRunner::Tap(int x, int y) {
  Press(x, y);
  Step();
  Release(x, y);
  Step();
}

void GameRunner::Key(platform::Keys key, bool down) { platform::PushKey(key, down); }

void GameRunner::Close() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Step();
}

void GameRunner::Type(const std::string& utf8) { platform::PushText(utf8); }

platform::Color GameRunner::PixelAt(int x, int y) const {
  const platform::Point size = game_->LastFrameSize();
  if (x < 0 || y < 0 || x >= size.X || y >= size.Y) throw std::out_of_range("pixel outside the frame");
  return game_->LastFrame()[size_t(y) * size.X + x];
}

}  // namespace harness
