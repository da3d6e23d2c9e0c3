#pragma once
// The message model: the lines waiting for the message window, the face, the box placement, the
// choice set-up and the callbacks run when a choice is made or the message closes. Also the text
// pipeline that turns authored texts (dictionary keys, escape codes) into the window's
// single-character control codes and wraps them to the box with the real font.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "util/fixed_list.h"
#include "util/ibinarizable.h"

namespace Common {
class LocalDictionary;
}

class Game_Message : public IBinarizable {
 public:
  using MainProc = std::function<void()>;
  using ChoiceProc = std::function<void(int32_t)>;

  static constexpr int32_t max_lines = 4;
  static constexpr int32_t kNoChoices = 99;
  static constexpr int32_t kFaceWrapWidth = 384;
  static constexpr int32_t kPlainWrapWidth = 480;
  static constexpr int32_t kIconWidth = 26;
  // Control characters shared with the message window.
  static constexpr char kEndOfLine = 0;
  static constexpr char kColourCode = 1;
  static constexpr char kResourceCode = 2;
  static constexpr char kIconCode = 9;
  static constexpr char kNamedIconCode = 16;
  // A line starting with this shows as a notice (bubble layout, no wrap).
  static constexpr const char* kNoticePrefix = "\\@>";
  // A line starting with this does not indent its choices for the face.
  static constexpr const char* kLayoutPrefix = "\\~";
  // Put after a word cut in the middle because it was wider than the box.
  static constexpr const char* kContinuationText = "-";
  // A word starting with this marker is a phrase kept on one line: wrapping sees it as one word,
  // then the marker goes and its underscores become blanks ("~Old_Mine" shows as "Old Mine").
  static constexpr const char* kPhraseMarker = "~";
  static constexpr const char* kMissingActorText = "???";
  // An item-notice line starts with one of these keys of the item dictionaries.
  static constexpr const char* kItemNoticePrefixes[] = {"item_", "weapon_", "armor_"};

  Game_Message();

  void Clear();
  bool get_busy() const { return !text_lines.empty(); }
  // Moves the face of the next message onto the one being started.
  void update();

  // Handlers are kept in subscription order; ids come back from add_* for removal.
  int32_t add_main_proc(MainProc proc);
  void remove_main_proc(int32_t id);
  int32_t add_choice_proc(ChoiceProc proc);
  void remove_choice_proc(int32_t id);
  void fireMainProc();
  // Runs the choice handlers once with the index, then forgets them.
  void fireChoiceProc(int32_t index);

  void add_texts(const std::string& text, bool closed_by_program = false);
  void add_choice(const std::string& text);
  bool setup_choices(const std::vector<std::string>& choices, int32_t cancel_type, ChoiceProc proc);
  bool can_append_choices(int32_t count) const;
  // Where the choices stand once shown: the entry of `text_lines` holding the first choice and its
  // display row. `choice_start` counts only the text's non-empty lines, but the window shows empty
  // lines too, so a blank line before the choices moves them down a row.
  size_t first_choice_entry() const;
  int32_t choice_row() const;

  std::vector<std::string> process_line(const std::string& text);
  static std::vector<std::string> ReplaceCodes(const std::vector<std::string>& lines);
  static std::string ReplaceCode(const std::string& text, size_t line_index = 1);
  // The escapes that name database records: item codes, names, names with icons, and the kind-word
  // form (its name or description); a record that is missing shows its kind and id.
  static std::string ReplaceItemCodes(const std::string& text, size_t line_index);
  // A line naming a found item (an item-notice key) becomes a header line and the item's icon and
  // name (with its class and rarity colour for equipment); the message shows as a notice.
  void ReplaceItemFound(std::vector<std::string>& lines, size_t i);
  static void ContinueParsing(std::string& text);
  // Splits lines wider than max_width at word boundaries (see the .cpp).
  static std::vector<std::string> Fit_text_to_width(int32_t max_width, std::vector<std::string> lines);
  // The drawn width of a line up to its first end-of-line code, icons included.
  static int32_t MeasureLine(const std::string& text);

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // The dictionaries the key look-up consults: the translation tools' override first, then the
  // event texts of the current language, then those of the default language.
  static std::map<std::string, std::vector<std::string>> translation_override;
  static std::map<std::string, std::vector<std::string>> event_texts;
  static std::map<std::string, std::vector<std::string>> default_event_texts;
  // The loading worker, once per database load: the data texts of the current language and of the
  // default language. The tables are replaced under texts_lock, which the look-up takes too.
  static void set_event_texts(const Common::LocalDictionary& current, const Common::LocalDictionary& fallback);
  // True for a text written as a key (lower-case words joined by underscores, "elder_greeting").
  static bool looks_like_key(const std::string& text);
  static std::mutex texts_lock;
  static FixedList<std::string> recent_text_keys;
  // The texts of the keys changed (the translation tools switched or fetched them): a message on
  // screen shows its key's new text.
  static void localization_changed() { ++texts_generation; }
  static std::atomic<int32_t> texts_generation;
  static std::mutex recent_keys_lock;

  std::vector<std::string> text_lines;
  std::string next_face_name;
  std::string face_name;
  int32_t next_face_index = 0;
  int32_t face_index = 0;
  int32_t background = 0;
  int32_t position = 2;
  int32_t choice_start = kNoChoices;
  int32_t choice_count = 0;
  int32_t choice_cancel_type = 0;
  int32_t number_variable_id = 0;
  int32_t number_digits = 0;
  bool visible = false;
  bool no_face_indent = false;
  bool keep_flag = true;
  bool closed_by_program = false;

 private:
  // The lines of a text key: the override, the current language, else the default language's
  // (reported once per key); none when the text is no key of any.
  static std::optional<std::vector<std::string>> find_text(const std::string& key);
  int32_t display_lines(bool count_empty) const;
  // No choices and no number input.
  void clear_input_setup();

  std::mutex procs_lock_;
  int32_t next_proc_id_ = 0;
  std::vector<std::pair<int32_t, MainProc>> main_procs_;
  std::vector<std::pair<int32_t, ChoiceProc>> choice_procs_;
};
