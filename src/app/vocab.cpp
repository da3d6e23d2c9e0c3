/*
 * Keeps the texts of the active language in static fields and replaces them from a dictionary. The
 * entry list is included several times with different macro meanings: to define the fields, to
 * reset them, to collect the required keys and to copy the texts in. Both loads end in Update,
 * which checks the dictionary before it writes anything; the background load does its reading on
 * the calling thread and queues the writing for the game thread. Only the language code is under a
 * lock, so the entries themselves must stay with the game thread.
 */
#include "app/vocab.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "app/content_damage.h"
#include "app/globals.h"
#include "app/paths.h"
#include "data/cache.h"
#include "data/content_error.h"
#include "util/ext_generic.h"
#include "util/ext_xna.h"
#include "util/io_errors.h"
#include "util/local_dictionary.h"
#include "util/random.h"

namespace {

using Ext_Generic::MyReplace;

// How a text entry is composed once copied.
enum class VocabRule {
  Copy,
  MessageMarker,  // line markers and the message model's escape become message-window lines
  MessageLines,   // line markers become message-window lines
  LineBreaks,     // line markers become line breaks
  Joined,         // all the key's texts, one per line
  FileName,       // kept only when fit for a file or folder name (see Paths::FileCode)
};

// Guards lang alone; get_lang hands out a copy, so no caller holds a reference into it after the
// lock is released.
std::mutex lang_lock;
std::string lang = Vocab::kDefaultLanguage;

// Null means the key is absent, which differs from a key with an empty list. The pointer leads
// into the dictionary and is good only while that lives unchanged.
const std::vector<std::string>* Texts(const Common::LocalDictionary& dictionary, const std::string& key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() ? nullptr : &found->second;
}

// A key without texts leaves the entry's current text, but the marker rules still run over that
// text, so markers in a built-in text are replaced as well.
void CopyText(const Common::LocalDictionary& dictionary, const std::string& key, VocabRule rule, std::string& entry) {
  if (rule == VocabRule::Joined) {
    const std::vector<std::string>* lines = Texts(dictionary, key);
    if (!lines || lines->empty()) return;
    // The texts "a" and "b" give "a", a line break and "b", with no break at the end.
    entry = lines->front();
    for (size_t i = 1; i < lines->size(); ++i) entry += "\n" + (*lines)[i];
    return;
  }
  if (rule == VocabRule::FileName) {
    // Works on a copy, so a name that FileCode would alter is dropped and the entry keeps its
    // former, usable text.
    std::string name = entry;
    Vocab::safeSetFirstValue(dictionary, key, name);
    if (Paths::FileCode(name) == name) entry = name;
    return;
  }
  Vocab::safeSetFirstValue(dictionary, key, entry);
  switch (rule) {
    case VocabRule::MessageMarker:
      // Both spellings end as the same separator: "a<br>b\nc", with the backslash and the n as two
      // characters, becomes three lines.
      entry = MyReplace(MyReplace(entry, Vocab::kLineMarker, Vocab::kMessageLineSeparator), Vocab::kMessageMarker,
                         Vocab::kMessageLineSeparator);
      break;
    case VocabRule::MessageLines:
      entry = MyReplace(entry, Vocab::kLineMarker, Vocab::kMessageLineSeparator);
      break;
    case VocabRule::LineBreaks:
      entry = MyReplace(entry, Vocab::kLineMarker, "\n");
      break;
    default:
      break;
  }
}

constexpr int kNameTables = 5;
constexpr size_t kNameTableItems = 20;

std::string NameTableKey(int kind) { return Vocab::kNameTableKey + std::to_string(kind); }

// Kinds count from 1 and the array from 0, so kind 3 is tables[2]; a kind outside 1 to 5 gives
// null.
Vocab::NameTable* NameTableOf(int kind) {
  static Vocab::NameTable* const tables[kNameTables] = {&Vocab::name_table_1, &Vocab::name_table_2,
                                                        &Vocab::name_table_3, &Vocab::name_table_4,
                                                        &Vocab::name_table_5};
  return kind >= 1 && kind <= kNameTables ? tables[kind - 1] : nullptr;
}

// The format with "{0}" and "{1}" filled, in one pass so a part is never read as a placeholder.
std::string FillTwo(const std::string& format, const std::string& first, const std::string& second) {
  std::string text;
  for (size_t i = 0; i < format.size(); ++i) {
    // Near the end of the format compare sees fewer than three characters and cannot match, so
    // format[i + 1] is read only inside a full placeholder. With "{0} {1}", first "{1}" and second
    // "b", the result is "{1} b".
    if (format.compare(i, 3, "{0}") == 0 || format.compare(i, 3, "{1}") == 0) {
      text += format[i + 1] == '0' ? first : second;
      i += 2;
    } else {
      text += format[i];
    }
  }
  return text;
}

}  // namespace

#define VOCAB_TEXT(name, rule, built_in) std::string Vocab::name = built_in;
#define VOCAB_LIST(name, ...) std::vector<std::string> Vocab::name = {__VA_ARGS__};
#define VOCAB_REQUIRED(name, ...) std::vector<std::string> Vocab::name = {__VA_ARGS__};
#include "app/vocab_entries.def"
#undef VOCAB_TEXT
#undef VOCAB_LIST
#undef VOCAB_REQUIRED

std::map<std::string, std::string> Vocab::keyed_texts;
Vocab::NameTable Vocab::name_table_1, Vocab::name_table_2, Vocab::name_table_3, Vocab::name_table_4,
    Vocab::name_table_5;
std::atomic<bool> Vocab::vocabulary_loaded{false};

void Vocab::Initialize() {
// The same list as above, now as assignments, so texts copied in by an earlier load go back to the
// built-in ones.
#define VOCAB_TEXT(name, rule, built_in) name = built_in;
#define VOCAB_LIST(name, ...) name = {__VA_ARGS__};
#define VOCAB_REQUIRED(name, ...) name = {__VA_ARGS__};
#include "app/vocab_entries.def"
#undef VOCAB_TEXT
#undef VOCAB_LIST
#undef VOCAB_REQUIRED
  keyed_texts.clear();
  for (int kind = 1; kind <= kNameTables; ++kind) *NameTableOf(kind) = NameTable{};
  vocabulary_loaded = false;
  set_lang(kDefaultLanguage);
  // The function reads data_language at each call, so a later change of it counts without
  // registering again.
  Ext_Xna::set_language_source([] { return Vocab::data_language; });
}

std::string Vocab::get_lang() {
  std::lock_guard<std::mutex> guard(lang_lock);
  return lang;
}

void Vocab::set_lang(const std::string& code) {
  std::lock_guard<std::mutex> guard(lang_lock);
  lang = code;
}

std::string Vocab::VocabularyName(const std::string& language) {
  return MyReplace(kVocabularyPattern, "{0}", Paths::FileCode(language));
}

void Vocab::Load(bool force) {
  if (vocabulary_loaded && !force) return;
  const std::string name = VocabularyName(get_lang());
  // A throw skips the line that sets the flag, so after a failed first load the next call tries
  // again even without force.
  RPG::ContentError::Reading(name, [&name] { Update(RPG::Cache::LoadDictionary(name)); });
  vocabulary_loaded = true;
}

void Vocab::LoadInBackground(bool force) {
  if (vocabulary_loaded && !force) return;
  // Taken once, so the name read here and the comparison in the queued step speak of the same
  // language.
  const std::string language = get_lang();
  const std::string name = VocabularyName(language);
  std::shared_ptr<const Common::LocalDictionary> dictionary;
  try {
    dictionary = RPG::ContentError::Reading(name, [&name] {
      // Shared and constant, so the queued function can be copied without copying the texts.
      // Checking here makes an incomplete dictionary fail inside this try instead of in the queued
      // step.
      auto read = std::make_shared<const Common::LocalDictionary>(RPG::Cache::LoadDictionary(name));
      RequireComplete(*read);
      return read;
    });
  } catch (const RPG::ContentError& error) {
    // The texts stay as they are; the player is told on the game thread.
    Globals::RunOnNextUpdate([error] { ContentDamage::Report(error); });
    return;
  }
  Globals::RunOnNextUpdate([dictionary, language, force] {
    // Tested again because time has passed since the request. If "en" was asked for and the
    // language is "es" by now, the "en" texts are dropped and the flag stays as it is.
    if ((vocabulary_loaded && !force) || get_lang() != language) return;
    Update(*dictionary);
    vocabulary_loaded = true;
  });
}

void Vocab::RequireComplete(const Common::LocalDictionary& dictionary) {
  std::vector<std::string> required;
// The other two kinds expand to nothing, so just the VOCAB_REQUIRED names are collected; a missing
// text or plain list is no error.
#define VOCAB_TEXT(name, rule, built_in)
#define VOCAB_LIST(name, ...)
#define VOCAB_REQUIRED(name, ...) required.push_back(#name);
#include "app/vocab_entries.def"
#undef VOCAB_TEXT
#undef VOCAB_LIST
#undef VOCAB_REQUIRED
  for (const std::string& key : required)
    if (!Texts(dictionary, key)) throw Common::FormatError("the vocabulary has no " + key);
  for (int kind = 1; kind <= kNameTables; ++kind) {
    const std::vector<std::string>* names = Texts(dictionary, NameTableKey(kind));
    // Two rows of ten names are needed; names after the twentieth are accepted and ignored.
    if (!names || names->size() < kNameTableItems)
      throw Common::FormatError("the vocabulary's " + NameTableKey(kind) + " needs 20 names");
  }
}

void Vocab::Update(const Common::LocalDictionary& dictionary) {
  // Must come before the first write: a failing dictionary then changes nothing, and the unchecked
  // *Texts(...) here and in ReadKelv2_Specific find their keys.
  RequireComplete(dictionary);
// The field's own name is the dictionary key, so renaming an entry also changes the key it is read
// from.
#define VOCAB_TEXT(name, rule, built_in) CopyText(dictionary, #name, VocabRule::rule, name);
#define VOCAB_LIST(name, ...) safeSetStringArray(dictionary, #name, name);
#define VOCAB_REQUIRED(name, ...) name = *Texts(dictionary, #name);
#include "app/vocab_entries.def"
#undef VOCAB_TEXT
#undef VOCAB_LIST
#undef VOCAB_REQUIRED
  ReadKelv2_Specific(dictionary);
}

void Vocab::ReadKelv2_Specific(const Common::LocalDictionary& dictionary) {
  // Emptied first, so that keys found only in the previous language's dictionary do not linger.
  keyed_texts.clear();
  const std::string prefix = kKeyedTextPrefix;
  // The text of "key_abc" is stored under "abc"; a key without texts gets no entry.
  for (const auto& [key, texts] : dictionary)
    if (key.starts_with(prefix) && !texts.empty()) keyed_texts[key.substr(prefix.size())] = texts[0];
  for (int kind = 1; kind <= kNameTables; ++kind) {
    const std::vector<std::string>& names = *Texts(dictionary, NameTableKey(kind));
    NameTable& table = *NameTableOf(kind);
    // The flat list fills the first row and then the second: item 13 lands in row 1, column 3.
    for (size_t row = 0; row < table.size(); ++row)
      for (size_t column = 0; column < table[row].size(); ++column) table[row][column] = names[row * 10 + column];
  }
}

void Vocab::safeSetFirstValue(const Common::LocalDictionary& dictionary, const std::string& key, std::string& entry) {
  const std::vector<std::string>* texts = Texts(dictionary, key);
  if (texts && !texts->empty()) entry = texts->front();
}

void Vocab::safeSetStringArray(const Common::LocalDictionary& dictionary, const std::string& key,
                               std::vector<std::string>& entry) {
  const std::vector<std::string>* texts = Texts(dictionary, key);
  if (!texts) return;
  if (entry.empty()) {
    entry = *texts;
    return;
  }
  // With three items in the entry, five texts replace all three and drop two, while two texts
  // leave the third item as it was.
  for (size_t i = 0; i < entry.size() && i < texts->size(); ++i) entry[i] = (*texts)[i];
}

std::string Vocab::get_Font_Suffix() { return get_lang() == kOwnFontsLanguage ? kOwnFontsSuffix : kFontSuffix; }

std::string Vocab::get_localization_substring() { return kLocalizationPrefix + Paths::LowerFileCode(get_lang()); }

std::string Vocab::localize(const std::string& name) {
  if (!name.ends_with(kLocalizationMarker)) return name;
  return MyReplace(name, kLocalizationMarker, get_localization_substring());
}

std::string Vocab::cerca_nome(int kind, int part) {
  const NameTable* table = NameTableOf(kind);
  // Checked before the part, so an unknown kind returns the empty text even when the part is out
  // of range.
  if (!table) return "";
  if (part < 0 || part > 1) throw std::out_of_range("a name has parts 0 and 1");
  const int column = Globals::random->Next(0, 10);
  return (*table)[part][column];
}

std::optional<std::string> Vocab::genera_drop_risorse(int kind) {
  if (kind > kNameTables) return std::nullopt;
  // Two statements fix the order of the draws; as arguments of one call they could be evaluated in
  // either order, and the same random sequence could give other names.
  const std::string first = cerca_nome(kind, 0);
  const std::string second = cerca_nome(kind, 1);
  return FillTwo(drop_text_format, first, second);
}
