#pragma once
// Reads the built sample content through the game's content root, and puts the old root back.
#include <gtest/gtest.h>

#include <string>

#include "harness/headless.h"
#include "platform/content_manager.h"

class SampleContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
  }
  void TearDown() override { platform::TitleContainer::SetRoot(saved_root_); }

 private:
  std::string saved_root_;
};
