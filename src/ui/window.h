#pragma once
// The root of every on-screen window: a frame cut as a nine-slice from the window skin around a
// vertical colour gradient, an optional pulsing cursor (a second nine-slice), an openness that
// squeezes the frame around its middle line, the sprite-batch layer depths derived from `z`, and
// the bookkeeping the scenes' slide transitions use. It draws only the frame.
//
// A window constructed while a scene is being built joins that scene's window list, which the
// scene draws; the scene updates its windows. Windows the frame loop must update on their own
// (popups above every scene) are added to the hub's list by their owners. Dispose leaves both
// lists. Game thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "platform/math_types.h"

namespace platform {
class Texture2D;
}

class Window {
 public:
  using NineSlice = std::array<platform::Rectangle, 9>;

  // The menu area windows are laid out in.
  static constexpr int32_t kMenuWidth = 544;
  static constexpr int32_t kMenuHeight = 416;
  static constexpr int32_t kFrameBorder = 12;
  static constexpr int32_t kCursorBorder = 6;
  // The skin picture of the system folder, and the resource name of the shared gradient.
  static constexpr const char* kWindowSkinName = "window_skin";
  static constexpr const char* kGradientName = "window_gradient";
  static constexpr int32_t kGradientRows = 128;
  // Windows shorter than this (while opening or closing) draw nothing.
  static constexpr int32_t kMinimumDrawnHeight = 17;

  // Slots of layer_depths: d - 0.001, d - 0.0005, d, d + 0.0005 ... d + 0.004, d + 0.0045.
  enum Layer : int32_t {
    kGradientLayer = 0,
    kBorderLayer = 1,
    kBaseLayer = 2,
    kIconLayer = 6,
    kFaceLayer = 7,
    kCharacterLayer = 8,
    kTextLayer = 9,
    kCursorLayer = 10,
  };

  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  virtual void Draw();
  virtual void Update();
  // Leaves the current scene's window list and the hub's list of live windows.
  virtual void Dispose();
  // home_rect = r; visible and active.
  virtual void initialize(const platform::Rectangle& r);

  // The nine rectangles of r with border b: centre, top-left, top, top-right, right,
  // bottom-right, bottom, bottom-left, left.
  static NineSlice nine_slice(const platform::Rectangle& r, int32_t b);

  // Position, size and openness.
  void setXY(int32_t x, int32_t y);
  platform::Point get_topLeftPoint() const { return {home_rect.X, home_rect.Y}; }
  // Moves the home only; the current rectangle follows at the next update_base.
  void set_topLeftPoint(platform::Point p);
  int32_t get_openness() const { return openness_; }
  void set_openness(int32_t value);
  void update_base();
  void set_current_X(int32_t value);
  void set_current_Y(int32_t value);
  void set_current_Width(int32_t value);
  void set_current_Height(int32_t value);
  const platform::Rectangle& get_current_rectangle() const { return current_rectangle_; }
  const NineSlice& get_frame_rects() const { return frame_rects_; }

  int32_t get_z() const { return z_; }
  void set_z(int32_t z);
  float layer_depth(Layer layer) const { return layer_depths_[layer]; }
  // For drawing a few pieces of a layer a little deeper; set it back afterwards.
  void set_layer_depth(Layer layer, float depth) { layer_depths_[layer] = depth; }

  // Cursor, relative to the window's current top-left corner.
  const platform::Rectangle& get_cursor_rect() const { return cursor_rect_; }
  void set_cursor_rect(const platform::Rectangle& r);
  void set_cursor_X(int32_t value);
  void set_cursor_Y(int32_t value);
  void set_cursor_Width(int32_t value);
  void set_cursor_Height(int32_t value);
  const NineSlice& get_cursor_rects() const { return cursor_rects_; }
  uint8_t get_cursor_alpha() const { return cursor_alpha_; }
  // Until the next Update computes it again (a window drawn several times a frame with several
  // cursor strengths).
  void set_cursor_alpha(uint8_t alpha) { cursor_alpha_ = alpha; }

  // Colours and opacity.
  uint8_t get_opacity() const { return opacity_color_.A; }
  void set_opacity(uint8_t o) { opacity_color_ = platform::Color(o, o, o, o); }
  // The gradient's tint, and the alpha of the border.
  void set_back_opacity(uint8_t b);
  platform::Color get_back_color() const { return back_color_; }

  // Default text colour of new windows; setting it also sets disabled_font_color to half of it.
  static platform::Color get_normalFontColor() { return normal_font_color_; }
  static void set_normalFontColor(platform::Color c);

  // The shared gradient: made on first use from gradient_high_color to gradient_low_color.
  static const std::shared_ptr<platform::Texture2D>& get_gradient();
  static void RemakeGradient(bool force = false);
  static void InvalidateRTs() { RemakeGradient(true); }
  // The window skin: the picture kept by the start-up code, else the system picture.
  static const std::shared_ptr<platform::Texture2D>& get_windowskin();
  // Every static back to its state at process start (tests).
  static void Reset();

  // Slide transitions, driven by the scene.
  void set_target(platform::Point p);
  void UpdateTransition(float t);

  // Nine-slices of the skin areas (64, 0, 64, 64) and (64, 64, 32, 32).
  static const NineSlice frame_sources;
  static const NineSlice cursor_sources;
  static platform::Color disabled_font_color;
  static platform::Color border_default_color;
  static const platform::Color light_gray;
  // The user's window gradient colours (top and bottom); the options set them and remake the
  // gradient.
  static platform::Color gradient_high_color;
  static platform::Color gradient_low_color;
  // The window skin picture; empty until the start-up code or the first draw loads it.
  static std::shared_ptr<platform::Texture2D> windowskin;
  // While set, new windows join no scene.
  static bool create_detached;

  // 0 none; 1 to 8 the directions of the scene's slide transitions.
  int32_t transition_kind = 0;
  platform::Rectangle contents_rect;
  bool active = false;
  bool visible = false;
  bool pause = false;
  // The window's own position and size as laid out.
  platform::Rectangle home_rect;
  // Scroll offset of the contents (ox, oy).
  platform::Vector2 scroll_origin;
  platform::Color font_color;
  bool cursor_hidden = false;
  platform::Point target;
  platform::Point transition_origin;
  platform::Color border_color;
  // The home top-left the scene's transitions recorded; (-1, -1) until then.
  platform::Point home_point{-1, -1};
  // Drawn by the hub's overlay pass above every scene.
  bool always_on_top = false;
  int32_t frame_count = 0;

 protected:
  void DrawBackGround();
  void Draw_Border();
  void Draw_Cursor(float depth);

  std::array<float, 11> layer_depths_ = {-2, -1, 0, 1, 2, 3, 4, 5, 6, 8, 9};

 private:
  void refresh_frame_rects();
  void refresh_cursor_rects();
  void remove_from_hub();

  NineSlice frame_rects_;
  NineSlice cursor_rects_;
  platform::Rectangle cursor_rect_;
  platform::Rectangle current_rectangle_;
  int32_t z_ = 0;
  platform::Color opacity_color_ = platform::Color::White();
  platform::Color back_color_ = platform::Color::White();
  int32_t openness_ = 255;
  uint8_t cursor_alpha_ = 0;
  bool registered_ = false;

  static platform::Color normal_font_color_;
  static std::shared_ptr<platform::Texture2D> gradient_;
};
