// The saved record of the automatic light settings.
#include <gtest/gtest.h>

#include "../data/record_bytes.h"
#include "render/autolight_settings.h"

// The exact bytes are pinned as well as the round trip, because a reader and writer changed
// together would still agree with each other while no longer matching records saved earlier.
TEST(AutolightSettings, DefaultRecordBytesAndRoundTrip) {
  const Autolight_Settings defaults(false, false, Autolight_Settings::kDefaultObstacleMode);
  const std::vector<uint8_t> expected{0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(record_bytes::Bytes(defaults), expected);

  // Both flags are the opposite of the defaults above, and the ambient colour's four channels all
  // differ, so a lost flag or swapped channels would show after reading.
  Autolight_Settings changed(true, true, 2);
  changed.light_color = platform::Color(255, 200, 100, 255);
  changed.ambient_color = platform::Color(10, 20, 30, 255);
  changed.mode_flag = 1;
  const auto read = record_bytes::Read<Autolight_Settings>(record_bytes::Bytes(changed));
  EXPECT_TRUE(read.get_enabled());
  EXPECT_TRUE(read.player_light);
  EXPECT_EQ(read.obstacle_mode, 2);
  EXPECT_EQ(read.light_color, changed.light_color);
  EXPECT_EQ(read.ambient_color, changed.ambient_color);
  EXPECT_EQ(read.mode_flag, 1);
}
