#pragma once
// Every interface text and game term of the active language. The entries start with their
// built-in texts and are overwritten, entry by entry, from the language's dictionary; the whole
// game reads them as static fields. The entry list lives in vocab_entries.def.
//
// Entries are written only on the game thread: a load asked for on another thread reads and checks
// the dictionary there and hands the copy to the game thread (LoadInBackground).
#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Common {
class LocalDictionary;
}

class Vocab {
 public:
  using NameTable = std::array<std::array<std::string, 10>, 2>;

  static constexpr const char* kDefaultLanguage = "en";
  // The dictionary of a language: the pattern with "{0}" replaced by the language code as stored.
  static constexpr const char* kVocabularyPattern = "lang/vocab_{0}";
  // Dictionary keys starting with this prefix go to keyed_texts, without it.
  static constexpr const char* kKeyedTextPrefix = "key_";
  // The five syllable tables come from these keys followed by 1 to 5, each with 20 or more items.
  static constexpr const char* kNameTableKey = "name_table_";
  // Where a dictionary text wants a line break.
  static constexpr const char* kLineMarker = "<br>";
  // The text the message window splits its lines at, and the message model's own line-break
  // escape that the clock warning may carry.
  static constexpr const char* kMessageLineSeparator = "\n";
  static constexpr const char* kMessageMarker = "\\n";
  // Spanish texts run long, so Spanish draws with the condensed faces; every other language with
  // the plain ones.
  static constexpr const char* kOwnFontsLanguage = "es";
  static constexpr const char* kOwnFontsSuffix = "_condensed";
  static constexpr const char* kFontSuffix = "";
  // A picture name ending with the marker has it replaced by the prefix and the language code.
  static constexpr const char* kLocalizationMarker = "_loc";
  static constexpr const char* kLocalizationPrefix = "_";

#define VOCAB_TEXT(name, rule, built_in) static std::string name;
#define VOCAB_LIST(name, ...) static std::vector<std::string> name;
#define VOCAB_REQUIRED(name, ...) static std::vector<std::string> name;
#include "app/vocab_entries.def"
#undef VOCAB_TEXT
#undef VOCAB_LIST
#undef VOCAB_REQUIRED

  // Texts of the dictionary keys that start with kKeyedTextPrefix, by the rest of the key.
  static std::map<std::string, std::string> keyed_texts;
  // Row 0 first name parts, row 1 second parts; table n serves resource kind n.
  static NameTable name_table_1, name_table_2, name_table_3, name_table_4, name_table_5;
  // True once a dictionary has been copied in by a load.
  static std::atomic<bool> vocabulary_loaded;

  // Built-in texts, the default language, nothing loaded; makes the data language the one
  // Ext_Xna::pluralize asks for. Start-up and tests call it.
  static void Initialize();

  // The active language's code. Any thread.
  static std::string get_lang();
  static void set_lang(const std::string& code);

  // Game thread. Copies the dictionary of the active language in, unless one is loaded already
  // and `force` is false. A dictionary that cannot be read or lacks a required key throws an
  // RPG::ContentError naming it and leaves every entry as it was.
  static void Load(bool force);
  // Any thread: reads and checks the dictionary on the calling thread, then copies it in at the
  // next scene step on the game thread, unless the language changed meanwhile or, without
  // `force`, a dictionary was loaded by then. One that does not read is reported as damaged
  // content at that step instead, and every entry stays as it was.
  static void LoadInBackground(bool force);
  // The dictionary name of a language (see kVocabularyPattern).
  static std::string VocabularyName(const std::string& language);

  // Game thread. Copies every entry, keyed_texts and the name tables from the dictionary. A
  // dictionary without a required list or name table is a Common::FormatError, nothing copied.
  static void Update(const Common::LocalDictionary& dictionary);
  static void set_vocab_dictionary(const Common::LocalDictionary& dictionary) { Update(dictionary); }

  // The key's first text, when the key has one; otherwise the entry keeps its text.
  static void safeSetFirstValue(const Common::LocalDictionary& dictionary, const std::string& key, std::string& entry);
  // An entry with items takes the key's texts over its own, as many as both have, keeping its
  // length; an empty entry takes the key's texts whole. A missing key leaves the entry as it was.
  static void safeSetStringArray(const Common::LocalDictionary& dictionary, const std::string& key,
                                 std::vector<std::string>& entry);

  static std::string get_Font_Suffix();
  // kLocalizationPrefix and the language code in lower case.
  static std::string get_localization_substring();
  // A picture name made language-specific (see kLocalizationMarker); other names as they are.
  static std::string localize(const std::string& name);

  // A name part (0 first, 1 second) of resource kind 1 to 5, drawn from Globals::random; the
  // empty text, with nothing drawn, for another kind.
  static std::string cerca_nome(int kind, int part);
  // drop_text_format filled with a first and a second name part of the kind (drawn in that
  // order); nothing, with nothing drawn, for a kind above 5.
  static std::optional<std::string> genera_drop_risorse(int kind);

 private:
  // Throws Common::FormatError when the dictionary lacks a required list or name table.
  static void RequireComplete(const Common::LocalDictionary& dictionary);
  // keyed_texts and the name tables.
  static void ReadKelv2_Specific(const Common::LocalDictionary& dictionary);
};
