// The sample game's language dictionaries: keys the vocabulary knows, real texts in each language,
// and the fonts each language draws with.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "app/vocab.h"
#include "harness/headless.h"
#include "samplegame/sample_dictionaries.h"

namespace {

std::set<std::string> VocabularyKeys() {
  std::set<std::string> keys;
#define VOCAB_TEXT(name, rule, built_in) keys.insert(#name);
#define VOCAB_LIST(name, ...) keys.insert(#name);
#define VOCAB_REQUIRED(name, ...) keys.insert(#name);
#include "app/vocab_entries.def"
#undef VOCAB_TEXT
#undef VOCAB_LIST
#undef VOCAB_REQUIRED
  for (int kind = 1; kind <= 5; ++kind) keys.insert(Vocab::kNameTableKey + std::to_string(kind));
  return keys;
}

TEST(SampleDictionaries, every_vocabulary_row_names_an_entry_and_has_texts_in_each_language) {
  const std::set<std::string> keys = VocabularyKeys();
  std::set<std::string> seen;
  for (const samplegame::LocalizedRow& row : samplegame::VocabularyRows()) {
    SCOPED_TRACE(row.key);
    const std::string key = row.key;
    EXPECT_TRUE(keys.count(key) || key.starts_with(Vocab::kKeyedTextPrefix));
    EXPECT_TRUE(seen.insert(key).second) << "listed twice";
    EXPECT_FALSE(row.en.empty());
    EXPECT_FALSE(row.it.empty());
    EXPECT_FALSE(row.es.empty());
  }
}

TEST(SampleDictionaries, italian_and_spanish_are_translations_not_copies) {
  // Texts that read the same in a language (labels such as "HP" or "Pausa") are fine; whole
  // dictionaries copied from English are not.
  size_t rows = 0, italian_as_english = 0, spanish_as_english = 0;
  for (const samplegame::LocalizedRow& row : samplegame::VocabularyRows()) {
    ++rows;
    italian_as_english += row.it == row.en;
    spanish_as_english += row.es == row.en;
  }
  EXPECT_LT(italian_as_english * 5, rows);
  EXPECT_LT(spanish_as_english * 5, rows);
}

TEST(SampleDictionaries, each_languages_fonts_are_in_the_content) {
  for (const char* lang : samplegame::kDictionaryLanguages) {
    SCOPED_TRACE(lang);
    Vocab::set_lang(lang);
    for (const char* face : {"title", "body", "small"})
      EXPECT_TRUE(std::filesystem::exists(harness::ContentRoot() + "/fonts/" + face + Vocab::get_Font_Suffix() + ".font"));
  }
  Vocab::Initialize();
}

// The results write the experience gained and still needed straight after these labels ("+EXP 41",
// "Next 198", not "+EXP41"): each ends in a space in every language.
TEST(SampleDictionaries, the_results_experience_labels_stand_apart_from_their_figures) {
  int found = 0;
  for (const samplegame::LocalizedRow& row : samplegame::VocabularyRows()) {
    const std::string key = row.key;
    if (key != "experience_label_1" && key != "experience_label_2") continue;
    ++found;
    for (const auto* texts : {&row.en, &row.it, &row.es}) {
      ASSERT_FALSE(texts->empty()) << key;
      const std::string& label = texts->front();
      ASSERT_FALSE(label.empty()) << key;
      EXPECT_EQ(label.back(), ' ') << key << ": \"" << label << "\"";
    }
  }
  EXPECT_EQ(found, 2);
}


// The results show the experience the battle gave, the status page the hero's whole experience: the
// results' label marks its figure as a gain, not the status page's word alone (a second win read
// "EXP 41" there and "EXP 82" on the status page).
TEST(SampleDictionaries, the_results_experience_reads_as_a_gain_not_as_the_status_pages_total) {
  const samplegame::LocalizedRow* gained = nullptr;
  const samplegame::LocalizedRow* total = nullptr;
  for (const samplegame::LocalizedRow& row : samplegame::VocabularyRows()) {
    if (std::string(row.key) == "experience_label_1") gained = &row;
    if (std::string(row.key) == "status_exp_term") total = &row;
  }
  ASSERT_NE(gained, nullptr);
  ASSERT_NE(total, nullptr);
  for (const auto& [gain, whole] : {std::pair{&gained->en, &total->en}, std::pair{&gained->it, &total->it},
                                     std::pair{&gained->es, &total->es}}) {
    ASSERT_FALSE(gain->empty());
    ASSERT_FALSE(whole->empty());
    const std::string label = gain->front().substr(0, gain->front().find_last_not_of(' ') + 1);
    EXPECT_NE(label, whole->front()) << "the gain reads as the status page's total";
  }
}

}  // namespace
