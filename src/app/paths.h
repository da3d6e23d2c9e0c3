#pragma once
// The names of the game-data dictionaries that exist once per language, and of their
// default-language copies that stand in when a language has none. Loaders open them as a pair:
// RPG::Cache::LoadDictionary(Paths::get_item(), Paths::item_en).
//
// Item, data and quest texts follow the active language; side quests, help pages and credits
// follow the data language that the active vocabulary names (Vocab::data_language).
#include <string>
#include <string_view>

class Paths {
 public:
  // A dictionary's name is its prefix followed by the language code in lower case.
  static constexpr const char* kItemPrefix = "lang/items_";
  static constexpr const char* kDataPrefix = "lang/data_";
  static constexpr const char* kQuestsPrefix = "lang/quests_";
  static constexpr const char* kSidequestsPrefix = "lang/sidequests_";
  static constexpr const char* kHelpPagesPrefix = "lang/help_";
  static constexpr const char* kCreditsPrefix = "lang/credits_";
  static constexpr const char* item_en = "lang/items_en";
  static constexpr const char* data_en = "lang/data_en";
  static constexpr const char* quests_en = "lang/quests_en";
  static constexpr const char* Sidequests_en = "lang/sidequests_en";
  static constexpr const char* HelpPages_en = "lang/help_en";
  static constexpr const char* Credits_en = "lang/credits_en";
  // Quests renamed since the first releases: new name -> (old name, ...); one file for all languages.
  static constexpr const char* kQuestRenames = "quest_renames";

  static std::string get_item();
  static std::string get_data();
  static std::string get_quests();
  static std::string get_Sidequests();
  static std::string get_HelpPages();
  static std::string get_Credits();

  // The code as it may appear in a file name: letters, digits, "-" and "_" only. Any other code
  // (one read from a file could name a path) gives the default language's code.
  static std::string FileCode(std::string_view code);
  // FileCode in lower case.
  static std::string LowerFileCode(std::string_view code);
};
