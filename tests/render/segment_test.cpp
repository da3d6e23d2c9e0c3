/*
 * Checks that a rectangle's four edges form a closed loop, each starting where the last ended.
 */
#include "render/segment.h"

#include <gtest/gtest.h>

TEST(Segment, EdgesJoinTheVerticesAroundTheRectangle) {
  const auto edges = Ext_Xna::Edges(platform::Rectangle(1, 2, 3, 4));
  // Right is 1 + 3 = 4 and bottom is 2 + 4 = 6.
  const std::vector<Segment> expected{
      {{1, 2}, {4, 2}}, {{4, 2}, {4, 6}}, {{4, 6}, {1, 6}}, {{1, 6}, {1, 2}}};
  EXPECT_EQ(edges, expected);
}
