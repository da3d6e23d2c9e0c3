/*
 * Gives a square's corners and edges from its centre and half side, and tests points and segments
 * against them, with crossings found edge by edge.
 */
#include "render/square.h"

using platform::Vector2;

std::array<Vector2, 4> Square::vertices() const {
  const float h = half_size, cx = center.X, cy = center.Y;
  return {Vector2(cx - h, cy - h), Vector2(cx + h, cy - h), Vector2(cx + h, cy + h), Vector2(cx - h, cy + h)};
}

std::array<Segment, 4> Square::edges() const {
  const auto v = vertices();
  return {Segment(v[0], v[1]), Segment(v[1], v[2]), Segment(v[2], v[3]), Segment(v[3], v[0])};
}

bool Square::Contains(Vector2 point) const {
  return point.X >= center.X - half_size && point.X <= center.X + half_size && point.Y >= center.Y - half_size &&
         point.Y <= center.Y + half_size;
}

bool Square::Contains(const Segment& segment) const { return Contains(segment.endA) && Contains(segment.endB); }

bool Square::ContainsOrIntersects(const Segment& segment, std::array<Vector2, 2>& points, int& count,
                                  std::array<int, 2>& crossed_edges) const {
  const auto corners = vertices();
  count = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = segment.intersection(corners[i], corners[(i + 1) % 4]);
    // Stored before the test, so a miss leaves a non-number that the next edge overwrites; only
    // the first count entries are valid. A segment from the centre straight to the right stores
    // one point, with edge 1.
    points[count] = p;
    if (!light_math::IsNumber(p)) continue;
    crossed_edges[count] = i;
    if (++count == 2) return true;
  }
  // Without a crossing the segment lies wholly inside or wholly outside.
  return count > 0 || Contains(segment);
}
