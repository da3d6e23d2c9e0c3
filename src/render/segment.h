#pragma once
// A straight piece of line between two points, as the light and shadow code casts against.
#include <vector>

#include "platform/math_types.h"

struct Segment {
  platform::Vector2 Start;
  platform::Vector2 End;
  Segment() = default;
  Segment(platform::Vector2 start, platform::Vector2 end) : Start(start), End(end) {}
  friend bool operator==(const Segment&, const Segment&) = default;
};

namespace Ext_Xna {
// The four sides of the rectangle, joining its vertices (see Ext_Xna::Vertices) in order.
std::vector<Segment> Edges(const platform::Rectangle& rect);
}  // namespace Ext_Xna
