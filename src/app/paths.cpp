/*
 * Builds dictionary names by joining a fixed prefix to a language code that has first been
 * filtered for use in a file name and then lowered.
 */
#include "app/paths.h"

#include <algorithm>

#include "app/vocab.h"

std::string Paths::FileCode(std::string_view code) {
  // The empty test is needed because all_of is true for an empty range. "pt-BR" passes and gives
  // "lang/items_pt-br"; "../x" fails on its first dot.
  const bool safe = !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  return safe ? std::string(code) : std::string(Vocab::kDefaultLanguage);
}

std::string Paths::LowerFileCode(std::string_view code) {
  std::string lower = FileCode(code);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return lower;
}

std::string Paths::get_item() { return std::string(kItemPrefix) + LowerFileCode(Vocab::get_lang()); }
std::string Paths::get_data() { return std::string(kDataPrefix) + LowerFileCode(Vocab::get_lang()); }
std::string Paths::get_quests() { return std::string(kQuestsPrefix) + LowerFileCode(Vocab::get_lang()); }
std::string Paths::get_Sidequests() { return std::string(kSidequestsPrefix) + LowerFileCode(Vocab::data_language); }
std::string Paths::get_HelpPages() { return std::string(kHelpPagesPrefix) + LowerFileCode(Vocab::data_language); }
std::string Paths::get_Credits() { return std::string(kCreditsPrefix) + LowerFileCode(Vocab::data_language); }
