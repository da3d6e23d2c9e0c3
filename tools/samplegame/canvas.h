#pragma once
// A small RGBA drawing surface for the generated graphics of the sample game. Colours are
// straight (not premultiplied) alpha, as PNG files hold them; every shape is blended over what
// is already there, with anti-aliased edges.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/math_types.h"

namespace samplegame {

using platform::Color;
using platform::Rectangle;
using platform::Vector2;

// a and b mixed: t = 0 gives a, t = 1 gives b (alpha included).
Color Mix(Color a, Color b, float t);
// The colour moved towards white (amount > 0) or black (amount < 0); alpha kept.
Color Shade(Color c, float amount);
Color WithAlpha(Color c, uint8_t alpha);

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  Color At(int x, int y) const;

  // Drawing touches only the pixels inside the clip rectangle; at first, the whole canvas.
  void SetClip(Rectangle clip);
  void ResetClip();

  // Source-over blend of c, with its alpha scaled by coverage (0 to 1), at one pixel.
  void Blend(int x, int y, Color c, float coverage = 1.0f);
  // Blends c into each pixel of `bounds` by the share of it that lies inside the shape
  // (4 x 4 samples a pixel).
  void FillShape(Rectangle bounds, const std::function<bool(Vector2)>& inside, Color c);

  void FillRect(Rectangle r, Color c);
  void StrokeRect(Rectangle r, int thickness, Color c);
  void FillRoundedRect(Rectangle r, float radius, Color c);
  // A band `thickness` wide just inside the rounded rectangle's edge.
  void StrokeRoundedRect(Rectangle r, float radius, float thickness, Color c);
  // Top row `top`, bottom row `bottom`, rows between interpolated.
  void FillVerticalGradient(Rectangle r, Color top, Color bottom);
  void FillCircle(Vector2 centre, float radius, Color c);
  void StrokeCircle(Vector2 centre, float radius, float thickness, Color c);
  // A stroke with round caps.
  void DrawLine(Vector2 a, Vector2 b, float thickness, Color c);
  void FillPolygon(std::span<const Vector2> points, Color c);
  // Gives the opaque shapes inside `area` a one-pixel rim of c, drawn behind them.
  void OutlineBehind(Rectangle area, Color c);

  bool SavePng(const std::string& path) const;

 private:
  // r cut down to the clip rectangle.
  Rectangle Clipped(Rectangle r) const;

  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
  Rectangle clip_;
};

}  // namespace samplegame
