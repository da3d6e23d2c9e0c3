#pragma once
// A new game of the sample content, with the database loaded once for the whole suite and the save
// storage in a fresh temporary folder per test; and helpers to read and write slot files as bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "app/globals.h"
#include "app/vocab.h"
#include "data/account_preferences.h"
#include "data/cache.h"
#include "data/file_tools.h"
#include "data/game_services.h"
#include "data/my_content_manager.h"
#include "data/preferences.h"
#include "data/short_table.h"
#include "data/system.h"
#include "data/xna_extensions.h"
#include "harness/headless.h"
#include "harness/sample_database.h"
#include "map/game_map.h"
#include "map/game_player.h"
#include "platform/content_manager.h"
#include "platform/game.h"
#include "state/game_actor.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_variables.h"
#include "state/save_load_utilities.h"
#include "state/save_scenes.h"
#include "ui/scene_loading.h"
#include "util/binary_extensions.h"
#include "util/clock.h"
#include "util/file_manager_storage_folder.h"
#include "util/memory_stream.h"
#include "util/random.h"

class SaveGameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample_ = std::make_unique<harness::SampleDatabase>();
    for (auto& table : XnaExtensions::Content_Load_Binary_KR<RPG::ShortTable>("data/Passages"))
      Globals::data_system->passages.push_back(*table);
  }
  static void TearDownTestSuite() { sample_.reset(); }

  void SetUp() override {
    RPG::FileTools::setSaveManager(std::make_shared<FileManager_StorageFolder>(dir_.path(), true));
    RPG::Preferences::SetToDefault();
    Common::Time::Update();
    Globals::random = std::make_unique<Random>(1);
    Globals::presentation_random = std::make_unique<Random>(2);
    Globals::game_options = std::make_shared<Game_Options>();
    LoadSaveUtilities::Reset();
    LoadSaveUtilities::start_new_game();
  }
  void TearDown() override {
    LoadSaveUtilities::Reset();
    RPG::FileTools::Reset();
    RPG::Preferences::Reset();
  }

  // What the loading scene does with a load request.
  static void RunLoadRequest() {
    if (Globals::game_temp->get_next_scene() == Scene_Loading::kLoadRequest) LoadSaveUtilities::determine_load_file();
  }

  static FileManager& Saves() { return *RPG::FileTools::Saves; }
  static std::vector<uint8_t> Bytes(const std::string& name) { return Saves().getBytes(name); }
  static void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto file = Saves().OpenStreamWrite(name);
    file->Write(bytes.data(), bytes.size());
  }
  static std::string TempFile(int32_t slot = 0) {
    return LoadSaveUtilities::current_file_name(LoadSaveUtilities::kTemporaryKind, slot);
  }
  static std::string TempBackup(int32_t slot = 0) {
    return LoadSaveUtilities::backup_file_name(LoadSaveUtilities::kTemporaryKind, slot);
  }

  // The bytes with the header's save time (after the three member lists) zeroed.
  static std::vector<uint8_t> WithoutSaveTime(std::vector<uint8_t> bytes) {
    Common::MemoryStream stream(bytes);
    Common::BinaryReader reader(stream);
    BinaryExtensions::ReadArrayString(reader);
    BinaryExtensions::ReadArrayInt32(reader);
    BinaryExtensions::ReadArrayInt32(reader);
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(stream.Position()), sizeof(int64_t), 0);
    return bytes;
  }

  // A few steps of play that touch most records.
  static void Play() {
    Globals::game_variables->set_Item(10, 3);
    Globals::game_variables->set_Item(77, -12);
    Globals::game_party->gold = 345;
    Globals::game_player->moveto(5, 6);
  }

 private:
  static inline std::unique_ptr<harness::SampleDatabase> sample_;
  harness::TempDir dir_;
};

// The scene layer as the save code sees it: records questions and failures, enters no scene.
class FakeSaveScenes : public SaveScenes {
 public:
  std::unique_ptr<Scene_Base> make_map_scene() override { return nullptr; }
  void enter_map() override { ++maps_entered; }
  bool can_save() override { return saving_allowed; }
  void ask(const std::string& text, const std::vector<std::string>& choices,
           std::function<void(int32_t)> on_answer) override {
    ++questions;
    question = text;
    offered = choices;
    answer = std::move(on_answer);
  }
  void show_error(const std::string& text) override { errors.push_back(text); }
  void show_busy() override {}

  // Answers the last question with the entry of that text.
  void Choose(const std::string& choice) {
    const auto at = std::find(offered.begin(), offered.end(), choice);
    ASSERT_NE(at, offered.end()) << choice;
    answer(static_cast<int32_t>(at - offered.begin()));
  }

  bool saving_allowed = true;
  int maps_entered = 0;
  int questions = 0;
  std::string question;
  std::vector<std::string> offered;
  std::function<void(int32_t)> answer;
  std::vector<std::string> errors;
};
