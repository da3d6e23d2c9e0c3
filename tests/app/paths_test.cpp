/*
 * Checks how language codes become the names of dictionary files. Vocab holds two static settings,
 * the language and the data language, and each Paths getter follows one of them, falling back to
 * the default language when the code is empty or unfit for a file name. The first tests compare
 * names only; the later ones load the sample game's dictionaries through the cache to see that the
 * names lead to real content.
 */
#include "app/paths.h"

#include <gtest/gtest.h>

#include "app/language_fixture.h"
#include "app/vocab.h"
#include "data/cache.h"
#include "util/local_dictionary.h"

namespace {

// The language settings are static, so they are reset on both sides of each test to keep one
// test's language out of the next.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override { Vocab::Initialize(); }
  void TearDown() override { Vocab::Initialize(); }
};

TEST_F(PathsTest, direct_names_follow_the_language_and_the_others_the_data_language) {
  Vocab::set_lang("IT");
  EXPECT_EQ(Paths::get_item(), "lang/items_it");
  EXPECT_EQ(Paths::get_data(), "lang/data_it");
  EXPECT_EQ(Paths::get_quests(), "lang/quests_it");
  // The vocabulary has named no data language: the default language's files.
  EXPECT_EQ(Paths::get_Sidequests(), "lang/sidequests_en");
  EXPECT_EQ(Paths::get_HelpPages(), "lang/help_en");
  EXPECT_EQ(Paths::get_Credits(), "lang/credits_en");

  // The code is given in capitals, yet the file names come out in lower case.
  Vocab::data_language = "ES";
  EXPECT_EQ(Paths::get_Sidequests(), "lang/sidequests_es");
  EXPECT_EQ(Paths::get_HelpPages(), "lang/help_es");
  EXPECT_EQ(Paths::get_Credits(), "lang/credits_es");
}

TEST_F(PathsTest, fallbacks_are_the_default_languages_names) {
  Vocab::set_lang(Vocab::kDefaultLanguage);
  EXPECT_EQ(Paths::get_item(), Paths::item_en);
  EXPECT_EQ(Paths::get_data(), Paths::data_en);
  EXPECT_EQ(Paths::get_quests(), Paths::quests_en);
  EXPECT_EQ(Paths::get_Sidequests(), Paths::Sidequests_en);
  EXPECT_EQ(Paths::get_HelpPages(), Paths::HelpPages_en);
  EXPECT_EQ(Paths::get_Credits(), Paths::Credits_en);
}

// FileCode accepts or refuses a code as a whole and does not repair it: "it/../es" becomes "en",
// neither "it" nor "es". Hyphens, underscores and capitals pass unchanged.
TEST_F(PathsTest, a_code_that_could_name_a_path_gives_the_default_language) {
  struct Case {
    const char* code;
    const char* file_code;
  };
  const Case cases[] = {
      {"pt-BR", "pt-BR"}, {"zh_Hant", "zh_Hant"}, {"", "en"},          {"..", "en"},
      {"../saves", "en"}, {"it/../es", "en"},     {"e s", "en"},       {"es\\x", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Paths::FileCode(c.code), c.file_code);
  }
  // The same rule has to hold where the names are built, for the vocabulary as well as the
  // dictionaries, so that no code can lead out of the language folder.
  Vocab::set_lang("../../etc");
  EXPECT_EQ(Paths::get_item(), Paths::item_en);
  EXPECT_EQ(Vocab::VocabularyName("../x"), Vocab::VocabularyName("en"));
}

using PathsContentTest = LanguageContentTest;

TEST_F(PathsContentTest, a_language_without_its_own_dictionary_gets_the_default_languages) {
  struct Case {
    const char* lang;
    const char* potion;
  };
  // French has no dictionary of its own, so the load falls back to its second argument and gives
  // the English word.
  const Case cases[] = {{"it", "Pozione"}, {"es", "Poción"}, {"en", "Potion"}, {"fr", "Potion"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Vocab::set_lang(c.lang);
    const Common::LocalDictionary items = RPG::Cache::LoadDictionary(Paths::get_item(), Paths::item_en);
    EXPECT_EQ(items.at("item_7").at(0), c.potion);
  }
}

TEST_F(PathsContentTest, every_language_ships_every_data_dictionary) {
  for (const char* lang : {"en", "it", "es"}) {
    SCOPED_TRACE(lang);
    Vocab::set_lang(lang);
    // Three of the six names follow the data language, so both settings are changed. No fallback
    // is passed to the load, which would otherwise hide a missing file behind the English one.
    Vocab::data_language = lang;
    for (const std::string& name : {Paths::get_item(), Paths::get_data(), Paths::get_quests(), Paths::get_Sidequests(),
                                    Paths::get_HelpPages(), Paths::get_Credits()})
      EXPECT_FALSE(RPG::Cache::LoadDictionary(name).empty()) << name;
  }
}

}  // namespace
