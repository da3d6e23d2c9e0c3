#include <gtest/gtest.h>

#include "ui/actor_drawing.h"

TEST(ActorDrawingTest, StateIconsRotateOnlyWhenTheyDoNotFit) {
  // Four icons fit 96 pixels and stand still; five rotate one place every 90 updates.
  const struct {
    int32_t n, frame, k, offset;
  } cases[] = {
      {4, 0, 0, 0}, {4, 900, 0, 0}, {4, 900, 3, 72}, {5, 0, 0, 0}, {5, 0, 4, 96},
      {5, 89, 1, 24}, {5, 90, 1, 0}, {5, 90, 0, 96}, {5, 450, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ActorDrawing::state_offset(c.k, c.n, 96, c.frame), c.offset)
        << c.n << " icons, frame " << c.frame << ", icon " << c.k;
}
