/*
 * Turns a window's home rectangle and openness into its current rectangle, and that into the
 * nine-slices of the frame and cursor. update_base is where these meet; Update runs it every time,
 * so a direct change to home_rect takes effect there. The setters rebuild slices only when a value
 * really changes. The rest manages membership of the scene and hub lists, the layer depths and the
 * slide transitions.
 */
#include "ui/window.h"

#include <algorithm>
#include <mutex>

#include "app/globals.h"
#include "ui/scene_base.h"

using platform::Color;
using platform::Point;
using platform::Rectangle;

namespace {

void Erase(std::vector<Window*>& list, const Window* w) {
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

}  // namespace

const Window::NineSlice Window::frame_sources = Window::nine_slice(Rectangle(64, 0, 64, 64), kFrameBorder);
const Window::NineSlice Window::cursor_sources = Window::nine_slice(Rectangle(64, 64, 32, 32), kCursorBorder);
Color Window::disabled_font_color(128, 128, 128, 255);
Color Window::border_default_color = Color::White();
const Color Window::light_gray(192, 192, 192, 255);
Color Window::gradient_high_color(64, 127, 192, 255);
Color Window::gradient_low_color(0, 1, 128, 255);
std::shared_ptr<platform::Texture2D> Window::windowskin;
bool Window::create_detached = false;
Color Window::normal_font_color_ = Color::White();

// Colours are copied from the shared defaults here, so a later change of a default does not reach
// windows that already exist.
Window::Window() : font_color(normal_font_color_), border_color(border_default_color) {
  // The setters skip unchanged values, so the slices need this first build even for a rectangle
  // that stays at its starting values.
  refresh_frame_rects();
  refresh_cursor_rects();
  if (create_detached) return;
  if (Scene_Base* scene = Globals::get_new_scene()) scene->windows.push_back(this);
}

Window::~Window() {
  // The frame loop must never update a window that is gone, Dispose or not.
  remove_from_hub();
}

// The mutex is recursive, so a thread that already holds the lock can still remove a window.
// Removing one that is not listed does nothing, which lets the destructor follow Dispose.
void Window::remove_from_hub() {
  std::lock_guard<std::recursive_mutex> guard(Globals::windows_lock);
  Erase(Globals::windows, this);
}

// Only takes the window out of the lists; the object itself stays alive and belongs to its owner.
void Window::Dispose() {
  if (Scene_Base* scene = Globals::get_scene()) Erase(scene->windows, this);
  remove_from_hub();
}

void Window::initialize(const Rectangle& r) {
  home_rect = r;
  update_base();
  visible = active = true;
}

Window::NineSlice Window::nine_slice(const Rectangle& r, int32_t b) {
  const int32_t x = r.X, y = r.Y, w = r.Width, h = r.Height;
  // The order must match between source and target slices, since pieces pair up by index. For (64,
  // 0, 64, 64) with border 12 the centre is (76, 12, 40, 40) and the top-right corner (116, 0, 12,
  // 12).
  return {{
      {x + b, y + b, w - 2 * b, h - 2 * b},
      {x, y, b, b},
      {x + b, y, w - 2 * b, b},
      {x + w - b, y, b, b},
      {x + w - b, y + b, b, h - 2 * b},
      {x + w - b, y + h - b, b, b},
      {x + b, y + h - b, w - 2 * b, b},
      {x, y + h - b, b, b},
      {x, y + b, b, h - 2 * b},
  }};
}

void Window::refresh_frame_rects() { frame_rects_ = nine_slice(current_rectangle_, kFrameBorder); }

// The cursor is stored relative to the window, so its slices shift with the window's corner. That
// is why the X and Y setters call this and the width and height setters do not.
void Window::refresh_cursor_rects() {
  cursor_rects_ = nine_slice(Rectangle(current_rectangle_.X + cursor_rect_.X, current_rectangle_.Y + cursor_rect_.Y,
                                       cursor_rect_.Width, cursor_rect_.Height),
                             kCursorBorder);
}

// Puts the current top at the home top at once, without the shift for a partly open window; the
// next update_base restores that shift.
void Window::setXY(int32_t x, int32_t y) {
  home_rect.X = x;
  home_rect.Y = y;
  set_current_X(x);
  set_current_Y(y);
}

void Window::set_topLeftPoint(Point p) {
  home_rect.X = p.X;
  home_rect.Y = p.Y;
}

void Window::set_openness(int32_t value) {
  openness_ = value;
  update_base();
}

// Squeezes the height around the middle line. A height of 100 at openness 128 becomes 50, and the
// top moves down by 25.
void Window::update_base() {
  const auto height = static_cast<int32_t>(float(home_rect.Height) * (float(openness_) / 255.0f));
  set_current_Height(height);
  set_current_Width(home_rect.Width);
  set_current_X(home_rect.X);
  set_current_Y(home_rect.Y + (home_rect.Height - height) / 2);
}

void Window::set_current_X(int32_t value) {
  if (current_rectangle_.X == value) return;
  current_rectangle_.X = value;
  refresh_frame_rects();
  refresh_cursor_rects();
}

void Window::set_current_Y(int32_t value) {
  if (current_rectangle_.Y == value) return;
  current_rectangle_.Y = value;
  refresh_frame_rects();
  refresh_cursor_rects();
}

void Window::set_current_Width(int32_t value) {
  if (current_rectangle_.Width == value) return;
  current_rectangle_.Width = value;
  refresh_frame_rects();
}

void Window::set_current_Height(int32_t value) {
  if (current_rectangle_.Height == value) return;
  current_rectangle_.Height = value;
  refresh_frame_rects();
}

void Window::set_z(int32_t z) {
  z_ = z;
  // One unit of z is 0.004 of depth. At z 100 the middle value is 0.4, with the gradient at 0.399
  // and the cursor at 0.4045. The entries follow the Layer slots, so their order matters.
  const float d = float(z * 10) / 2500.0f;
  layer_depths_ = {d - 0.001f,  d - 0.0005f, d,           d + 0.0005f, d + 0.001f, d + 0.0015f,
                   d + 0.002f,  d + 0.0025f, d + 0.003f,  d + 0.004f,  d + 0.0045f};
}

void Window::set_cursor_rect(const Rectangle& r) {
  // Setting the same rectangle again costs nothing; the four single-value setters below pass
  // through this check too.
  if (cursor_rect_ == r) return;
  cursor_rect_ = r;
  refresh_cursor_rects();
}

void Window::set_cursor_X(int32_t value) { set_cursor_rect({value, cursor_rect_.Y, cursor_rect_.Width, cursor_rect_.Height}); }
void Window::set_cursor_Y(int32_t value) { set_cursor_rect({cursor_rect_.X, value, cursor_rect_.Width, cursor_rect_.Height}); }
void Window::set_cursor_Width(int32_t value) { set_cursor_rect({cursor_rect_.X, cursor_rect_.Y, value, cursor_rect_.Height}); }
void Window::set_cursor_Height(int32_t value) { set_cursor_rect({cursor_rect_.X, cursor_rect_.Y, cursor_rect_.Width, value}); }

void Window::set_back_opacity(uint8_t b) {
  // The tint gets the value in all four channels, while the border keeps its colour and changes
  // only its alpha.
  back_color_ = Color(b, b, b, b);
  border_color.A = b;
}

void Window::set_normalFontColor(Color c) {
  normal_font_color_ = c;
  // Halving by shift rounds down, so 255 becomes 127. Alpha is halved as well.
  disabled_font_color = Color(uint8_t(c.R >> 1), uint8_t(c.G >> 1), uint8_t(c.B >> 1), uint8_t(c.A >> 1));
}

// Records the start of the slide from the home position at this moment, so place the window there
// before calling it.
void Window::set_target(Point p) {
  target = p;
  transition_origin = get_topLeftPoint();
}

void Window::UpdateTransition(float t) {
  if (transition_kind != 0) {
    // Each step is computed from the recorded start, not the last position, so rounding does not
    // build up. From 0 to 100, t = 0.25 gives 25.
    const auto x = static_cast<int32_t>(float(transition_origin.X) + float(target.X - transition_origin.X) * t);
    const auto y = static_cast<int32_t>(float(transition_origin.Y) + float(target.Y - transition_origin.Y) * t);
    setXY(x, y);
  }
  // Needed after setXY to restore the openness shift; it also runs for windows without a
  // transition.
  update_base();
}

void Window::Update() {
  // The 64-bit sum avoids overflow, and the remainder brings the counter back to 0 after
  // 2147483646.
  frame_count = static_cast<int32_t>((int64_t(frame_count) + 1) % 2147483647);
  if (active) {
    // 32-bit arithmetic, as the counter wraps.
    const int32_t v = static_cast<int32_t>(uint32_t(frame_count) * 4u) % 500;
    // A triangle wave with a period of 125 frames: frame 50 gives 200 on the way up, frame 100
    // gives 400 and so 100 on the way down.
    cursor_alpha_ = static_cast<uint8_t>(v < 250 ? v : 500 - v);
  } else {
    cursor_alpha_ = 255;
  }
  update_base();
}
