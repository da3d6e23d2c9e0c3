/*
 * Does the line arithmetic of the light geometry by measuring points along a segment's direction
 * and its normal; NaN stands for a missing result.
 */
#include "render/segment.h"

#include <cmath>
#include <limits>

#include "util/ext_xna.h"

using platform::Vector2;

namespace light_math {

Vector2 Normalize(Vector2 v) {
  const float length = v.Length();
  return length == 0 ? Vector2(std::numeric_limits<float>::quiet_NaN()) : v / length;
}

}  // namespace light_math

using light_math::Dot;

Segment::Segment(Vector2 a, Vector2 b)
    : endA(a), endB(b), direction(light_math::Normalize(b - a)), length((b - a).Length()) {
  // Two equal ends give a NaN direction and normal; intersection then returns NaN and contains
  // returns false.
  normal = Vector2(-direction.Y, direction.X);
}

Vector2 Segment::intersection(Vector2 p, Vector2 q) const {
  constexpr Vector2 kNone(std::numeric_limits<float>::quiet_NaN());
  const Vector2 u = p - endA, v = q - endA;
  const float side_p = Dot(u, normal), side_q = Dot(v, normal);
  // Signed distances of p and q from the line; a product of 0 or more means the same side or a
  // mere touch.
  if (side_p * side_q >= 0) return kNone;
  const Vector2 pq = q - p;
  // t is the share of p-q up to the line, s the distance from endA. For (0,0)-(4,0) with p (1,-1)
  // and q (3,1), t is 0.5 and s is 2, giving (2,0).
  const float t = std::fabs(side_p / Dot(pq, normal));
  const float s = Dot(u, direction) + Dot(pq, direction) * t;
  if (s < 0 || s > (endB - endA).Length()) return kNone;
  return endA + direction * s;
}

bool Segment::contains(const Segment& other) const {
  // Compared exactly, so nearly parallel segments do not count.
  if (!(direction == other.direction || direction == other.direction * -1.0f)) return false;
  if (Dot(other.endA - endA, normal) != 0) return false;
  const float a = Dot(other.endA - endA, direction), b = Dot(other.endB - endA, direction);
  return a >= 0 && a <= length && b >= 0 && b <= length;
}

namespace Ext_Xna {

std::vector<Segment> Edges(const platform::Rectangle& rect) {
  const auto v = Vertices(rect);
  return {{v[0], v[1]}, {v[1], v[2]}, {v[2], v[3]}, {v[3], v[0]}};
}

}  // namespace Ext_Xna
