// The geometry of light textures: segments, the light square, the convex hull and triangle strip,
// and the shadow polygon of one obstacle.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/light_map_generator.h"
#include "render/light_source.h"
#include "render/square.h"
#include "util/ext_xna.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// NaN is the one float value that is unequal to itself, so this holds only when both coordinates
// are NaN; a single NaN coordinate gives false.
bool IsNaN(Vector2 v) { return v.X != v.X && v.Y != v.Y; }

// Reduces a point list to its distinct points in one order, so that a hull or strip can be
// compared by the points it covers, whatever their order or repeats. The sort has to come first
// because std::unique removes only equal neighbours.
std::vector<Vector3> Sorted(std::vector<Vector3> points) {
  std::sort(points.begin(), points.end(), LightMapGenerator::XComparer);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

}  // namespace

TEST(LightGeometry, SegmentIntersection) {
  const Segment s({0, 0}, {10, 0});
  struct Case {
    Vector2 p, q;
    bool crosses;
    Vector2 at;
  };
  // Each case cuts the segment from (0, 0) to (10, 0) with the one from p to q. The slanted one
  // runs from y = -2 to y = 2, so it meets y = 0 half-way, at x = (2 + 6) / 2 = 4.
  const Case cases[] = {
      {{5, -5}, {5, 5}, true, {5, 0}},      // crosses square on
      {{2, -2}, {6, 2}, true, {4, 0}},      // crosses at a slant
      {{5, 0}, {5, 5}, false, {}},          // one end only touches the line
      {{5, -5}, {5, 0}, false, {}},         // ends on the line
      {{1, 1}, {9, 1}, false, {}},          // parallel
      {{12, -5}, {12, 5}, false, {}},       // crosses the line beyond the end
      {{-1, -5}, {-1, 5}, false, {}},       // and before the start
  };
  for (const Case& c : cases) {
    const Vector2 p = s.intersection(c.p, c.q);
    if (c.crosses) {
      EXPECT_NEAR(p.X, c.at.X, 1e-4) << c.p.X << "," << c.p.Y;
      EXPECT_NEAR(p.Y, c.at.Y, 1e-4);
    } else {
      // A miss is reported as a point with both coordinates NaN, so callers must test for that
      // before using the result.
      EXPECT_TRUE(IsNaN(p)) << c.p.X << "," << c.p.Y << " gave " << p.X << "," << p.Y;
    }
  }
}

TEST(LightGeometry, SegmentContainsCollinearPiecesOnly) {
  const Segment s({0, 32}, {96, 32});
  EXPECT_TRUE(s.contains(Segment({0, 32}, {32, 32})));
  EXPECT_TRUE(s.contains(Segment({96, 32}, {64, 32})));  // the other way round
  EXPECT_TRUE(s.contains(s));
  EXPECT_FALSE(s.contains(Segment({0, 0}, {32, 0})));     // parallel, another line
  EXPECT_FALSE(s.contains(Segment({64, 32}, {128, 32})));  // reaches beyond
  EXPECT_FALSE(s.contains(Segment({32, 0}, {32, 64})));    // crossing
}

TEST(LightGeometry, SquareCrossingsAndContainment) {
  const Square square({0, 0}, 20);  // -10 .. 10
  // The calls below share these outputs. The count starts at -1 so that the 0 expected first must
  // have been written by the call, and only the first count entries are checked.
  std::array<Vector2, 2> points;
  std::array<int, 2> edges{};
  int count = -1;
  EXPECT_TRUE(square.ContainsOrIntersects(Segment({-5, 0}, {5, 0}), points, count, edges));
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(square.ContainsOrIntersects(Segment({0, 0}, {20, 0}), points, count, edges));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(edges[0], 1);  // the right edge
  EXPECT_NEAR(points[0].X, 10, 1e-4);
  EXPECT_TRUE(square.ContainsOrIntersects(Segment({0, -20}, {0, 20}), points, count, edges));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(edges[0], 0);  // top, then bottom
  EXPECT_EQ(edges[1], 2);
  EXPECT_FALSE(square.ContainsOrIntersects(Segment({20, -5}, {20, 5}), points, count, edges));
  EXPECT_TRUE(square.Contains(Vector2(10, -10)));  // inclusive corner
}

TEST(LightGeometry, HullDropsInnerPointsAndStripCoversIt) {
  // The four corners of a 4 by 4 square mixed with two inner points, (2, 2) and (1, 3), both on
  // the diagonal x + y = 4.
  const std::vector<Vector3> points{{4, 4, 0}, {0, 4, 0}, {2, 2, 0}, {4, 0, 0}, {0, 0, 0}, {1, 3, 0}};
  const std::vector<Vector3> hull = LightMapGenerator::makeConvexHull(points);
  // The hull is closed: its start is repeated at the end, so four corners give five points. Sorted
  // merges the repeat again below.
  ASSERT_EQ(hull.size(), 5u);
  EXPECT_EQ(hull.front(), Vector3(0, 0, 0));
  EXPECT_EQ(hull.back(), Vector3(0, 0, 0));
  EXPECT_EQ(Sorted(hull), Sorted({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}));
  // A quad as a strip: two triangles sharing the diagonal.
  const std::vector<Vector3> strip = LightMapGenerator::makeTriangleStrip2D(hull);
  // The order matters here, since each vertex from the third on forms a triangle with the two
  // before it: (0, 0), (4, 0), (0, 4) and then (4, 0), (0, 4), (4, 4).
  const std::vector<Vector3> expected{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
  EXPECT_EQ(strip, expected);
}

TEST(LightGeometry, ShadowPolygonReachesTheFarSideOfTheSquare) {
  // The radius is given in tiles of 32 pixels, so 100 / 32 reaches exactly to the sides of the 200
  // pixel box around the light.
  const LightSource light({0, 0}, 100.0f / 32, DecayMode::None, platform::Color::White(), 0, nullptr);
  const std::vector<Segment> box = Ext_Xna::Edges(platform::Rectangle(-100, -100, 200, 200));
  struct Case {
    const char* what;
    Segment segment;
    // Where the rays from the light through the segment's two ends leave the box: (-10, 20) scaled
    // by 5 gives (-50, 100). The edges entries name the side each ray leaves by, 0 for the top, 1
    // for the right and 2 for the bottom.
    Vector2 cross_a, cross_b;
    std::array<int, 2> edges;
    std::vector<Vector3> outline;
  };
  const Case cases[] = {
      {"below the light: the ends and their projections", Segment({-10, 20}, {10, 20}), {-50, 100}, {50, 100}, {2, 2},
       {{-50, 100, 0}, {-10, 20, 0}, {10, 20, 0}, {50, 100, 0}}},
      {"leaving by adjacent edges adds their corner", Segment({20, 40}, {40, 20}), {50, 100}, {100, 50}, {2, 1},
       {{20, 40, 0}, {40, 20, 0}, {50, 100, 0}, {100, 50, 0}, {100, 100, 0}}},
      {"leaving by opposite edges adds both far corners", Segment({10, -50}, {10, 50}), {20, -100}, {20, 100}, {0, 2},
       {{10, -50, 0}, {10, 50, 0}, {20, -100, 0}, {20, 100, 0}, {100, -100, 0}, {100, 100, 0}}},
  };
  for (const Case& c : cases) {
    const auto strip = LightMapGenerator::PrepareShadowVerts(light, box, c.segment, c.cross_a, c.cross_b, c.edges);
    EXPECT_EQ(Sorted(strip), Sorted(c.outline)) << c.what;
    // A strip may repeat vertices, so its length is only bounded from below.
    EXPECT_GE(strip.size(), c.outline.size()) << c.what;
  }
}
