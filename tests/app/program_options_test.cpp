#include <gtest/gtest.h>

#include "app/program_options.h"

TEST(ProgramOptions, ReadsEverySwitch) {
  ProgramOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless", "--frames", "120", "--screenshot", "s.png", "--data", "d", "--save-dir", "sv",
                       "--device", "Phone1,1", "--fullscreen", "--developer"},
                      error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.data_dir, "d");
  EXPECT_EQ(o.save_dir, "sv");
  EXPECT_EQ(o.device, "Phone1,1");
  EXPECT_TRUE(o.full_screen);
  EXPECT_TRUE(o.developer);
}

TEST(ProgramOptions, RejectsBadInput) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--device"}, {"--bogus"}, {"--data"}};
  for (const auto& args : bad) {
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(o.Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}
