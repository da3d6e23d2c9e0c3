#pragma once
// A suite on the sample database (loaded once for the suite) whose tests start from the game
// objects of a new game, with the game's generators seeded 1 and 2.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_options.h"
#include "app/globals.h"
#include "harness/sample_database.h"
#include "state/game_party.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace harness {

class SampleGameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sample_ = std::make_unique<SampleDatabase>(); }
  static void TearDownTestSuite() { sample_.reset(); }

  // The game objects of a new game; with `starting_party`, the sample's starting members join.
  static void NewGame(bool starting_party) {
    Globals::random = std::make_unique<Random>(1);
    Globals::presentation_random = std::make_unique<Random>(2);
    Scene_Loading::create_game_objects();
    // The options come with the game object, not with the new game: a test's game has its own.
    Globals::game_options = std::make_shared<Game_Options>();
    if (starting_party) Globals::game_party->setup_starting_members();
  }
  // The suite's headless game, whose device the sample content was loaded for.
  static SampleDatabase& sample() { return *sample_; }

 private:
  static inline std::unique_ptr<SampleDatabase> sample_;
};

}  // namespace harness
