// The vocabulary loaded from the sample game's dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "app/content_damage.h"
#include "app/globals.h"
#include "app/language_fixture.h"
#include "app/vocab.h"
#include "data/content_error.h"
#include "data/file_tools.h"
#include "harness/headless.h"
#include "platform/content_manager.h"
#include "ui/scene_base.h"

namespace {

using VocabLoadTest = LanguageContentTest;

TEST_F(VocabLoadTest, each_language_loads) {
  struct Case {
    const char* lang;
    const char* pause_title;
    const char* resume;
    const char* first_herb_part;
  };
  const Case cases[] = {
      {"en", "Paused", "Resume", "Moon"},
      {"it", "Pausa", "Riprendi", "Luna"},
      {"es", "Pausa", "Continuar", "Luna"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // An unforced load is skipped while a vocabulary is loaded, so each round has to start from
    // the unloaded state for its dictionary to be read.
    Vocab::Initialize();
    Vocab::set_lang(c.lang);
    Vocab::Load(false);
    EXPECT_TRUE(Vocab::vocabulary_loaded);
    EXPECT_EQ(Vocab::pause_menu_title, c.pause_title);
    EXPECT_EQ(Vocab::pause_menu_entries.front(), c.resume);
    EXPECT_EQ(Vocab::data_language, c.lang);
    EXPECT_EQ(Vocab::name_table_1[0][0], c.first_herb_part);
    EXPECT_EQ(Vocab::clock_error_1.find(Vocab::kLineMarker), std::string::npos);
    EXPECT_FALSE(Vocab::keyed_texts.empty());
  }
}

TEST_F(VocabLoadTest, loads_once_unless_forced) {
  Vocab::Load(false);
  // Choosing a language does not load it. The unforced load finds a vocabulary already there and
  // keeps the English texts until a load is forced.
  Vocab::set_lang("it");
  Vocab::Load(false);
  EXPECT_EQ(Vocab::pause_menu_title, "Paused");
  Vocab::Load(true);
  EXPECT_EQ(Vocab::pause_menu_title, "Pausa");
}

TEST_F(VocabLoadTest, a_missing_dictionary_loads_nothing_and_a_later_load_tries_again) {
  Vocab::set_lang("fr");
  try {
    Vocab::Load(false);
    ADD_FAILURE() << "a missing dictionary loads";
  } catch (const RPG::ContentError& error) {
    EXPECT_TRUE(error.file().starts_with(Vocab::VocabularyName("fr"))) << "damaged content naming the file";
  }
  // The flag must stay false after the failure; otherwise the unforced load below would be skipped
  // and the texts would stay empty.
  EXPECT_FALSE(Vocab::vocabulary_loaded);
  EXPECT_EQ(Vocab::pause_menu_title, "");
  Vocab::set_lang("en");
  Vocab::Load(false);
  EXPECT_EQ(Vocab::pause_menu_title, "Paused");
}

TEST_F(VocabLoadTest, a_language_code_that_names_a_path_reads_the_default_dictionary) {
  // Followed as a path, this would lead through the parent folder to the Italian dictionary and
  // give "Pausa"; the English title shows that it was not.
  Vocab::set_lang("../lang/vocab_it");
  Vocab::Load(false);
  EXPECT_EQ(Vocab::pause_menu_title, "Paused");
}

// A scene on the stack, so that a frame step runs the actions queued for the game thread.
class IdleScene : public Scene_Base {
 public:
  int32_t get_screen_type() override { return 1; }
  int32_t get_scene_type() override { return 3; }
};

// A background load leaves its result for the frame step, so these tests need a hub with a scene
// on its stack besides the language content.
class VocabBackgroundLoadTest : public LanguageContentTest {
 protected:
  void SetUp() override {
    LanguageContentTest::SetUp();
    Globals::Reset();
    RPG::FileTools::set_init_blocker(true);
    Globals::scene_stack_push(std::make_unique<IdleScene>());
  }
  void TearDown() override {
    Globals::Reset();
    RPG::FileTools::Reset();
    LanguageContentTest::TearDown();
  }

  // Joining makes the outcome certain: on return the worker has finished, and whatever has not
  // changed by then is waiting for the game thread.
  static void LoadOnWorker(bool force) {
    std::thread worker([force] { Vocab::LoadInBackground(force); });
    worker.join();
  }
};

TEST_F(VocabBackgroundLoadTest, entries_change_only_in_the_game_threads_frame_step) {
  Vocab::set_lang("it");
  LoadOnWorker(false);
  // The dictionary has been read by now, yet no text has changed, so code on the game thread does
  // not see its texts change between two frame steps.
  EXPECT_EQ(Vocab::pause_menu_title, "");
  EXPECT_FALSE(Vocab::vocabulary_loaded);
  Globals::Update();
  EXPECT_EQ(Vocab::pause_menu_title, "Pausa");
  EXPECT_TRUE(Vocab::vocabulary_loaded);
}

// A dictionary that is missing, or that reads but is damaged, is reported on the game thread,
// naming it; the texts stay as they were.
TEST_F(VocabBackgroundLoadTest, a_missing_or_damaged_dictionary_is_reported_and_the_texts_stay) {
  Vocab::set_lang("en");
  // The English texts are loaded before the content root moves to the temporary folder, which has
  // no English dictionary; they are the texts that must survive both failures.
  Vocab::Load(true);
  harness::TempDir content;
  const std::filesystem::path lang = std::filesystem::path(content.path()) / "lang";
  std::filesystem::create_directories(lang);
  std::filesystem::copy_file(std::filesystem::path(harness::ContentRoot()) / "lang/vocab_it.dat", lang / "vocab_it.dat");
  std::filesystem::resize_file(lang / "vocab_it.dat", std::filesystem::file_size(lang / "vocab_it.dat") / 2);
  platform::TitleContainer::SetRoot(content.path());
  for (const char* language : {"fr", "it"}) {
    SCOPED_TRACE(language);
    ContentDamage::Reset();
    Vocab::set_lang(language);
    // An exception that leaves a thread's function ends the whole process, so the worker has to
    // catch the failure and pass it on; the report is looked for only after the next Update.
    EXPECT_NO_THROW(LoadOnWorker(true));
    Globals::Update();
    EXPECT_TRUE(ContentDamage::last_file().starts_with(Vocab::VocabularyName(language))) << ContentDamage::last_file();
    EXPECT_EQ(Vocab::pause_menu_title, "Paused");
  }
  ContentDamage::Reset();
}

TEST_F(VocabBackgroundLoadTest, a_load_overtaken_by_a_language_change_is_dropped) {
  Vocab::set_lang("it");
  LoadOnWorker(true);
  // The Italian result is already waiting when the language moves on and Spanish is loaded
  // directly. The next Update meets the outdated result and must not put it over the newer texts.
  Vocab::set_lang("es");
  Vocab::Load(true);
  Globals::Update();
  // The title would prove nothing here, since it is "Pausa" in both languages; the first entry is
  // "Riprendi" in Italian and "Continuar" in Spanish.
  EXPECT_EQ(Vocab::pause_menu_entries.front(), "Continuar");
}

}  // namespace
