#pragma once
// Boots the game object in-process, headless, on the sample game, with its storages in a
// temporary folder, as the device model of the given hardware identifier.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game1.h"
#include "data/constants.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "data/shut_down_detect.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/device_info.h"
#include "platform/folders.h"
#include "ui/scene_registry.h"

class Game1Test : public ::testing::Test {
 protected:
  // Nothing listens on port 1 of the loopback address.
  static constexpr const char* kOfflineEndpoint = "http://127.0.0.1:1/";

  void SetUp() override {
    platform::SetFoldersRoot(dir.path());
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    // The game plays offline unless a test points it at a server of its own: a local server that
    // happens to run on the default address must not change what the tests see.
    RPG::Constants::default_endpoint = kOfflineEndpoint;
  }
  void TearDown() override {
    runner.reset();
    // The booted game registered every scene factory; later tests choose their own.
    SceneRegistry::clear();
    RPG::Constants::default_endpoint = RPG::Constants::kLocalEndpoint;
    platform::DeviceInfo::Reset();
    RPG::FileTools::Reset();
    RPG::ShutDownDetect::Reset();
    RPG::Preferences::Reset();
    platform::SetFoldersRoot("");
  }

  Game1& Boot(const std::string& device, int width = 1088, int height = 832) {
    platform::DeviceInfo::SetHardwareIdentifier(device);
    runner = std::make_unique<harness::GameRunner>(std::make_unique<Game1>(harness::HeadlessOptions(width, height)));
    return static_cast<Game1&>(runner->game());
  }

  harness::TempDir dir;
  std::unique_ptr<harness::GameRunner> runner;
};

// The same on a copy of the sample content made once per suite, so that a test may damage one of
// its files (and puts it back after).
class Game1OnContentCopy : public Game1Test {
 protected:
  static void SetUpTestSuite() {
    content_ = std::make_unique<harness::TempDir>();
    std::filesystem::copy(harness::ContentRoot(), content_->path(), std::filesystem::copy_options::recursive);
  }
  static void TearDownTestSuite() { content_.reset(); }
  void SetUp() override {
    Game1Test::SetUp();
    platform::TitleContainer::SetRoot(content_->path());
  }

  static inline std::unique_ptr<harness::TempDir> content_;
};
