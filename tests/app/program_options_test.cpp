/*
 * Feeds argument lists to ProgramOptions::Parse and checks the fields it fills on success, and the
 * false result with a non-empty error text on failure.
 */
#include <gtest/gtest.h>

#include "app/program_options.h"

TEST(ProgramOptions, ReadsEverySwitch) {
  ProgramOptions o;
  std::string error;
  ASSERT_TRUE(o.Parse({"--headless", "--frames", "120", "--screenshot", "s.png", "--data", "d", "--save-dir", "sv",
                       "--device", "Phone1,1", "--fullscreen", "--developer", "--verbose", "--language", "it",
                       "--replay", "r.rec", "--replay-frames", "pictures"},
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
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(o.language, "it");
  EXPECT_EQ(o.replay, "r.rec");
  EXPECT_EQ(o.replay_frames, "pictures");
}

TEST(ProgramOptions, RejectsBadInput) {
  // Each list breaks one rule: a value missing at the end, a negative or partly numeric frame
  // count, an unknown switch, a language that is not accepted, or --replay-frames, which passes
  // above beside --replay, given alone.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--device"}, {"--bogus"}, {"--data"},
      {"--language", "fr"}, {"--language", "../en"}, {"--replay-frames", "pictures"}};
  for (const auto& args : bad) {
    ProgramOptions o;
    std::string error;
    EXPECT_FALSE(o.Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}
