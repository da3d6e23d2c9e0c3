#pragma once
// The fixture of a test that needs a fresh game: the whole hub back to its state at process start
// (world, database, constants, scenes, services) before the test and again after it, whatever
// tests ran before in the same program.
#include <gtest/gtest.h>

#include "app/globals.h"

namespace harness {

class FreshWorld : public ::testing::Test {
 protected:
  void SetUp() override { Globals::Reset(); }
  void TearDown() override { Globals::Reset(); }
};

}  // namespace harness
