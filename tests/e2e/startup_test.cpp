// The start-up in the running game: the intro, the hand-over of the pre-loading scene, the
// database loaded on its worker thread, and the language choice of a first start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../app/game1_fixture.h"
#include "app/content_damage.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/actor.h"
#include "data/area.h"
#include "data/enemy.h"
#include "data/preferences.h"
#include "data/system.h"
#include "map/game_map.h"
#include "map/game_message.h"
#include "online/cloud_sync.h"
#include "online/game_achievements.h"
#include "online/scene_content_download.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/save_load_utilities.h"
#include "ui/messages_manager.h"
#include "ui/scene_base.h"
#include "ui/scene_language.h"
#include "ui/scene_map.h"
#include "ui/scene_loading.h"
#include "ui/scene_pre_loading.h"
#include "ui/scene_registry.h"
#include "ui/window_help.h"
#include "ui/window_language.h"
#include "ui/window_message.h"
#include "util/local_dictionary.h"

namespace {

class Startup : public Game1Test {
 protected:
  void TearDown() override {
    SceneRegistry::set_factory(SceneRequest::ContentDownload, nullptr);
    Game1Test::TearDown();
    ContentDamage::Reset();
  }

  // The kinds of scene on the stack, bottom first.
  static std::vector<std::string> Stack() {
    std::vector<std::string> kinds;
    for (const auto& scene : Globals::scene_stack) {
      if (dynamic_cast<Scene_Language*>(scene.get()))
        kinds.push_back("language");
      else if (dynamic_cast<Scene_Loading*>(scene.get()))
        kinds.push_back("loading");
      else if (dynamic_cast<Scene_Pre_Loading*>(scene.get()))
        kinds.push_back("pre-loading");
      else
        kinds.push_back("download");
    }
    return kinds;
  }

  // Steps until the pre-loading scene has gone; returns the steps taken.
  int StepPastPreLoading() {
    int steps = 0;
    do {
      runner->Step();
      ++steps;
    } while (steps < 600 && (Globals::scene_stack.empty() || Stack().front() == "pre-loading"));
    return steps;
  }

  static bool DownloadUp() {
    return std::any_of(Globals::scene_stack.begin(), Globals::scene_stack.end(),
                       [](const auto& scene) { return dynamic_cast<Scene_ContentDownload*>(scene.get()); });
  }

  // Steps until the content check has let the start-up go on. Offline (nothing listens on the
  // tests' endpoint) it finds no server and passes without a word, with the content it has.
  void StepPastDownload() {
    ASSERT_TRUE(DownloadUp()) << "no content check at start-up";
    for (int i = 0; i < 600 && DownloadUp(); ++i) runner->Step();
    ASSERT_FALSE(DownloadUp()) << "the content check never let the game go on";
    EXPECT_EQ(RUVev::CloudSync::progress, 100);
    EXPECT_TRUE(RUVev::CloudSync::Error & RUVev::CloudSync::VersionUnreadable) << "the version was never asked";
    EXPECT_TRUE(!Globals::game_message || Globals::game_message->text_lines.empty()) << "offline says nothing";
  }

  void StepUntilLoaded() {
    for (int i = 0; i < 1200 && !Scene_Loading::database_ready; ++i) runner->Step();
    ASSERT_TRUE(Scene_Loading::database_ready);
  }

  // The scene sees the input of the step before: hold the key for two steps and let one pass.
  void KeyPress(platform::Keys key) {
    runner->Key(key, true);
    runner->Step(2);
    runner->Key(key, false);
    runner->Step(2);
  }

  // The back-buffer centre of a flag: the menu area is scaled two times in the 1088 x 832 window.
  static platform::Point FlagCentre(int32_t i) {
    auto* scene = dynamic_cast<Scene_Language*>(Globals::get_scene());
    const platform::Rectangle r = scene->get_language_window()->screen_rect(i);
    return {(r.X + r.Width / 2) * 2, (r.Y + r.Height / 2) * 2};
  }

  static int32_t StoredLanguage() {
    RPG::Preferences::Load();
    return RPG::Preferences::get_instance()->language;
  }
};

TEST_F(Startup, AFirstStartEndsPreLoadingWithLanguageDownloadAndLoadingInOneStep) {
  Boot("Desktop");
  // A stand-in for the download scene, in place of the one the game registered.
  std::vector<std::string> started;
  SceneRegistry::set_factory(SceneRequest::ContentDownload, [&started] {
    struct Download : Scene_Base {
      std::vector<std::string>* log;
      void start() override { log->push_back("download start"); }
      int32_t get_screen_type() override { return 1; }
      int32_t get_scene_type() override { return 3; }
    };
    auto scene = std::make_unique<Download>();
    scene->log = &started;
    return scene;
  });
  const int steps = StepPastPreLoading();
  // Not before the intro's first phase is over (19 + 61 steps).
  EXPECT_GT(steps, 80);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"loading", "download", "language"}));
  EXPECT_EQ(started, std::vector<std::string>{"download start"});
}

TEST_F(Startup, WithAStoredLanguageTheDownloadSceneIsStartedTwiceAndNoLanguageSceneComes) {
  Boot("Desktop");
  int starts = 0;
  SceneRegistry::set_factory(SceneRequest::ContentDownload, [&starts] {
    struct Download : Scene_Base {
      int* count;
      void start() override { ++*count; }
      int32_t get_screen_type() override { return 1; }
      int32_t get_scene_type() override { return 3; }
    };
    auto scene = std::make_unique<Download>();
    scene->count = &starts;
    return scene;
  });
  RPG::Preferences::get_instance()->language = 2;
  StepPastPreLoading();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"loading", "download"}));
  EXPECT_EQ(starts, 2);
}

TEST_F(Startup, TheDatabaseLoadsOnItsWorkerAndTheGameObjectsFollow) {
  Boot("Desktop");
  RPG::Preferences::get_instance()->language = 1;
  StepPastPreLoading();
  ASSERT_EQ(Stack(), (std::vector<std::string>{"loading", "download"}));
  StepPastDownload();
  ASSERT_EQ(Stack(), std::vector<std::string>{"loading"});
  StepUntilLoaded();
  runner->Step();
  using namespace Globals;
  for (size_t size : {data_actors.size(), data_armors.size(), data_classes.size(), data_enemies.size(),
                      data_items.size(), data_skills.size(), data_perks.size(), data_particles.size(),
                      data_particle_generators.size(), data_weapons.size(), data_troops.size(),
                      data_animations.size(), data_common_events.size(), data_areas.size(), data_states.size(),
                      data_secrets.size(), data_mapinfos.size()})
    EXPECT_GT(size, 0u);
  ASSERT_TRUE(data_system);
  ASSERT_TRUE(encounter_map);
  EXPECT_FALSE(item_names.empty());
  EXPECT_FALSE(help_titles.empty());
  EXPECT_EQ(help_titles.size(), help_pages.size());
  EXPECT_FALSE(battle_graphics.empty());
  ASSERT_TRUE(quest_dictionary);
  EXPECT_GT(main_quest_count, 0);
  EXPECT_LT(main_quest_count, int32_t(quest_dictionary->size()));
  // Areas in id order, each with the number at the start of its name.
  int32_t last = -1;
  for (const auto& area : data_areas) {
    if (!area) continue;
    EXPECT_GT(area->id, last);
    last = area->id;
    EXPECT_EQ(std::to_string(area->group), area->name.substr(0, area->name.find('_')));
  }
  // Every tag once, in order of first appearance.
  std::vector<std::string> tags;
  for (const auto& enemy : data_enemies)
    if (enemy)
      for (const std::string& tag : enemy->tags)
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  EXPECT_EQ(enemy_tags, tags);
  // With an empty slot the load request starts a new game on the start map, with nothing to report.
  ASSERT_TRUE(game_party);
  ASSERT_TRUE(game_map);
  EXPECT_EQ(game_map->get_map_id(), data_system->start_map_id);
  EXPECT_FALSE(game_party->get_actor_members().empty());
  // A new game starts a fresh achievement table from the built-in list, and fresh checkpoints.
  ASSERT_TRUE(game_achievements);
  EXPECT_GT(game_achievements->get_Count(), 0);
  EXPECT_EQ(game_achievements->get_CompletedCount(), 0);
  EXPECT_TRUE(game_analitics);
  EXPECT_EQ(Messages_Manager::queued(), 0u);
  EXPECT_EQ(game_temp->get_next_scene(), "");
  runner->SaveFrame(std::string(RPG_BINARY_DIR) + "/startup-loaded.png");
}

TEST_F(Startup, AFirstStartAsksForTheLanguageAndStoresAKeyChoice) {
  Boot("Desktop");
  StepPastPreLoading();
  ASSERT_EQ(Stack(), (std::vector<std::string>{"loading", "download", "language"}));
  auto* scene = dynamic_cast<Scene_Language*>(Globals::get_scene());
  EXPECT_EQ(scene->get_language_window()->get_index(), 0);
  EXPECT_EQ(scene->get_language_window()->home_rect, platform::Rectangle(116, 144, 312, 128));
  EXPECT_EQ(scene->get_name_window()->home_rect, platform::Rectangle(116, 272, 312, 56));
  // The sticks stay hidden while the flags are up.
  EXPECT_TRUE(Globals::input->joypadDisabled);
  // The back command does nothing at the first start.
  KeyPress(platform::Keys::Escape);
  ASSERT_EQ(Stack(), (std::vector<std::string>{"loading", "download", "language"}));
  KeyPress(platform::Keys::D);
  KeyPress(platform::Keys::Enter);
  // The language scene has gone; the content check below it runs now.
  StepPastDownload();
  EXPECT_EQ(Stack(), std::vector<std::string>{"loading"});
  EXPECT_EQ(StoredLanguage(), 2);
  EXPECT_FALSE(Globals::input->joypadDisabled);
}

// The chosen language's vocabulary is damaged: the player is told which file, the choice is kept
// and the game goes on to the town with the texts it has.
TEST_F(Startup, ADamagedVocabularyChosenAtTheFirstStartIsReportedAndTheGameGoesOn) {
  harness::TempDir content;
  std::filesystem::copy(harness::ContentRoot(), content.path(), std::filesystem::copy_options::recursive);
  platform::TitleContainer::SetRoot(content.path());
  const std::filesystem::path vocabulary = std::filesystem::path(content.path()) / "lang/vocab_it.dat";
  std::filesystem::resize_file(vocabulary, std::filesystem::file_size(vocabulary) / 2);
  Boot("Desktop");
  StepPastPreLoading();
  ASSERT_EQ(Stack(), (std::vector<std::string>{"loading", "download", "language"}));
  KeyPress(platform::Keys::D);
  KeyPress(platform::Keys::Enter);
  EXPECT_TRUE(ContentDamage::last_file().starts_with(Vocab::VocabularyName("it"))) << ContentDamage::last_file();
  // The report stays up on the start-up screen, and the content check with it, until it is closed.
  runner->Step(30);
  ASSERT_TRUE(DownloadUp());
  ASSERT_TRUE(Globals::game_message && Globals::game_message->get_busy()) << "the damage was not reported";
  for (int i = 0; i < 8 && Globals::game_message->get_busy(); ++i) KeyPress(platform::Keys::Enter);
  for (int i = 0; i < 600 && DownloadUp(); ++i) runner->Step();
  EXPECT_EQ(Stack(), std::vector<std::string>{"loading"});
  EXPECT_EQ(StoredLanguage(), 2);
  for (int i = 0; i < 1500 && !dynamic_cast<Scene_Map*>(Globals::get_scene()); ++i) ASSERT_TRUE(runner->Step());
  EXPECT_NE(dynamic_cast<Scene_Map*>(Globals::get_scene()), nullptr) << "the game goes on to the town";
}

TEST_F(Startup, APopupDuringStartUpShowsInTheStartUpMessageWindow) {
  Boot("Desktop");
  // No map scene: the new game leaves the start-up scene on top.
  LoadSaveUtilities::set_scenes(nullptr);
  RPG::Preferences::get_instance()->language = 1;
  StepPastPreLoading();
  // The new game replaces the message model: the popup comes once it has started, when the save
  // code has taken the load request.
  const auto handed_over = [] {
    return Scene_Loading::database_ready && Globals::game_temp &&
           Globals::game_temp->get_next_scene() != Scene_Loading::kLoadRequest;
  };
  for (int step = 0; step < 600 && !handed_over(); ++step) runner->Step(1);
  ASSERT_TRUE(handed_over());
  auto* scene = dynamic_cast<Scene_StartupBase*>(Globals::get_scene());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(Globals::get_message_window(), nullptr);
  Messages_Manager::ShowErrorMessage("Hello");
  runner->Step(20);
  Window_Message* shown = Globals::get_message_window();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->large_lines);
  EXPECT_TRUE(shown->visible);
  EXPECT_EQ(std::count(scene->windows.begin(), scene->windows.end(), shown), 0);
  runner->SaveFrame(std::string(RPG_BINARY_DIR) + "/startup-popup.png");
}

TEST_F(Startup, ATapOnAnotherFlagSelectsItAndASecondTapThereStoresIt) {
  Boot("Desktop");
  StepPastPreLoading();
  ASSERT_EQ(Stack(), (std::vector<std::string>{"loading", "download", "language"}));
  const platform::Point third = FlagCentre(2);
  // Down, held (moved), up: the third flag is selected, not chosen.
  runner->Press(third.X, third.Y);
  runner->Step(3);
  runner->Release(third.X, third.Y);
  runner->Step(2);
  ASSERT_EQ(Stack(), (std::vector<std::string>{"loading", "download", "language"}));
  auto* scene = dynamic_cast<Scene_Language*>(Globals::get_scene());
  EXPECT_EQ(scene->get_language_window()->get_index(), 2);
  runner->Tap(third.X, third.Y);
  runner->Step();
  // The language scene has gone; the content check below it runs now.
  StepPastDownload();
  EXPECT_EQ(Stack(), std::vector<std::string>{"loading"});
  EXPECT_EQ(StoredLanguage(), 3);
}

}  // namespace
