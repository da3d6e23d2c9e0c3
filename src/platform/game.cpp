/*
 * Runs a game from window creation to shutdown on SDL and OpenGL. The constructor builds window,
 * context, graphics device and content manager in that order, since each needs the one before, and
 * the destructor takes them down in reverse. Run and Tick drive the same steps: events go into the
 * input feed, DoUpdate advances a fixed-step clock, and DoDraw draws and presents. Exit only
 * raises a flag, which both loops check before they call Finish. The last frame is read back
 * lazily, so whatever would spoil the back buffer calls ReadDrawnFrame first.
 */
#include "platform/game.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/audio_device.h"
#include "platform/content_manager.h"
#include "platform/graphics_device.h"
#include "platform/image_io.h"
#include "platform/input.h"
#include "platform/key_map.h"

namespace platform {

namespace {

SDL_Window* AsWindow(void* w) { return static_cast<SDL_Window*>(w); }

// The left mouse button plays the part of a finger with this fixed id; real fingers get ids from 2
// up.
constexpr int kMouseTouchId = 1;
constexpr int kMaxCatchUpUpdates = 5;

}  // namespace

// Tries three sizes in turn: the wish itself, the largest whole multiple of the base, then the
// base's shape scaled down. A wish of 1088x832 over a 544x416 base with 1000x700 usable gives a
// multiple of 1, so 544x416. Any usable or base size of zero or less returns the wish unchanged,
// which also keeps the divisions below from dividing by zero.
Point FitWindowSize(Point wished, Point base, int usable_width, int usable_height) {
  if (usable_width <= 0 || usable_height <= 0 || base.X <= 0 || base.Y <= 0) return wished;
  if (wished.X <= usable_width && wished.Y <= usable_height) return wished;
  const int whole = std::min(usable_width / base.X, usable_height / base.Y);
  // The smaller of the two quotients is used, so the multiple fits in both directions.
  if (whole >= 1) return {base.X * whole, base.Y * whole};
  // Not even the base fits: its shape, as large as fits.
  if (int64_t(usable_width) * base.Y <= int64_t(usable_height) * base.X)
    return {usable_width, std::max(1, int(int64_t(usable_width) * base.Y / base.X))};
  // Height is the tighter limit here: 544x300 usable with a 544x416 base gives 300 * 544 / 416 =
  // 392 wide. The products are 64-bit so they cannot overflow, and max keeps a side from rounding
  // down to zero.
  return {std::max(1, int(int64_t(usable_height) * base.X / base.Y)), usable_height};
}

Game::Game(const GameOptions& options) : options_(options), frame_rate_(options.frame_rate) {
  if (options_.headless) {
    // SDL picks its drivers when a subsystem starts, so the hints must be set before the call
    // below.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    throw std::runtime_error(std::string("video could not start: ") + SDL_GetError());
  // Context attributes only affect windows and contexts created after them, so they come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.back_buffer_width, options_.back_buffer_height, flags);
  if (!window_) throw std::runtime_error(std::string("window could not open: ") + SDL_GetError());
  gl_context_ = SDL_GL_CreateContext(AsWindow(window_));
  if (!gl_context_) {
    // A throwing constructor never reaches the destructor, so the window is destroyed by hand.
    SDL_DestroyWindow(AsWindow(window_));
    throw std::runtime_error(std::string("OpenGL 3.3 is not available: ") + SDL_GetError());
  }
  SDL_GL_SetSwapInterval(options_.headless ? 0 : 1);
  if (!options_.headless) FitWindowToDisplay();
  int w = 0, h = 0;
  // On a high-density display the drawable has more pixels than the window has points, so the
  // device is sized from the drawable.
  SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
  device_ = std::make_unique<GraphicsDevice>(w, h);
  if (options_.headless) device_->UseOwnBackBuffer();
  if (options_.full_screen) ToggleFullScreen();
  content_ = std::make_unique<ContentManager>(*device_, "");
  input_feed::Reset();
  AudioDevice::Open();  // without a sound device the game runs silently
}

Game::~Game() {
  // The content manager was built on the device and goes before it; the device deletes OpenGL
  // objects and so needs the context still alive; the context goes before its window.
  AudioDevice::Close();
  content_.reset();
  device_.reset();
  if (gl_context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_context_));
  if (window_) SDL_DestroyWindow(AsWindow(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void Game::SetContent(std::unique_ptr<ContentManager> content) { content_ = std::move(content); }

// Takes effect from the next update, as the step length is worked out anew from frame_rate_ each
// time. Other rates throw and leave the current one in place.
void Game::SetTargetFrameRate(int frames_per_second) {
  if (frames_per_second != 30 && frames_per_second != 60) throw std::invalid_argument("frame rate must be 30 or 60");
  frame_rate_ = frames_per_second;
}

void Game::Initialize() { LoadContent(); }

void Game::Exit() { exiting_ = true; }

// Initialize is virtual, and a call from the constructor would not reach a derived class's
// override, so it waits for the first Run or Tick. The flag is set before the call, so a nested
// call does not initialise twice.
void Game::StartIfNeeded() {
  if (started_) return;
  started_ = true;
  Initialize();
}

void Game::SetBackBufferSize(int width, int height) {
  SDL_SetWindowSize(AsWindow(window_), width, height);
  SyncBackBufferSize();
}

void Game::ToggleFullScreen() {
  // The system's own full-screen state asks the window manager to resize the window; without one
  // (a bare X server) nothing is resized while the window reports the display's size, and the
  // picture is drawn for a size it does not have. Moving and sizing the window works either way.
  SDL_Window* window = AsWindow(window_);
  if (!full_screen_) {
    // The windowed place and size are saved before anything changes, because the branch below
    // restores from them.
    SDL_GetWindowPosition(window, &windowed_.X, &windowed_.Y);
    SDL_GetWindowSize(window, &windowed_.Width, &windowed_.Height);
    SDL_Rect display{};
    const int index = SDL_GetWindowDisplayIndex(window);
    // Without usable display bounds the window is left as it was and full_screen_ stays false.
    if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0 || display.w <= 0 || display.h <= 0) return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
    full_screen_ = true;
  } else {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.Width, windowed_.Height);
    SDL_SetWindowPosition(window, windowed_.X, windowed_.Y);
    full_screen_ = false;
  }
  SyncBackBufferSize();
}

void Game::FitWindowToDisplay() {
  SDL_Window* window = AsWindow(window_);
  const int index = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{};
  if (index < 0 || SDL_GetDisplayUsableBounds(index, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  // The title bar and frame come on top of the window's own size.
  int top = 0, left = 0, bottom = 0, right = 0;
  // Some window systems cannot report borders; they then count as zero.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  const Point size = FitWindowSize({options_.back_buffer_width, options_.back_buffer_height},
                                   {options_.base_width, options_.base_height}, usable.w - left - right,
                                   usable.h - top - bottom);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (size.X == w && size.Y == h) return;
  SDL_SetWindowSize(window, size.X, size.Y);
  // Centres the framed window: half of the space left over is added after the left or top border.
  SDL_SetWindowPosition(window, usable.x + left + (usable.w - left - right - size.X) / 2,
                        usable.y + top + (usable.h - top - bottom - size.Y) / 2);
  SyncBackBufferSize();
}

// Brings the device in line with the window's drawable. A zero size is ignored, and an unchanged
// size costs nothing. The pending frame is read first because resizing can discard the pixels and
// changes the size it would be recorded with.
void Game::SyncBackBufferSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(AsWindow(window_), &w, &h);
  if (w > 0 && h > 0 && (w != device_->BackBufferWidth() || h != device_->BackBufferHeight())) {
    ReadDrawnFrame();
    device_->ResizeBackBuffer(w, h);
  }
}

void Game::PumpEvents() {
  int window_w = 1, window_h = 1;
  SDL_GetWindowSize(AsWindow(window_), &window_w, &window_h);
  // Mouse and window coordinates are in window points; touches are in back-buffer pixels.
  const Vector2 scale(float(device_->BackBufferWidth()) / float(std::max(window_w, 1)),
                      float(device_->BackBufferHeight()) / float(std::max(window_h, 1)));
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Exit();
        break;
      case SDL_WINDOWEVENT:
        // Checking active_ makes the callbacks fire only on a real change. Headless runs ignore
        // focus loss, so they stay active.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !active_) {
          active_ = true;
          OnActivated();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && active_ && !options_.headless) {
          active_ = false;
          OnDeactivated();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          SyncBackBufferSize();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also sends made-up mouse events for touches; skipping them keeps one finger from
        // being counted twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          const Vector2 p(float(e.button.x) * scale.X, float(e.button.y) * scale.Y);
          if (e.type == SDL_MOUSEBUTTONDOWN)
            input_feed::TouchDown(kMouseTouchId, p);
          else
            input_feed::TouchUp(kMouseTouchId, p);
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input_feed::TouchMove(kMouseTouchId, Vector2(float(e.motion.x) * scale.X, float(e.motion.y) * scale.Y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The low 16 bits plus 2 give ids from 2 to 65537, which never meet the mouse's id of 1.
        const int id = kMouseTouchId + 1 + int(e.tfinger.fingerId & 0xFFFF);
        // SDL gives finger positions as fractions of the window, so they are multiplied by the
        // back-buffer size instead of the mouse scale.
        const Vector2 p(e.tfinger.x * float(device_->BackBufferWidth()), e.tfinger.y * float(device_->BackBufferHeight()));
        if (e.type == SDL_FINGERDOWN)
          input_feed::TouchDown(id, p);
        else if (e.type == SDL_FINGERUP)
          input_feed::TouchUp(id, p);
        else
          input_feed::TouchMove(id, p);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          // Key repeats are swallowed, so holding the key down does not flip back and forth.
          if (!e.key.repeat) ToggleFullScreen();
          break;
        }
        input_feed::Key(KeyFromSdl(e.key.keysym.sym), true);
        break;
      case SDL_KEYUP:
        input_feed::Key(KeyFromSdl(e.key.keysym.sym), false);
        break;
      case SDL_TEXTINPUT:
        input_feed::Text(e.text.text);
        break;
      default:
        break;
    }
  }
}

// TotalSeconds adds up fixed steps, not wall-clock time: 60 updates at 60 frames a second make one
// second however long they took.
void Game::DoUpdate(bool running_slowly) {
  input_feed::BeginFrame();
  time_.ElapsedSeconds = 1.0 / frame_rate_;
  time_.TotalSeconds += time_.ElapsedSeconds;
  time_.IsRunningSlowly = running_slowly;
  Update(time_);
  ++update_count_;
  // The check comes after the update, so even a limit of 0 lets one update run.
  if (options_.max_updates >= 0 && update_count_ >= options_.max_updates) Exit();
}

void Game::DoDraw() {
  Draw(time_);
  frame_unread_ = options_.capture_frames;
  // Headless the back buffer is the device's own and keeps its frame; a window's is undefined
  // once presented, so its frame is read before.
  if (!options_.headless) ReadDrawnFrame();
  SDL_GL_SwapWindow(AsWindow(window_));
}

void Game::ReadDrawnFrame() const {
  if (!frame_unread_) return;
  frame_unread_ = false;
  device_->ReadBackBuffer(last_frame_);
  last_frame_size_ = Point(device_->BackBufferWidth(), device_->BackBufferHeight());
}

// The update that calls Exit still gets its draw, while an exit from the events skips both. With
// max_updates at 3, the third call updates, draws, finishes and returns false; later calls do
// nothing.
bool Game::Tick() {
  if (finished_) return false;
  StartIfNeeded();
  PumpEvents();
  if (!exiting_) {
    DoUpdate(false);
    DoDraw();
  }
  if (exiting_) Finish();
  return !finished_;
}

void Game::Run() {
  if (options_.headless) {
    while (Tick()) {
    }
    return;
  }
  StartIfNeeded();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // The clock starts after initialisation, so loading time is not made up for with a burst of
  // updates.
  Uint64 last = SDL_GetPerformanceCounter();
  double pending = 0;
  while (!exiting_) {
    PumpEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    pending += double(now - last) / double(frequency);
    last = now;
    const double step = 1.0 / frame_rate_;
    if (pending < step) {
      // Whole milliseconds only, rounded down: with 0.6 ms left this is a delay of 0 and the loop
      // simply comes round again.
      SDL_Delay(Uint32((step - pending) * 1000.0));
      continue;
    }
    int updates = 0;
    // At 60 a second, 40 ms pending gives two updates, the second flagged as running slowly, then
    // one draw, with about 6.7 ms carried over. With 200 ms pending, five updates use about 83 ms
    // and the rest is dropped below.
    while (pending >= step && updates < kMaxCatchUpUpdates && !exiting_) {
      DoUpdate(updates > 0);
      pending -= step;
      ++updates;
    }
    if (pending >= step) pending = 0;  // too far behind: drop the backlog rather than spiral
    if (updates > 0) DoDraw();
  }
  Finish();
}

void Game::Finish() {
  if (finished_) return;
  finished_ = true;
  // Reading the frame here keeps it available to LastFrame and SaveLastFrame after the loop has
  // ended.
  ReadDrawnFrame();
  OnExiting();
}

// Returns false when no frame has been captured, as when capture_frames is off or nothing has been
// drawn.
bool Game::SaveLastFrame(const std::string& png_path) const {
  ReadDrawnFrame();
  if (last_frame_.empty()) return false;
  return SavePng(png_path, last_frame_size_.X, last_frame_size_.Y,
                 reinterpret_cast<const uint8_t*>(last_frame_.data()));
}

}  // namespace platform
