#pragma once
// An axis-aligned square by its centre and half its side: the area one light texture covers.
// Corners run clockwise on screen from the top left; edge i joins corner i to corner i + 1.
#include <array>

#include "platform/math_types.h"
#include "render/segment.h"

struct Square {
  platform::Vector2 center;
  float half_size = 0;

  Square() = default;
  Square(platform::Vector2 center_, float side) : center(center_), half_size(side * 0.5f) {}

  platform::Vector2 get_center() const { return center; }
  std::array<platform::Vector2, 4> vertices() const;
  std::array<Segment, 4> edges() const;

  // Inclusive on all four sides.
  bool Contains(platform::Vector2 point) const;
  // Both ends inside.
  bool Contains(const Segment& segment) const;
  // Whether the segment crosses an edge or lies inside. Each crossing is stored in points[count]
  // with its edge's number in crossed_edges[count]; the test stops at the second crossing.
  bool ContainsOrIntersects(const Segment& segment, std::array<platform::Vector2, 2>& points, int& count,
                            std::array<int, 2>& crossed_edges) const;
};
