#pragma once
// The sample game's content root behind the resource cache, with the built-in vocabulary; the
// previous content root and cache come back afterwards.
#include <memory>
#include <string>

#include "app/vocab.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/graphics_fixture.h"

class LanguageContentTest : public GraphicsTest {
 protected:
  void SetUp() override {
    saved_root_ = platform::TitleContainer::Root();
    platform::TitleContainer::SetRoot(harness::ContentRoot());
    content_ = std::make_unique<RPG::MyContentManager>(device(), "", false);
    RPG::GameServices services;
    services.content = content_.get();
    RPG::Cache::initialize(services, nullptr);
    Vocab::Initialize();
  }
  void TearDown() override {
    Vocab::Initialize();
    RPG::Cache::Reset();
    platform::TitleContainer::SetRoot(saved_root_);
  }

 private:
  std::unique_ptr<RPG::MyContentManager> content_;
  std::string saved_root_;
};
