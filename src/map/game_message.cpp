/*
 * Holds the content of the message window and turns authored text into lines that can be drawn. A
 * text passes through process_line, which looks it up as a key or takes it as written, replaces
 * escape codes with control characters, and hands the lines back for wrapping by measured width.
 * Text must be added before its choices, since setup_choices counts the lines already there to
 * find where they start. The control codes written by the replacing functions and the lengths
 * skipped by MeasureLine have to agree. The shared text tables, the recent keys and the callbacks
 * each have their own lock.
 */
#include "map/game_message.h"
#include "map/message_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <set>

#include "app/globals.h"
#include "app/vocab.h"
#include "util/ext_generic.h"
#include "platform/sprite_font.h"
#include "state/game_actor.h"
#include "state/game_actors.h"
#include "state/game_strings.h"
#include "state/game_variables.h"
#include "util/binary_reader.h"
#include "util/binary_writer.h"
#include "util/local_dictionary.h"

// The three text tables are searched in this order by find_text, under texts_lock.
std::map<std::string, std::vector<std::string>> Game_Message::translation_override;
std::map<std::string, std::vector<std::string>> Game_Message::event_texts;
std::map<std::string, std::vector<std::string>> Game_Message::default_event_texts;
std::mutex Game_Message::texts_lock;
// The last text keys used, created with a size of 10 and changed under recent_keys_lock.
FixedList<std::string> Game_Message::recent_text_keys(10);
std::atomic<int32_t> Game_Message::texts_generation{0};
std::mutex Game_Message::recent_keys_lock;

namespace MessageText {

// Copies the stretches between matches unchanged and puts the result of evaluate in place of each
// match. That result is appended literally, so a $ in it has no special meaning, and it is not
// searched again in the same pass.
std::string ReplaceEach(const std::string& text, const std::regex& pattern,
                        const std::function<std::string(const std::smatch&)>& evaluate) {
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    out += evaluate(*it);
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

// The patterns let only digits through, but a number too large for an int makes stoi throw; it
// then counts as id 0.
int32_t ToId(const std::string& digits) {
  try {
    return std::stoi(digits);
  } catch (const std::exception&) {
    return 0;
  }
}

// Gives a fixed number of digits, so that a reader of control codes knows how many characters to
// skip. At width 4, 7 becomes "0007", 12345 is held at "9999" and a negative value becomes "0000".
std::string Digits(int32_t value, int width) {
  const int32_t ceiling = width == 2 ? 99 : 9999;
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, std::clamp(value, 0, ceiling));
  return buffer;
}

}  // namespace MessageText

namespace {

using MessageText::Digits;
using MessageText::ReplaceEach;
using MessageText::ToId;

// Shows 0 as long as there is no variable store.
std::string VariableText(int32_t id) {
  return std::to_string(Globals::game_variables ? Globals::game_variables->get_Item(id) : 0);
}

std::string ActorName(int32_t id) {
  Game_Actor* actor = Globals::game_actors ? Globals::game_actors->get_Item(id) : nullptr;
  return actor ? actor->get_loc_name() : Game_Message::kMissingActorText;
}

// The authored escape codes, in the order they are replaced.
const std::regex kVariablePattern(R"(\\v\[\d+\])");
const std::regex kVariableTagPattern(R"(<v(\d+)>)");
const std::regex kActorPattern(R"(\\a\[(\d+)\])");
const std::regex kColourPattern(R"(\\c\[(\d+)\])");
const std::regex kStringPattern(R"(\\s\[(\d+)\])");
const std::regex kNamedIconPattern(R"(\\I\[(\d+),([^\]]*)\])");
const std::regex kIconPattern(R"(\\i\[(\d+)\])");
const std::regex kResourcePattern(R"(\\r\[(\d+)\])");
const std::regex kGoldPattern(R"(\\G)");
const std::regex kEscapedBackslash(R"(\\\\)");
// Waits, pause, fast-display section and close-without-input: escape text and its control code.
const std::pair<const char*, char> kPlainCodes[] = {{"\\.", 3}, {"\\|", 4}, {"\\!", 5},
                                                    {"\\>", 6}, {"\\<", 7}, {"\\^", 8}};
// A word with the blank before it; group 1 is the word itself.
const std::regex kWordMatcher(R"(\s?(\S+))");

std::string ResourceControl(int32_t n) { return std::string(1, Game_Message::kResourceCode) + Digits(n, 4); }

// Always returns at least one part: an empty text gives one empty string, and "a,,b" split at
// commas gives three parts with an empty one in the middle.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Without a font the width is 0, so text alone never causes wrapping.
float FontWidth(const std::string& text) {
  if (Globals::fonts.empty() || !Globals::fonts[0] || text.empty()) return 0;
  return Globals::fonts[0]->MeasureString(text).X;
}

// Underscores of a marked phrase, which become blanks once the line is wrapped.
const std::regex kPhraseJoiner("_");

// A text key missing from the dictionaries is reported once per process, not once per message.
std::mutex reported_lock;
std::set<std::string> reported_keys;

// The insert fails for a key already reported, which ends the call. The lock covers only the set,
// not the printing.
void ReportOnce(const std::string& key, const std::string& line) {
  {
    std::lock_guard lock(reported_lock);
    if (!reported_keys.insert(key).second) return;
  }
  std::fprintf(stderr, "message texts: %s\n", line.c_str());
}

// What a key missing everywhere shows: its words, as a sentence ("elder_greeting" reads
// "Elder greeting"), rather than an identifier.
std::string ReadableKey(const std::string& key) {
  std::string text = key;
  std::replace(text.begin(), text.end(), '_', ' ');
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // bytes outside ASCII can have as plain char.
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// An entry with no lines counts as missing, so the search goes on to the next table. The pointer
// leads into the table itself and may be used only while texts_lock is held.
const std::vector<std::string>* Lines(const std::map<std::string, std::vector<std::string>>& table,
                                      const std::string& key) {
  const auto found = table.find(key);
  return found == table.end() || found->second.empty() ? nullptr : &found->second;
}

}  // namespace

Game_Message::Game_Message() { Clear(); }

// Resets the shown message and drops both kinds of callbacks. A face waiting in next_face_name is
// kept.
void Game_Message::Clear() {
  text_lines.clear();
  face_name.clear();
  face_index = 0;
  background = 0;
  position = 2;
  clear_input_setup();
  std::lock_guard lock(procs_lock_);
  main_procs_.clear();
  choice_procs_.clear();
}

// Moves the waiting face into the message once. Emptying the name marks it as taken, so further
// calls do nothing until another face is set.
void Game_Message::update() {
  if (next_face_name.empty()) return;
  face_name = next_face_name;
  face_index = next_face_index;
  next_face_name.clear();
}

// Ids come from one counter shared with the choice callbacks, so no id stands in both lists. The
// returned id is what remove_main_proc needs; an unknown id removes nothing.
int32_t Game_Message::add_main_proc(MainProc proc) {
  std::lock_guard lock(procs_lock_);
  main_procs_.emplace_back(++next_proc_id_, std::move(proc));
  return next_proc_id_;
}

void Game_Message::remove_main_proc(int32_t id) {
  std::lock_guard lock(procs_lock_);
  std::erase_if(main_procs_, [id](const auto& p) { return p.first == id; });
}

int32_t Game_Message::add_choice_proc(ChoiceProc proc) {
  std::lock_guard lock(procs_lock_);
  choice_procs_.emplace_back(++next_proc_id_, std::move(proc));
  return next_proc_id_;
}

void Game_Message::remove_choice_proc(int32_t id) {
  std::lock_guard lock(procs_lock_);
  std::erase_if(choice_procs_, [id](const auto& p) { return p.first == id; });
}

// Calls a copy of the list with the lock released, so that a callback can add or remove callbacks
// without blocking on the same lock. The callbacks stay registered, and one removed during the run
// is still called from the copy.
void Game_Message::fireMainProc() {
  std::vector<std::pair<int32_t, MainProc>> procs;
  {
    std::lock_guard lock(procs_lock_);
    procs = main_procs_;
  }
  for (auto& [id, proc] : procs)
    if (proc) proc();
}

// Swapping empties the list before the calls, so each choice callback runs once. One added by a
// callback waits for the next choice.
void Game_Message::fireChoiceProc(int32_t index) {
  std::vector<std::pair<int32_t, ChoiceProc>> procs;
  {
    std::lock_guard lock(procs_lock_);
    procs.swap(choice_procs_);
  }
  for (auto& [id, proc] : procs)
    if (proc) proc(index);
}

void Game_Message::clear_input_setup() {
  choice_start = kNoChoices;
  choice_count = 0;
  choice_cancel_type = 0;
  number_variable_id = 0;
  number_digits = 0;
}

// The lines are processed before the position is tested because process_line can set position to 4
// for a notice, whose lines are not wrapped. Whether a face is waiting decides the wrap width.
void Game_Message::add_texts(const std::string& text, bool closed) {
  // Text put into an empty model starts a new message. The choices or number input of a model
  // read from a save belong to a message whose text was never saved: they must not turn this one
  // into a choice.
  if (!get_busy()) clear_input_setup();
  closed_by_program = closed;
  auto lines = process_line(text);
  if (position != 4) lines = Fit_text_to_width(next_face_name.empty() ? kPlainWrapWidth : kFaceWrapWidth, lines);
  text_lines.insert(text_lines.end(), lines.begin(), lines.end());
}

// A choice takes only the first line of its text and is not wrapped, so that each choice stays one
// entry.
void Game_Message::add_choice(const std::string& text) {
  closed_by_program = false;
  auto lines = process_line(text);
  if (!lines.empty()) text_lines.push_back(lines.front());
}

// One entry can hold several display lines joined by kEndOfLine. An entry with two joined lines,
// an empty one and a single one give 3, or 4 with count_empty.
int32_t Game_Message::display_lines(bool count_empty) const {
  int32_t count = 0;
  for (const auto& line : text_lines) {
    if (line.empty())
      count += count_empty ? 1 : 0;
    else
      count += int32_t(Split(line, kEndOfLine).size());
  }
  return count;
}

// Needs the message text to be in place already. If the choices do not fit, it returns false
// before changing anything. With max_lines at 4, two lines of text leave room for two choices;
// three are refused, as 2 > 4 - 3.
bool Game_Message::setup_choices(const std::vector<std::string>& choices, int32_t cancel_type, ChoiceProc proc) {
  const int32_t lines = display_lines(false);
  if (lines > max_lines - int32_t(choices.size())) return false;
  // Set before the choices are added, so it counts only the text above them, without empty
  // entries.
  choice_start = lines;
  choice_count = int32_t(choices.size());
  for (const auto& choice : choices) add_choice(choice);
  choice_cancel_type = cancel_type;
  if (proc) add_choice_proc(std::move(proc));
  return true;
}

// Turns choice_start, which counts non-empty display lines, into an index in text_lines. For "Hi",
// an empty entry and "Yes" with choice_start 1, the empty entry is passed over and the result is
// 2. If no entry qualifies, the result is the size of the list.
size_t Game_Message::first_choice_entry() const {
  int32_t counted = 0;
  for (size_t i = 0; i < text_lines.size(); ++i) {
    if (text_lines[i].empty()) continue;
    if (counted >= choice_start) return i;
    counted += int32_t(Split(text_lines[i], kEndOfLine).size());
  }
  return text_lines.size();
}

// Counts the rows above the first choice with empty entries included, since they take up a row on
// screen. Without choices it returns kNoChoices.
int32_t Game_Message::choice_row() const {
  if (choice_start == kNoChoices) return choice_start;
  const size_t first = first_choice_entry();
  int32_t rows = 0;
  for (size_t i = 0; i < first; ++i)
    rows += text_lines[i].empty() ? 1 : int32_t(Split(text_lines[i], kEndOfLine).size());
  return rows;
}

// Stricter than setup_choices, as empty entries count against the limit here.
bool Game_Message::can_append_choices(int32_t count) const { return display_lines(true) + count <= max_lines; }

// The new tables are built before the lock is taken, and only the swap happens under it. The
// locals then hold the old tables, which are freed after the lock is released because they were
// declared before it.
void Game_Message::set_event_texts(const Common::LocalDictionary& current, const Common::LocalDictionary& fallback) {
  std::map<std::string, std::vector<std::string>> texts, defaults;
  for (const auto& [key, lines] : current) texts[key] = lines;
  for (const auto& [key, lines] : fallback) defaults[key] = lines;
  std::lock_guard lock(texts_lock);
  event_texts.swap(texts);
  default_event_texts.swap(defaults);
}

// The whole text must be lower-case words or digits joined by single underscores, starting with a
// letter. "elder_greeting" fits; "hello", "Elder_greeting" and "elder__greeting" do not.
bool Game_Message::looks_like_key(const std::string& text) {
  static const std::regex key(R"([a-z][a-z0-9]*(_[a-z0-9]+)+)");
  return std::regex_match(text, key);
}

// The override comes first, then the current language, then the default language, whose use is
// reported. The lines are returned as a copy because the tables may be swapped once the lock is
// gone.
std::optional<std::vector<std::string>> Game_Message::find_text(const std::string& key) {
  std::lock_guard lock(texts_lock);
  if (const auto* lines = Lines(translation_override, key)) return *lines;
  if (const auto* lines = Lines(event_texts, key)) return *lines;
  const auto* lines = Lines(default_event_texts, key);
  if (!lines) return std::nullopt;
  ReportOnce(key, "no " + Vocab::get_lang() + " text for \"" + key + "\"; the default language's is shown");
  return *lines;
}

// Turns a key or a written text into finished lines, not yet wrapped. Codes are replaced first,
// then the notice and layout prefixes are taken off and the item texts filled in, and then codes
// are replaced once more.
std::vector<std::string> Game_Message::process_line(const std::string& text) {
  no_face_indent = false;
  std::vector<std::string> lines;
  if (auto found = find_text(text)) {
    lines = std::move(*found);
    std::lock_guard lock(recent_keys_lock);
    // Erased before it is added, so that a repeated key is listed once and counts as the latest.
    std::erase(recent_text_keys.items(), text);
    recent_text_keys.Add(text);
  } else if (looks_like_key(text) && std::none_of(std::begin(kItemNoticePrefixes), std::end(kItemNoticePrefixes),
                                                  [&](const char* prefix) { return text.starts_with(prefix); })) {
    // (Item-notice keys belong to the item texts, which ReplaceItemFound reads below.)
    ReportOnce(text, "no text for the key \"" + text + "\" in any language");
    lines = {ReadableKey(text)};
  } else {
    // A text that is no key shows as written. Its line breaks (popup texts carry them) become
    // lines of their own, so that each is wrapped and counted as one: kept inside one line, a
    // break would reach the window as a printable character.
    lines = Split(text, Vocab::kMessageLineSeparator[0]);
  }
  // MeasureLine reads character 9, the tab, as an icon code followed by four digits, so a raw tab
  // would swallow the text behind it. This has to happen before ReplaceCodes puts real control
  // codes into the lines.
  for (auto& line : lines) std::replace(line.begin(), line.end(), '\t', ' ');
  lines = ReplaceCodes(lines);
  const std::string notice = kNoticePrefix, layout = kLayoutPrefix;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with(notice)) {
      lines[i].erase(0, notice.size());
      // Position 4 makes add_texts skip the wrapping.
      position = 4;
    }
    const size_t count = lines.size();
    ReplaceItemFound(lines, i);
    // A notice puts its header line before the item line.
    i += lines.size() - count;
    // Taken only now, because lines inserted by ReplaceItemFound can move the strings and would
    // leave an earlier reference dangling.
    std::string& line = lines[i];
    if (line.starts_with(layout)) {
      line = Ext_Generic::MyReplace(line, layout, "");
      if (Globals::game_message) Globals::game_message->no_face_indent = true;
    }
  }
  // The second pass also reaches codes in the text that ReplaceItemFound put in.
  return ReplaceCodes(lines);
}

std::vector<std::string> Game_Message::ReplaceCodes(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.size(); ++i) out.push_back(ReplaceCode(lines[i], i));
  return out;
}

// Variables come first so that they can supply the numbers of other codes. If variable 3 holds 5,
// \a[\v[3]] turns into \a[5] and then into the name of actor 5.
std::string Game_Message::ReplaceCode(const std::string& source, size_t line_index) {
  std::string text = ReplaceEach(source, kVariablePattern, [](const std::smatch& m) {
    const std::string code = m.str();
    // Cuts off the three characters in front of the digits and the closing bracket: for \v[12],
    // substr(3, 2) leaves "12".
    return VariableText(ToId(code.substr(3, code.size() - 4)));
  });
  text = ReplaceEach(text, kVariableTagPattern, [](const std::smatch& m) { return VariableText(ToId(m.str(1))); });
  text = ReplaceEach(text, kActorPattern, [](const std::smatch& m) { return ActorName(ToId(m.str(1))); });
  text = ReplaceEach(text, kColourPattern,
                     [](const std::smatch& m) { return std::string(1, kColourCode) + Digits(ToId(m.str(1)), 2); });
  text = ReplaceEach(text, kStringPattern, [](const std::smatch& m) {
    return Globals::game_strings ? Globals::game_strings->get_Item(ToId(m.str(1))) : std::string();
  });
  text = ReplaceItemCodes(text, line_index);
  text = ReplaceEach(text, kNamedIconPattern, [](const std::smatch& m) {
    // The sheet name is cut or padded with blanks to 16 characters. With the four digits this
    // makes the 20 characters that MeasureLine skips after this code.
    std::string sheet = m.str(2).substr(0, 16);
    sheet.resize(16, ' ');
    return std::string(1, kNamedIconCode) + Digits(ToId(m.str(1)), 4) + sheet;
  });
  text = ReplaceEach(text, kIconPattern,
                     [](const std::smatch& m) { return std::string(1, kIconCode) + Digits(ToId(m.str(1)), 4); });
  ContinueParsing(text);
  return text;
}

// The last stage of ReplaceCode, working on the text in place. \G is the short form of resource 0.
// Pairs of backslashes are reduced to one at the end, after the other codes of this stage have
// been replaced.
void Game_Message::ContinueParsing(std::string& text) {
  text = ReplaceEach(text, kResourcePattern, [](const std::smatch& m) { return ResourceControl(ToId(m.str(1))); });
  text = std::regex_replace(text, kGoldPattern, ResourceControl(0));
  for (const auto& [escape, code] : kPlainCodes) text = Ext_Generic::MyReplace(text, escape, std::string(1, code));
  text = std::regex_replace(text, kEscapedBackslash, "\\");
}

// Adds the font width of the printable characters to a fixed width for each icon. Characters below
// 10 and the named icon code are control codes and are not measured. For code 9, then "0012", then
// "ab", the result is the width of "ab" plus kIconWidth.
int32_t Game_Message::MeasureLine(const std::string& text) {
  std::string printable;
  int32_t icons = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 10 && c != static_cast<unsigned char>(kNamedIconCode)) {
      printable += text[i];
      continue;
    }
    // A null character ends the line, and nothing behind it is measured.
    if (c == 0) break;
    // The parameter lengths match what ReplaceCode writes: 2 digits for a colour, 4 for an icon or
    // resource, and 4 digits plus 16 characters for a named icon. Other codes have none.
    const size_t params = c == 1 ? 2 : (c == 2 || c == 9) ? 4 : c == 16 ? 20 : 0;
    // If the line ends before the parameters are complete, only the code itself is skipped and the
    // remaining characters are measured as text.
    if (text.size() - i - 1 >= params) i += params;
    if (c == 9 || c == 16) icons += kIconWidth;
  }
  return static_cast<int32_t>(FontWidth(printable)) + icons;
}

// Takes words off the end of a line until the rest fits, and inserts them as a new line right
// behind it, which the loop then treats in the same way. If "one two" fits but "one two three"
// does not, the result is "one two" and "three".
std::vector<std::string> Game_Message::Fit_text_to_width(int32_t max_width, std::vector<std::string> lines) {
  const std::string marker = kPhraseMarker;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    // Positions refer to the line before it is cut. They stay valid for the words that are kept,
    // because cutting happens only at the end.
    struct Word {
      size_t start, length;  // of the word itself
      std::string match;     // the word with the blank before it
    };
    std::vector<Word> words;
    for (std::sregex_iterator it(line.begin(), line.end(), kWordMatcher), end; it != end; ++it)
      words.push_back({size_t(it->position(1)), size_t(it->length(1)), it->str()});
    // Empty and blank lines are left as they are.
    if (words.empty()) continue;
    std::string carry;
    int32_t width = MeasureLine(line);
    for (auto w = words.rbegin(); w != words.rend() && width > max_width; ++w) {
      if (w->start == 0) {
        // One word wider than the box: cut it where the box ends, more or less.
        const auto length = int64_t(line.size());
        // Estimates the cut from the share of the width that fits: for a limit of 100, a width of
        // 200 and 21 characters it is 100 * 20 / 200 = 10. The lower limit of 2 makes sure that
        // each round takes something off the line. The 64-bit product cannot overflow.
        const auto cut = std::clamp<int64_t>(int64_t(max_width) * (length - 1) / std::max(width, 1), 2, length);
        carry = line.substr(size_t(cut)) + kContinuationText + carry;
        line.resize(size_t(cut));
        break;
      }
      carry = w->match + carry;
      // Also drops the blank before the word; w->start is at least 1 here, and that blank goes
      // into carry as part of the match.
      line.resize(w->start - 1);
      width = MeasureLine(line);
    }
    // Marked phrases among the words the line keeps, from the last to the first so that the
    // positions of the earlier ones hold.
    for (auto w = words.rbegin(); w != words.rend(); ++w) {
      // Words that were carried off or cut no longer lie fully within the line and are skipped.
      // Their marker travels with them and is handled when their own line is reached.
      if (w->start + w->length > line.size() || line.compare(w->start, marker.size(), marker) != 0) continue;
      const std::string phrase = line.substr(w->start + marker.size(), w->length - marker.size());
      // Doing this after the wrapping keeps a phrase together: with its underscores it counted as
      // one word. The marker goes and "red_apple" becomes "red apple".
      line.replace(w->start, w->length, std::regex_replace(phrase, kPhraseJoiner, " "));
    }
    // A cut at the very end of the line leaves only the continuation text, which is not worth a
    // line of its own.
    if (carry.empty() || carry == kContinuationText) continue;
    if (carry.front() == ' ') carry.erase(0, 1);
    // The insert can move the strings, so line must not be used after it.
    lines.insert(lines.begin() + std::ptrdiff_t(i) + 1, carry);
  }
  return lines;
}

// Writes the fields without tags, so binary_read must follow the same order. The text lines,
// closed_by_program and the callbacks are not part of the record.
void Game_Message::binary_write(Common::BinaryWriter& w) const {
  w.WriteString(next_face_name);
  w.WriteInt32(next_face_index);
  w.WriteString(face_name);
  w.WriteInt32(face_index);
  w.WriteInt32(background);
  w.WriteInt32(position);
  w.WriteInt32(choice_start);
  w.WriteInt32(choice_count);
  w.WriteInt32(choice_cancel_type);
  w.WriteInt32(number_variable_id);
  w.WriteInt32(number_digits);
  w.WriteBoolean(visible);
  w.WriteBoolean(no_face_indent);
  w.WriteBoolean(keep_flag);
}

void Game_Message::binary_read(Common::BinaryReader& r) {
  // The record holds no text, so lines from before the load are removed rather than paired with
  // the stored choices.
  text_lines.clear();
  next_face_name = r.ReadString();
  next_face_index = r.ReadInt32();
  face_name = r.ReadString();
  face_index = r.ReadInt32();
  background = r.ReadInt32();
  position = r.ReadInt32();
  choice_start = r.ReadInt32();
  choice_count = r.ReadInt32();
  choice_cancel_type = r.ReadInt32();
  number_variable_id = r.ReadInt32();
  number_digits = r.ReadInt32();
  visible = r.ReadBoolean();
  no_face_indent = r.ReadBoolean();
  keep_flag = r.ReadBoolean();
}
