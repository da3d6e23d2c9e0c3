#pragma once
// The resource cache over the sample content, with a downloaded-content storage beside it for
// pictures and records a test adds. The cache is forgotten afterwards.
#include <string>

#include "content_fixture.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/insights_pool.h"

class CacheTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    RPG::GameServices services;
    services.graphics_device = &device();
    services.content = content_.get();
    RPG::Cache::initialize(services, nullptr);
    InsightsPool::Reset();
  }
  void TearDown() override {
    RPG::Cache::Reset();
    InsightsPool::Reset();
    ContentTest::TearDown();
  }

  // A 1 x 1 picture of the colour, as a downloaded file of the folder.
  void AddPicture(const std::string& folder, const std::string& name, platform::Color colour) {
    WritePicture(*downloaded_, folder + "/" + name + ".png", colour);
  }
  static size_t EntryCount(const char* folder) { return RPG::Cache::FolderOf(folder)->size(); }
  static bool Holds(const char* folder, const std::string& key) {
    return RPG::Cache::FolderOf(folder)->contains(key);
  }
};
