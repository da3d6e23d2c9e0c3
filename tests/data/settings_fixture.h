#pragma once
// A save storage on a fresh temporary folder, installed as the game's save storage, with every
// settings singleton back to its start-up state before and after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/constants.h"
#include "data/file_tools.h"
#include "data/insights_pool.h"
#include "data/preferences.h"
#include "data/shut_down_detect.h"
#include "harness/headless.h"
#include "platform/folders.h"
#include "util/file_manager_storage_folder.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    platform::SetFoldersRoot(dir_.path() + "/home");
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(dir_.path() + "/saves", true));
  }
  void TearDown() override {
    ResetAll();
    platform::SetFoldersRoot("");
  }

  static void ResetAll() {
    RPG::FileTools::Reset();
    RPG::ShutDownDetect::Reset();
    RPG::Preferences::Reset();
    RPG::Constants::Reinitialise();
    InsightsPool::Reset();
  }

  FileManager& saves() { return *RPG::FileTools::Saves; }
  const std::string& root() const { return dir_.path(); }

  std::vector<uint8_t> bytes(const std::string& name) { return saves().getBytes(name); }
  void put(const std::string& name, const std::vector<uint8_t>& content) {
    auto stream = saves().OpenStreamWrite(name);
    if (!content.empty()) stream->Write(content.data(), content.size());
  }

 private:
  harness::TempDir dir_;
};
