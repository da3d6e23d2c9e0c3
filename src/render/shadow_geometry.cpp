// The shadow polygon of one obstacle and the convex hull and triangle strip it is drawn as.
#include <algorithm>

#include "render/light_map_generator.h"
#include "render/light_source.h"

using platform::Vector2;
using platform::Vector3;

namespace {

Vector3 Flat(Vector2 v) { return {v.X, v.Y, 0}; }

}  // namespace

// Orders points left to right and those of equal X by Y, so the first and last points after
// sorting are corners of the hull.
bool LightMapGenerator::XComparer(const Vector3& a, const Vector3& b) {
  return a.X != b.X ? a.X < b.X : a.Y < b.Y;
}

// Needs at least three points. The sign of the cross product tells the turn: (0,0), (1,1), (2,0)
// gives -2 and so true, while three points in a line give 0 and so false.
bool LightMapGenerator::last3notConvex(const std::vector<Vector3>& list) {
  const size_t n = list.size();
  const Vector3 &p = list[n - 3], &q = list[n - 2], &r = list[n - 1];
  const float cross_z = (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
  return cross_z < 0;
}

std::vector<Vector3> LightMapGenerator::makeConvexHull(std::vector<Vector3> list) {
  // Too few points for a hull come back as they are, without the closing point added at the end of
  // this method.
  if (list.size() < 3) return list;
  std::sort(list.begin(), list.end(), XComparer);
  const Vector3 left = list.front(), right = list.back();
  std::vector<Vector3> above, below;
  for (size_t i = 1; i + 1 < list.size(); ++i) {
    const Vector3& p = list[i];
    // Height of the line from left to right at this point's X. When all points share one X this is
    // NaN, the comparison fails and they all go below. Above means greater Y here.
    const float line_y = left.Y + (right.Y - left.Y) * ((p.X - left.X) / (right.X - left.X));
    (p.Y > line_y ? above : below).push_back(p);
  }
  above.push_back(right);
  below.push_back(right);
  // The lower chain drops points that turn one way, the upper chain those that turn the other.
  const auto chain = [](const std::vector<Vector3>& points, Vector3 start, bool drop_when) {
    std::vector<Vector3> hull{start};
    for (const Vector3& p : points) {
      // Dropping the point before the new one can expose another bad turn, so the check repeats;
      // the start point stays because the loop needs three points.
      hull.push_back(p);
      while (hull.size() >= 3 && last3notConvex(hull) == drop_when) hull.erase(hull.end() - 2);
    }
    return hull;
  };
  std::vector<Vector3> hull = chain(below, left, true);
  std::vector<Vector3> upper = chain(above, left, false);
  // The upper chain is added backwards without its right end, so the hull is a closed loop whose
  // first and last points are both the left corner. The rectangle (0,0) to (4,3) gives (0,0),
  // (4,0), (4,3), (0,3), (0,0).
  hull.insert(hull.end(), upper.rbegin() + 1, upper.rend());
  return hull;
}

std::vector<Vector3> LightMapGenerator::makeTriangleStrip2D(const std::vector<Vector3>& list) {
  const int n = static_cast<int>(list.size());
  std::vector<Vector3> strip;
  // Zigzags between the two ends of the loop, i walking back and j forward, so that each three
  // neighbours form a triangle. The closed loop L, A, R, B, L becomes L, A, B, R.
  for (int i = n - 1, j = 0; j < n / 2; ++j, --i) {
    if (i != j) strip.push_back(list[i]);
    strip.push_back(list[j + 1]);
  }
  return strip;
}

std::vector<Vector3> LightMapGenerator::fixShadowVerts(const std::vector<Vector3>& list) {
  return makeTriangleStrip2D(makeConvexHull(list));
}

std::vector<Vector3> LightMapGenerator::PrepareShadowVerts(const LightSource& light,
                                                           const std::vector<Segment>& box_edges,
                                                           const Segment& segment, Vector2 crossA, Vector2 crossB,
                                                           const std::array<int, 2>& edge_index) {
  // Starts with the obstacle's segment; a crossing equal to one of its ends is skipped below, as
  // that point is already here.
  std::vector<Vector3> vertices{Flat(segment.endA), Flat(segment.endB)};
  // A ray that found no edge (NaN) adds no point.
  for (const Vector2 cross : {crossA, crossB})
    if (light_math::IsNumber(cross) && cross != segment.endA && cross != segment.endB)
      vertices.push_back(Flat(cross));
  // Indices into the four box edges, which must join end to start in order. Neighbouring edges add
  // the corner they share: for a = 0 and b = 3 that is the end of edge 3. Equal indices add no
  // corner.
  const int a = edge_index[0], b = edge_index[1];
  if (a == (b + 1) % 4) {
    vertices.push_back(Flat(box_edges[b].endB));
  } else if (b == (a + 1) % 4) {
    vertices.push_back(Flat(box_edges[a].endB));
  } else if (a != b) {
    // Opposite edges: the two corners on the far side from the light.
    const float t = light_math::Dot(box_edges[a].endB - segment.endA, segment.normal) *
                    light_math::Dot(light.position - segment.endA, segment.normal);
    // A positive product puts the end of edge a on the light's side of the segment, so the other
    // two corners are taken; they are the ends of one box side.
    if (t >= 0) {
      vertices.push_back(Flat(box_edges[a].endA));
      vertices.push_back(Flat(box_edges[b].endB));
    } else {
      vertices.push_back(Flat(box_edges[a].endB));
      vertices.push_back(Flat(box_edges[b].endA));
    }
  }
  // The points were gathered in no particular order; the hull sorts them round the outline before
  // the strip is made.
  return fixShadowVerts(vertices);
}
