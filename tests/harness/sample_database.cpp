/*
 * Builds the sample database from the bottom up, from content root through game, content manager
 * and cache to the hub's records, and takes it down in reverse.
 */
#include "harness/sample_database.h"

#include "app/globals.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/system.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "ui/scene_loading.h"

namespace harness {

// The game comes first because the content manager and the cache services both need its graphics
// device.
SampleDatabase::SampleDatabase() {
  platform::TitleContainer::SetRoot(ContentRoot());
  game_ = std::make_unique<platform::Game>(HeadlessOptions(64, 64));
  content_ = std::make_unique<RPG::MyContentManager>(game_->Graphics(), "", false);
  RPG::GameServices services;
  services.graphics_device = &game_->Graphics();
  services.content = content_.get();
  RPG::Cache::initialize(services, nullptr);
  Globals::content = content_.get();
  Vocab::Initialize();
  Scene_Loading::load_database_thread();
  Globals::data_system = std::make_unique<RPG::System>(
      content_->Load_Binary<RPG::System>(Scene_Loading::kCommonFolder, Scene_Loading::kSystemFile));
}

// The hub and the cache were handed raw pointers to objects owned here, so both are reset before
// those objects are destroyed.
SampleDatabase::~SampleDatabase() {
  Globals::Reset();
  RPG::Cache::Reset();
  content_.reset();
  game_.reset();
}

}  // namespace harness
