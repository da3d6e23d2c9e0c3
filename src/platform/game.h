#pragma once
// The game object: owns the window, the OpenGL context and the graphics device, and drives the
// fixed-step frame loop (update, then draw) at 60 or 30 frames a second.
//
// Headless, the same code runs on SDL's offscreen video driver (EGL on Mesa) and the dummy audio
// driver, one update and one draw per loop, as fast as it can, without sleeping.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace platform {

class ContentManager;
class GraphicsDevice;

struct GameOptions {
  std::string title = "Game";
  bool headless = false;
  // The window's wished size; on a display too small for it, a window opens at the largest whole
  // multiple of the base size that fits the display's usable area (or, when not even one fits,
  // at the largest size of the base's shape that does).
  int back_buffer_width = 1088;
  int back_buffer_height = 832;
  int base_width = 544;
  int base_height = 416;
  bool full_screen = false;
  int frame_rate = 60;
  // Stop after this many updates (negative: run until Exit).
  int64_t max_updates = -1;
  // Keep the last drawn frame, for screenshots and tests. It is read back from the graphics card
  // when it is first asked for, so frames no one looks at cost nothing.
  bool capture_frames = false;
};

// The window size for a wished size and base size on a display whose usable area (less the
// window's own borders) is `usable_width` x `usable_height`.
Point FitWindowSize(Point wished, Point base, int usable_width, int usable_height);

struct GameTime {
  double ElapsedSeconds = 0;
  double TotalSeconds = 0;
  bool IsRunningSlowly = false;
};

class Game {
 public:
  explicit Game(const GameOptions& options);
  virtual ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Runs the frame loop until Exit or the update limit.
  void Run();
  // One pass of the loop as headless mode runs it: events, one update, one draw. False once exiting.
  bool Tick();
  void Exit();
  bool IsExiting() const { return exiting_; }

  GraphicsDevice& Graphics() const { return *device_; }
  ContentManager& Content() const { return *content_; }
  void SetContent(std::unique_ptr<ContentManager> content);

  int TargetFrameRate() const { return frame_rate_; }
  void SetTargetFrameRate(int frames_per_second);
  bool IsActive() const { return active_; }
  bool IsHeadless() const { return options_.headless; }
  int64_t UpdateCount() const { return update_count_; }

  void SetBackBufferSize(int width, int height);
  bool IsFullScreen() const { return full_screen_; }
  // Full screen is a borderless window over the whole display, which needs no window manager's
  // help; the window comes back to its place and size.
  void ToggleFullScreen();

  // The last drawn frame (with capture_frames), top row first.
  const std::vector<Color>& LastFrame() const {
    ReadDrawnFrame();
    return last_frame_;
  }
  Point LastFrameSize() const {
    ReadDrawnFrame();
    return last_frame_size_;
  }
  bool SaveLastFrame(const std::string& png_path) const;

 protected:
  // Called once before the first update; the default calls LoadContent.
  virtual void Initialize();
  virtual void LoadContent() {}
  virtual void Update(const GameTime& time) { (void)time; }
  virtual void Draw(const GameTime& time) { (void)time; }
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnExiting() {}

 private:
  void StartIfNeeded();
  void PumpEvents();
  void DoUpdate(bool running_slowly);
  void DoDraw();
  void Finish();
  void SyncBackBufferSize();
  void FitWindowToDisplay();
  // Reads the frame drawn last into last_frame_ when no one has read it yet. The back buffer holds
  // it until the next draw; whatever resizes or lets go of the back buffer reads it first.
  void ReadDrawnFrame() const;

  GameOptions options_;
  void* window_ = nullptr;      // SDL_Window
  void* gl_context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GraphicsDevice> device_;
  std::unique_ptr<ContentManager> content_;
  int frame_rate_;
  bool started_ = false;
  bool exiting_ = false;
  bool finished_ = false;
  bool active_ = true;
  bool full_screen_ = false;
  // The window's place and size before full screen.
  Rectangle windowed_;
  int64_t update_count_ = 0;
  GameTime time_;
  mutable std::vector<Color> last_frame_;
  mutable Point last_frame_size_;
  mutable bool frame_unread_ = false;
};

}  // namespace platform
