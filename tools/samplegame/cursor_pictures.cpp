/*
 * Draws six small target pointers and saves each as its own PNG under the content root. Each shape
 * function paints one frame at a given corner, with its ink rim or backing first and the colours
 * over it. Sheet calls such a function three times on one tall canvas, moving down a cell and
 * lowering the shape by a pixel each time. WriteCursorPictures pairs the shapes with the option
 * names by position, so the two lists must keep the same order.
 */
#include "cursor_pictures.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/game_options.h"
#include "canvas.h"

namespace samplegame {

namespace {

namespace fs = std::filesystem;

constexpr int kCell = 32;
constexpr int kFrames = 3;
constexpr Color kInk{24, 20, 36, 255};
constexpr Color kGold{250, 210, 80, 255};
constexpr Color kWhite{250, 250, 245, 255};
constexpr Color kRed{230, 70, 70, 255};
constexpr Color kSteel{200, 210, 225, 255};
constexpr float kPi = 3.14159265f;

// One frame, its top-left corner at `top`; `bob` lowers the shape by that many pixels.
using Frame = std::function<void(Canvas&, Vector2 top, float bob)>;

void Arrow(Canvas& c, Vector2 t, float bob, Color fill) {
  const std::array<Vector2, 7> arrow{Vector2{t.X + 10, t.Y + 4 + bob},  Vector2{t.X + 22, t.Y + 4 + bob},
                                     Vector2{t.X + 22, t.Y + 14 + bob}, Vector2{t.X + 28, t.Y + 14 + bob},
                                     Vector2{t.X + 16, t.Y + 27 + bob}, Vector2{t.X + 4, t.Y + 14 + bob},
                                     Vector2{t.X + 10, t.Y + 14 + bob}};
  std::array<Vector2, 7> rim = arrow;
  // Scales each point about the arrow's middle, (16, 15 + bob) in the cell. The tip at y 27 moves
  // to 15 + 12 * 1.16 = 28.9, and in the lowest frame to 30.9, still inside the 32-pixel cell.
  for (Vector2& p : rim) p = {t.X + 16 + (p.X - t.X - 16) * 1.18f, t.Y + 15 + bob + (p.Y - t.Y - 15 - bob) * 1.16f};
  c.FillPolygon(rim, kInk);
  c.FillPolygon(arrow, fill);
}

void Star(Canvas& c, Vector2 t, float bob) {
  std::array<Vector2, 10> star{};
  std::array<Vector2, 10> rim{};
  const Vector2 centre{t.X + 16, t.Y + 15 + bob};
  for (size_t i = 0; i < star.size(); ++i) {
    // Y grows downwards, so starting at a quarter turn puts the first outer point at the bottom
    // and the star points at its target. Even steps take the long radius, odd ones the short.
    const float a = kPi / 2 + float(i) * kPi / 5;
    const float r = i % 2 == 0 ? 11.0f : 5.0f;
    star[i] = {centre.X + r * std::cos(a), centre.Y + r * std::sin(a)};
    rim[i] = {centre.X + (r + 2) * std::cos(a), centre.Y + (r + 2) * std::sin(a)};
  }
  c.FillPolygon(rim, kInk);
  c.FillPolygon(star, kGold);
}

void Dot(Canvas& c, Vector2 t, float bob) {
  c.FillCircle({t.X + 16, t.Y + 16 + bob}, 7, kInk);
  c.FillCircle({t.X + 16, t.Y + 16 + bob}, 5.5f, kRed);
  c.FillCircle({t.X + 14, t.Y + 14 + bob}, 1.8f, kWhite);
}

void Sword(Canvas& c, Vector2 t, float bob) {
  c.DrawLine({t.X + 16, t.Y + 3 + bob}, {t.X + 16, t.Y + 28 + bob}, 6, kInk);
  // The blade starts below the guard and stops a pixel short of the ink line's end, which leaves a
  // dark tip.
  c.DrawLine({t.X + 16, t.Y + 12 + bob}, {t.X + 16, t.Y + 27 + bob}, 3, kSteel);
  c.DrawLine({t.X + 9, t.Y + 11 + bob}, {t.X + 23, t.Y + 11 + bob}, 3, kGold);
  c.DrawLine({t.X + 16, t.Y + 4 + bob}, {t.X + 16, t.Y + 10 + bob}, 3, kRed);
}

void Ring(Canvas& c, Vector2 t, float bob) {
  c.StrokeCircle({t.X + 16, t.Y + 15 + bob}, 9, 5, kInk);
  c.StrokeCircle({t.X + 16, t.Y + 15 + bob}, 9, 3, kGold);
  const std::array<Vector2, 3> tip{Vector2{t.X + 12, t.Y + 25 + bob}, Vector2{t.X + 20, t.Y + 25 + bob},
                                   Vector2{t.X + 16, t.Y + 30 + bob}};
  c.FillPolygon(tip, kGold);
}

Canvas Sheet(const Frame& frame) {
  Canvas canvas(kCell, kCell * kFrames);
  // The frame number serves as both cell and bob: frame 2 starts at y 64 and sits 2 pixels lower
  // in its cell.
  for (int i = 0; i < kFrames; ++i) frame(canvas, {0, float(i * kCell)}, float(i));
  return canvas;
}

}  // namespace

void WriteCursorPictures(const std::string& content_root) {
  // In the order of Game_Options::cursor_names.
  const std::array<Frame, 6> frames{
      [](Canvas& c, Vector2 t, float bob) { Arrow(c, t, bob, kWhite); },
      [](Canvas& c, Vector2 t, float bob) { Arrow(c, t, bob, kGold); },
      [](Canvas& c, Vector2 t, float bob) { Star(c, t, bob); },
      [](Canvas& c, Vector2 t, float bob) { Dot(c, t, bob); },
      [](Canvas& c, Vector2 t, float bob) { Sword(c, t, bob); },
      [](Canvas& c, Vector2 t, float bob) { Ring(c, t, bob); }};
  // Catches a name added without a picture, or the reverse, at compile time; a changed order would
  // still compile and mix up the files.
  static_assert(frames.size() == Game_Options::cursor_names.size());
  const fs::path folder = fs::path(content_root) / "graphics/system";
  fs::create_directories(folder);
  for (size_t i = 0; i < frames.size(); ++i) {
    const fs::path path = folder / (std::string(Game_Options::kCursorPrefix) + Game_Options::cursor_names[i] + ".png");
    // Stops at the first failure, so pictures written before it stay on disk.
    if (!Sheet(frames[i]).SavePng(path.string())) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace samplegame
