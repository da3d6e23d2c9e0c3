#pragma once
// A straight piece of line between two points, as the light and shadow code casts against: its
// two ends, its unit direction from the first end to the second, the normal to the left of that
// direction (-direction.y, direction.x) and its length.
#include <vector>

#include "platform/math_types.h"

struct Segment {
  platform::Vector2 endA;
  platform::Vector2 endB;
  platform::Vector2 normal;
  platform::Vector2 direction;
  float length = 0;

  Segment() = default;
  Segment(platform::Vector2 a, platform::Vector2 b);

  platform::Vector2 get_endA() const { return endA; }
  platform::Vector2 get_endB() const { return endB; }

  // Where the segment p-q crosses this one; (NaN, NaN) when it does not, also when one of p and q
  // only touches this segment's line.
  platform::Vector2 intersection(platform::Vector2 p, platform::Vector2 q) const;
  // The other segment lies on this one: parallel, on the same line and both its ends within this
  // one's length.
  bool contains(const Segment& other) const;

  friend bool operator==(const Segment&, const Segment&) = default;
};

namespace Ext_Xna {
// The four sides of the rectangle, joining its vertices (see Ext_Xna::Vertices) in order.
std::vector<Segment> Edges(const platform::Rectangle& rect);
}  // namespace Ext_Xna

// Vector helpers of the light geometry.
namespace light_math {
inline float Dot(platform::Vector2 a, platform::Vector2 b) { return a.X * b.X + a.Y * b.Y; }
// The vector scaled to length 1; a zero vector gives (NaN, NaN).
platform::Vector2 Normalize(platform::Vector2 v);
inline bool IsNumber(platform::Vector2 v) { return v.X == v.X && v.Y == v.Y; }
}  // namespace light_math
