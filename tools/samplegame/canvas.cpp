/*
 * Rasterises simple shapes into an RGBA byte buffer and hands it to the PNG writer. Curved and
 * slanted shapes are given to FillShape as a bounding box and an inside test, which it turns into
 * a coverage for each pixel; rectangles and gradients go pixel by pixel through FillRect. Both
 * paths end in Blend, which applies the clip rectangle and does the alpha arithmetic. The clip is
 * the one drawing state kept between calls, and later shapes cover earlier ones, so call order
 * matters.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/image_io.h"

namespace samplegame {

namespace {

// Clamping comes before the cast because a uint8_t would wrap: 256 would become 0.
uint8_t ToByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// The pixel rectangle that holds the points from lo to hi.
Rectangle Enclosing(Vector2 lo, Vector2 hi) {
  // Rounds outwards so that partly covered pixels are visited too: x from 2.3 to 5.1 gives start 2
  // and width 4.
  const int x0 = int(std::floor(lo.X)), y0 = int(std::floor(lo.Y));
  return {x0, y0, int(std::ceil(hi.X)) - x0, int(std::ceil(hi.Y)) - y0};
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  const float len2 = ab.X * ab.X + ab.Y * ab.Y;
  // t is the place of the nearest point along the segment; clamping it to the ends is what makes
  // line caps round. When a equals b, t is 0, which avoids a division by zero and turns the line
  // into a dot.
  const float t = len2 > 0 ? std::clamp((ap.X * ab.X + ap.Y * ab.Y) / len2, 0.0f, 1.0f) : 0.0f;
  return (ap - ab * t).Length();
}

// Signed distance from p to the rounded rectangle r: negative inside.
float RoundedRectDistance(Vector2 p, Rectangle r, float radius) {
  // The core is r shrunk by radius on every side. The radius must not exceed half the shorter
  // side, or std::clamp gets a low bound above its high one. With a 10 x 10 rectangle at the
  // origin and radius 3, point (1, 1) is 2.83 from (3, 3) and gives -0.17, just inside.
  const Vector2 nearest(std::clamp(p.X, r.X + radius, r.Right() - radius),
                        std::clamp(p.Y, r.Y + radius, r.Bottom() - radius));
  const Vector2 d = p - nearest;
  if (d.X != 0 || d.Y != 0) return d.Length() - radius;
  // Inside the core rectangle: the distance to the nearest side, negative.
  return -std::min({p.X - r.X, r.Right() - p.X, p.Y - r.Y, r.Bottom() - p.Y});
}

}  // namespace

Color Mix(Color a, Color b, float t) {
  auto lerp = [t](uint8_t x, uint8_t y) { return ToByte(x + (float(y) - x) * t); };
  return {lerp(a.R, b.R), lerp(a.G, b.G), lerp(a.B, b.B), lerp(a.A, b.A)};
}

Color Shade(Color c, float amount) {
  // The target carries the alpha of c, so Mix leaves it unchanged. An amount of -0.25 takes a
  // channel of 200 to 150.
  const Color target = amount > 0 ? Color(255, 255, 255, c.A) : Color(0, 0, 0, c.A);
  return Mix(c, target, std::fabs(amount));
}

Color WithAlpha(Color c, uint8_t alpha) { return {c.R, c.G, c.B, alpha}; }

// Four bytes a pixel, row after row, zeroed to transparent. The cast to size_t comes first so that
// the product is not computed in int.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), rgba_(size_t(width) * height * 4, 0), clip_(0, 0, width, height) {}

// There is no bounds check and the clip is ignored: x and y must lie on the canvas.
Color Canvas::At(int x, int y) const {
  const uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::SetClip(Rectangle clip) {
  // Without this reset the new clip would be cut by the previous one and could only shrink.
  // Cutting it to the whole canvas keeps clip_ inside the buffer, which Blend relies on for its
  // indexing.
  ResetClip();
  clip_ = Clipped(clip);
}

void Canvas::ResetClip() { clip_ = {0, 0, width_, height_}; }

Rectangle Canvas::Clipped(Rectangle r) const {
  const int x0 = std::max(r.X, clip_.X), x1 = std::min(r.Right(), clip_.Right());
  const int y0 = std::max(r.Y, clip_.Y), y1 = std::min(r.Bottom(), clip_.Bottom());
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
  if (!clip_.Contains(x, y)) return;
  uint8_t* p = &rgba_[(size_t(y) * width_ + x) * 4];
  // sa and da are the shares of the new and the old colour, oa the resulting alpha. At coverage
  // 0.5 an opaque colour over an opaque pixel gives their mean; over an empty pixel it keeps its
  // own colour with alpha 128.
  const float sa = c.A / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
  const float da = p[3] / 255.0f * (1 - sa);
  const float oa = sa + da;
  // Both colours are fully transparent here, and dividing by oa would be 0 / 0.
  if (oa <= 0) return;
  p[0] = ToByte((c.R * sa + p[0] * da) / oa);
  p[1] = ToByte((c.G * sa + p[1] * da) / oa);
  p[2] = ToByte((c.B * sa + p[2] * da) / oa);
  p[3] = ToByte(oa * 255);
}

void Canvas::FillShape(Rectangle bounds, const std::function<bool(Vector2)>& inside, Color c) {
  constexpr int kSamples = 4;
  // The shape is cut off at bounds, so callers must pass a box that encloses it.
  bounds = Clipped(bounds);
  for (int y = bounds.Y; y < bounds.Bottom(); ++y) {
    for (int x = bounds.X; x < bounds.Right(); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          hits += inside({x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples});
        }
      }
      // One blend for each pixel keeps translucent colours even; 8 hits of 16 give coverage 0.5.
      if (hits) Blend(x, y, c, float(hits) / (kSamples * kSamples));
    }
  }
}

void Canvas::FillRect(Rectangle r, Color c) {
  for (int y = r.Y; y < r.Bottom(); ++y) {
    for (int x = r.X; x < r.Right(); ++x) Blend(x, y, c);
  }
}

void Canvas::StrokeRect(Rectangle r, int thickness, Color c) {
  FillRect({r.X, r.Y, r.Width, thickness}, c);
  FillRect({r.X, r.Bottom() - thickness, r.Width, thickness}, c);
  // The side bars leave out the corners, which would otherwise be blended twice and show in a
  // translucent colour. The height must be at least twice the thickness, or the top and bottom
  // bars overlap.
  FillRect({r.X, r.Y + thickness, thickness, r.Height - 2 * thickness}, c);
  FillRect({r.Right() - thickness, r.Y + thickness, thickness, r.Height - 2 * thickness}, c);
}

void Canvas::FillRoundedRect(Rectangle r, float radius, Color c) {
  FillShape(r, [=](Vector2 p) { return RoundedRectDistance(p, r, radius) <= 0; }, c);
}

void Canvas::StrokeRoundedRect(Rectangle r, float radius, float thickness, Color c) {
  FillShape(r, [=](Vector2 p) {
    const float d = RoundedRectDistance(p, r, radius);
    return d <= 0 && d >= -thickness;
  }, c);
}

void Canvas::FillVerticalGradient(Rectangle r, Color top, Color bottom) {
  for (int y = r.Y; y < r.Bottom(); ++y) {
    // Dividing by Height - 1 lets the last row reach bottom exactly: 5 rows give 0, 0.25, 0.5,
    // 0.75 and 1. A single row takes top.
    const float t = r.Height > 1 ? float(y - r.Y) / (r.Height - 1) : 0.0f;
    FillRect({r.X, y, r.Width, 1}, Mix(top, bottom, t));
  }
}

void Canvas::FillCircle(Vector2 centre, float radius, Color c) {
  FillShape(Enclosing(centre - Vector2(radius), centre + Vector2(radius)),
            [=](Vector2 p) { return (p - centre).Length() <= radius; }, c);
}

void Canvas::StrokeCircle(Vector2 centre, float radius, float thickness, Color c) {
  // The band is centred on the radius, so radius 10 with thickness 2 covers 9 to 11 and the box
  // must reach 11.
  const float reach = radius + thickness / 2;
  FillShape(Enclosing(centre - Vector2(reach), centre + Vector2(reach)),
            [=](Vector2 p) { return std::fabs((p - centre).Length() - radius) <= thickness / 2; }, c);
}

void Canvas::DrawLine(Vector2 a, Vector2 b, float thickness, Color c) {
  const Vector2 reach(thickness / 2);
  const Vector2 lo(std::min(a.X, b.X), std::min(a.Y, b.Y)), hi(std::max(a.X, b.X), std::max(a.Y, b.Y));
  FillShape(Enclosing(lo - reach, hi + reach),
            [=](Vector2 p) { return DistanceToSegment(p, a, b) <= thickness / 2; }, c);
}

void Canvas::FillPolygon(std::span<const Vector2> points, Color c) {
  if (points.size() < 3) return;
  Vector2 lo = points[0], hi = points[0];
  for (Vector2 p : points) {
    lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
    hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
  }
  // Even-odd rule: count the edges crossed by a ray to the right.
  FillShape(Enclosing(lo, hi), [points](Vector2 p) {
    bool in = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vector2 a = points[i], b = points[j];
      // The first test skips horizontal edges, so the division is never by zero, and it counts a
      // vertex shared by two edges once when the outline passes through it.
      if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < a.X + (p.Y - a.Y) * (b.X - a.X) / (b.Y - a.Y)) in = !in;
    }
    return in;
  }, c);
}

void Canvas::OutlineBehind(Rectangle area, Color c) {
  area = Clipped(area);
  // Pixels outside area count as not solid, which also keeps At within the buffer for neighbours
  // at the border.
  auto solid = [&](int x, int y) { return area.Contains(x, y) && At(x, y).A >= 128; };
  // The rim is collected before anything is painted; otherwise new rim pixels would count as solid
  // and the rim would spread.
  std::vector<platform::Point> rim;
  for (int y = area.Y; y < area.Bottom(); ++y) {
    for (int x = area.X; x < area.Right(); ++x) {
      if (!solid(x, y) && (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))) {
        rim.emplace_back(x, y);
      }
    }
  }
  for (platform::Point p : rim) {
    const Color above = At(p.X, p.Y);
    // The pixel is emptied and rebuilt with c below and its old colour on top, so soft edges with
    // alpha under 128 survive. Every rim pixel lies within the clip, so neither blend is dropped
    // after the clearing.
    std::fill_n(&rgba_[(size_t(p.Y) * width_ + p.X) * 4], 4, uint8_t(0));
    Blend(p.X, p.Y, c);
    Blend(p.X, p.Y, above);
  }
}

bool Canvas::SavePng(const std::string& path) const { return platform::SavePng(path, width_, height_, rgba_.data()); }

}  // namespace samplegame
