#pragma once
// The sample game's language dictionaries: the vocabulary and the game-data dictionaries (items,
// data texts, quests, side quests, help pages, credits) in English, Italian and Spanish, written
// as Common::LocalDictionary files at the names the vocabulary and Paths read.
#include <array>
#include <string>
#include <vector>

namespace samplegame {

inline constexpr std::array<const char*, 3> kDictionaryLanguages = {"en", "it", "es"};

// One key's texts in each language, in kDictionaryLanguages order.
struct LocalizedRow {
  const char* key;
  std::vector<std::string> en, it, es;
};

const std::vector<LocalizedRow>& VocabularyRows();
// The texts of the map events' messages and choices (data texts), by key.
const std::vector<LocalizedRow>& MessageTextRows();

// Throws Common::IOError when a file cannot be written.
void WriteSampleDictionaries(const std::string& content_root);

}  // namespace samplegame
