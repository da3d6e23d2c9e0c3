/*
 * Loads small hand-built dictionaries into Vocab's static texts and checks which texts change,
 * which stay, and what each kind of entry does with its list. The usual path is Complete(), which
 * yields a dictionary that Update accepts, then a few keys added or removed, then Update, then a
 * look at the static members. Because those members and Globals::random are shared by the whole
 * process, the fixture resets them around each test. The later tests turn to the functions that
 * read the loaded state: drop names, picture names and plurals.
 */
#include "app/vocab.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "util/ext_xna.h"
#include "util/io_errors.h"
#include "util/local_dictionary.h"
#include "util/random.h"

namespace {

using Texts = std::vector<std::string>;

// The smallest dictionary a load accepts: the required lists and five full name tables.
Common::LocalDictionary Complete() {
  Common::LocalDictionary dictionary;
  dictionary["target_names"] = {"One enemy", "All enemies"};
  dictionary["parameter_names"] = {"HP", "MP", "ATK"};
  dictionary["achievement_descriptions"] = {"First", "Second"};
  for (int kind = 1; kind <= 5; ++kind) {
    Texts names;
    // Index 0 to 9 gives an "a" name and 10 to 19 a "b" name, so a text shows its table, half and
    // place: kind 2, index 19 becomes "k2b9", which is later found at name_table_2[1][9].
    for (int i = 0; i < 20; ++i) names.push_back("k" + std::to_string(kind) + (i < 10 ? "a" : "b") + std::to_string(i % 10));
    dictionary[Vocab::kNameTableKey + std::to_string(kind)] = names;
  }
  return dictionary;
}

class VocabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Vocab::Initialize();
    // The game's generator is set aside and replaced by one with a known seed, so that a test can
    // build a second Random from kSeed and predict the draws.
    saved_random_ = std::move(Globals::random);
    Globals::random = std::make_unique<Random>(kSeed);
  }
  void TearDown() override {
    Globals::random = std::move(saved_random_);
    // The texts are static and would otherwise carry this test's dictionary into whatever runs
    // next.
    Vocab::Initialize();
  }

  static constexpr int32_t kSeed = 1234;

 private:
  std::unique_ptr<Random> saved_random_;
};

TEST_F(VocabTest, list_copy_keeps_the_built_in_length) {
  ASSERT_EQ(Vocab::input_option_values, (Texts{"Small", "Medium", "Large"}));
  Common::LocalDictionary longer = Complete();
  longer["input_option_values"] = {"a", "b", "c", "d", "e"};
  Vocab::Update(longer);
  // Three built-in texts mean three places: "d" and "e" have nowhere to go.
  EXPECT_EQ(Vocab::input_option_values, (Texts{"a", "b", "c"}));

  // Without this reset the third place would still hold "c" from the first load, not the built-in
  // "Large".
  Vocab::Initialize();
  Common::LocalDictionary shorter = Complete();
  shorter["input_option_values"] = {"x", "y"};
  Vocab::Update(shorter);
  EXPECT_EQ(Vocab::input_option_values, (Texts{"x", "y", "Large"}));
}

TEST_F(VocabTest, list_without_built_in_texts_takes_the_whole_list_and_keeps_it_when_the_key_is_missing) {
  ASSERT_TRUE(Vocab::option_values.empty());
  Common::LocalDictionary dictionary = Complete();
  dictionary["option_values"] = {"1", "2", "3", "4", "5", "6", "7"};
  Vocab::Update(dictionary);
  EXPECT_EQ(Vocab::option_values.size(), 7u);
  // This second dictionary lacks option_values, and the seven texts of the first load survive it.
  Vocab::Update(Complete());
  EXPECT_EQ(Vocab::option_values.size(), 7u);
}

TEST_F(VocabTest, required_lists_replace_the_entry_whole) {
  ASSERT_EQ(Vocab::achievement_descriptions.size(), 4u);
  Vocab::Update(Complete());
  // Four built-in texts shrink to two here, whereas a list such as input_option_values would have
  // kept its last two built-in texts.
  EXPECT_EQ(Vocab::achievement_descriptions, (Texts{"First", "Second"}));
  EXPECT_EQ(Vocab::target_names, (Texts{"One enemy", "All enemies"}));
  EXPECT_EQ(Vocab::parameter_names, (Texts{"HP", "MP", "ATK"}));
}

TEST_F(VocabTest, a_dictionary_without_a_required_key_is_refused_and_changes_nothing) {
  struct Case {
    const char* key;
    Texts texts;  // empty: the key is removed
  };
  const Case cases[] = {
      {"target_names", {}},
      {"parameter_names", {}},
      {"achievement_descriptions", {}},
      {"name_table_3", {}},
      {"name_table_5", Texts(19, "short")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Common::LocalDictionary dictionary = Complete();
    // Two optional entries get new texts as well, so a load that applied some keys before noticing
    // the bad one would show in the checks below.
    dictionary["pause_menu_title"] = {"Paused"};
    dictionary["support_lists"] = {"Help"};
    if (c.texts.empty())
      dictionary.erase(c.key);
    else
      dictionary[c.key] = c.texts;
    EXPECT_THROW(Vocab::Update(dictionary), Common::FormatError);
    EXPECT_EQ(Vocab::pause_menu_title, "");
    EXPECT_EQ(Vocab::support_lists.front(), "Support");
    // name_table_1 is complete in each case, so its empty first name shows that even the good
    // tables are left unfilled when another key is refused.
    EXPECT_EQ(Vocab::name_table_1[0][0], "");
  }
}

TEST_F(VocabTest, text_entries_keep_their_text_for_a_missing_key_or_an_empty_list) {
  Common::LocalDictionary dictionary = Complete();
  // The key is present with no texts, while shop_title below has no key at all; both keep the
  // built-in text.
  dictionary["debug_title"] = {};
  Vocab::Update(dictionary);
  EXPECT_EQ(Vocab::debug_title, "Developer");
  EXPECT_EQ(Vocab::shop_title, "Shop");
}

TEST_F(VocabTest, composed_entries) {
  Common::LocalDictionary dictionary = Complete();
  // The C++ literal holds a backslash followed by the letter n, not a line break; that pair and
  // <br> both turn into the message separator.
  dictionary["clock_error_1"] = {"a<br>b\\nc"};
  dictionary["autoequip"] = {"one<br>two"};
  dictionary["item_unlock_text"] = {"x<br>y"};
  // This entry and update_error_3 turn <br> into a plain newline instead of kMessageLineSeparator.
  dictionary["consent_first_3"] = {"first<br>second"};
  dictionary["update_error_3"] = {"<br>"};
  // The texts of the list are joined with newlines, and the empty middle one still counts, which
  // gives the blank line.
  dictionary["cloud_save"] = {"line 1", "", "line 3"};
  Vocab::Update(dictionary);
  const std::string sep = Vocab::kMessageLineSeparator;
  EXPECT_EQ(Vocab::clock_error_1, "a" + sep + "b" + sep + "c");
  EXPECT_EQ(Vocab::autoequip, "one" + sep + "two");
  EXPECT_EQ(Vocab::item_unlock_text, "x" + sep + "y");
  EXPECT_EQ(Vocab::consent_first_3, "first\nsecond");
  EXPECT_EQ(Vocab::update_error_3, "\n");
  EXPECT_EQ(Vocab::cloud_save, "line 1\n\nline 3");

  // An empty list keeps the joined entry as it was.
  Common::LocalDictionary empty = Complete();
  empty["cloud_save"] = {};
  Vocab::Update(empty);
  EXPECT_EQ(Vocab::cloud_save, "line 1\n\nline 3");
}

TEST_F(VocabTest, a_data_language_or_folder_that_could_name_a_path_is_not_taken) {
  for (const char* text : {"../saves", "it/x", ""}) {
    SCOPED_TRACE(text);
    Common::LocalDictionary dictionary = Complete();
    dictionary["data_language"] = {text};
    dictionary["data_folder"] = {text};
    Vocab::Update(dictionary);
    EXPECT_EQ(Vocab::data_language, "en");
    EXPECT_EQ(Vocab::data_folder, "data");
  }
  // Plain names under the same two keys are accepted, so the refusal above depends on the text.
  Common::LocalDictionary spanish = Complete();
  spanish["data_language"] = {"es"};
  spanish["data_folder"] = {"data_es"};
  Vocab::Update(spanish);
  EXPECT_EQ(Vocab::data_language, "es");
  EXPECT_EQ(Vocab::data_folder, "data_es");
}

TEST_F(VocabTest, a_second_language_keeps_the_first_ones_texts_for_keys_it_lacks) {
  Common::LocalDictionary first = Complete();
  first["pause_menu_title"] = {"Paused"};
  first["hp_label"] = {"HP"};
  Vocab::Update(first);
  Common::LocalDictionary second = Complete();
  second["hp_label"] = {"PV"};
  Vocab::Update(second);
  EXPECT_EQ(Vocab::pause_menu_title, "Paused");
  EXPECT_EQ(Vocab::hp_label, "PV");
}

TEST_F(VocabTest, keyed_texts_are_rebuilt_by_every_load) {
  Common::LocalDictionary first = Complete();
  // The part after "key_" becomes the map key and only the first text of the list is kept.
  first["key_quest_kill"] = {"Defeat {0}", "ignored"};
  first["key_"] = {"bare prefix"};
  // An empty list adds no entry, and "not_key_x" is passed over because the prefix has to open the
  // key.
  first["key_empty"] = {};
  first["not_key_x"] = {"other"};
  Vocab::Update(first);
  EXPECT_EQ(Vocab::keyed_texts, (std::map<std::string, std::string>{{"quest_kill", "Defeat {0}"}, {"", "bare prefix"}}));

  Common::LocalDictionary second = Complete();
  second["key_visit"] = {"Visit {0}"};
  Vocab::Update(second);
  // "quest_kill" is gone: unlike ordinary entries, the map does not keep what the new dictionary
  // lacks.
  EXPECT_EQ(Vocab::keyed_texts, (std::map<std::string, std::string>{{"visit", "Visit {0}"}}));
}

TEST_F(VocabTest, name_tables_and_generated_drop_names) {
  Common::LocalDictionary dictionary = Complete();
  // The placeholders stand in reverse order, so the result shows that {0} takes the part from the
  // first half of the table and {1} the part from the second.
  dictionary["drop_text_format"] = {"{1} of {0}"};
  Vocab::Update(dictionary);
  EXPECT_EQ(Vocab::name_table_2[0][3], "k2a3");
  EXPECT_EQ(Vocab::name_table_2[1][9], "k2b9");

  // Kinds outside 1 to 5 draw nothing.
  Random twin(kSeed);
  EXPECT_EQ(Vocab::cerca_nome(0, 0), "");
  EXPECT_EQ(Vocab::cerca_nome(6, 1), "");
  EXPECT_EQ(Vocab::genera_drop_risorse(6), std::nullopt);
  EXPECT_EQ(Vocab::genera_drop_risorse(0), " of ");  // draws nothing either: both parts are empty

  // Kind 3 draws exactly two numbers: the first part, then the second.
  const int first = twin.Next(0, 10);
  // Each draw has its own statement because the operands of + may be evaluated in either order,
  // which could swap the two numbers.
  const int second = twin.Next(0, 10);
  EXPECT_EQ(Vocab::genera_drop_risorse(3),
            "k3b" + std::to_string(second) + " of " + "k3a" + std::to_string(first));
  // Equal next numbers mean both generators have advanced equally far, which also covers the calls
  // with kinds 0 and 6 above.
  EXPECT_EQ(Globals::random->Next(), twin.Next());
}

TEST_F(VocabTest, a_drop_name_part_is_never_read_as_a_placeholder) {
  Common::LocalDictionary dictionary = Complete();
  // Twenty equal names make the result independent of which ones are drawn.
  dictionary["name_table_1"] = Texts(20, "{1}");
  dictionary["drop_text_format"] = {"{0}-{1}"};
  Vocab::Update(dictionary);
  EXPECT_EQ(Vocab::genera_drop_risorse(1), "{1}-{1}");
}

TEST_F(VocabTest, font_suffix_and_picture_names_follow_the_language) {
  struct Case {
    const char* lang;
    const char* suffix;
    const char* localized;
  };
  const Case cases[] = {
      {"en", "", "title_en"},
      {"it", "", "title_it"},
      {"es", "_condensed", "title_es"},
      {"IT", "", "title_it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Vocab::set_lang(c.lang);
    EXPECT_EQ(Vocab::get_Font_Suffix(), c.suffix);
    // The ending "_loc" becomes an underscore and the language in lower case, so "IT" gives
    // "title_it".
    EXPECT_EQ(Vocab::localize("title_loc"), c.localized);
  }
  Vocab::set_lang("it");
  // A "_loc" in the middle does not count by itself; once the name also ends in "_loc", as in the
  // next line, both places are replaced.
  EXPECT_EQ(Vocab::localize("a_loc_b"), "a_loc_b");
  EXPECT_EQ(Vocab::localize("a_loc_b_loc"), "a_it_b_it");
  EXPECT_EQ(Vocab::localize("plain"), "plain");
}

TEST_F(VocabTest, plurals_follow_the_data_language) {
  // The built-in data language is "en", which adds the s; after the Italian load the same call
  // returns the word unchanged.
  EXPECT_EQ(Ext_Xna::pluralize("potion", 2), "potions");
  Common::LocalDictionary italian = Complete();
  italian["data_language"] = {"it"};
  Vocab::Update(italian);
  EXPECT_EQ(Ext_Xna::pluralize("potion", 2), "potion");
}

}  // namespace
