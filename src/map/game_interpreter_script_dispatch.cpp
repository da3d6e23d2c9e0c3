// The readers of script-line arguments and the order of the keyword rows of group three.
#include "map/game_interpreter_script_dispatch.h"

#include <regex>
#include <vector>

#include "app/globals.h"
#include "map/game_interpreter.h"
#include "map/script_keywords.h"
#include "state/game_temp.h"
#include "ui/scene_registry.h"
#include "util/ext_generic.h"

namespace ScriptLines {

namespace {

// Turns the argument text of a script line into numbers or matched strings, and joins the two
// keyword tables of group three. ints goes through Game_Interpreter::parse_int_params, which scans
// with all_matches and converts each match with strict_int. matches shares that scan but returns
// the raw text, so its callers choose strict or tolerant conversion.
const std::regex& regex_of(Pattern pattern) {
  static const std::regex integer{std::string(ScriptKeywords::kIntegerPattern)};
  static const std::regex pair{std::string(ScriptKeywords::kPairPattern)};
  return pattern == Pattern::kInteger ? integer : pair;
}

std::vector<std::string> all_matches(const std::string& text, Pattern pattern) {
  std::vector<std::string> found;
  // The iterator keeps a pointer to the regex, so regex_of has to return a static one by
  // reference; a temporary would dangle.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), regex_of(pattern)); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

}  // namespace

std::string after(const std::string& text, std::string_view keyword) {
  std::string rest = Ext_Generic::MyReplace(text, keyword, "");
  // If only trim characters are left, the search gives npos and erase(0, npos) empties the text.
  rest.erase(0, rest.find_first_not_of(ScriptKeywords::kTrimSet));
  return rest;
}

int32_t strict_int(const std::string& text) {
  if (const std::optional<int32_t> value = tolerant_int(text)) return *value;
  throw Game_Interpreter::ContentError("\"" + text + "\" is not a whole number");
}

std::optional<int32_t> tolerant_int(const std::string& text) {
  int value = 0;
  if (!Ext_Generic::TryParseInt(text, value)) return std::nullopt;
  return value;
}

std::vector<int32_t> ints(const std::string& text, size_t required) {
  std::vector<int32_t> values = Game_Interpreter::parse_int_params(text);
  if (values.size() < required) {
    throw Game_Interpreter::ContentError("needs " + std::to_string(required) + " whole numbers, has " +
                                         std::to_string(values.size()));
  }
  return values;
}

std::vector<std::string> matches(const std::string& text, Pattern pattern, size_t required) {
  std::vector<std::string> found = all_matches(text, pattern);
  if (found.size() < required) {
    throw Game_Interpreter::ContentError("needs " + std::to_string(required) + " numbers, has " +
                                         std::to_string(found.size()));
  }
  // At least `required` entries exist here, so this only cuts extras; ints, in contrast, keeps
  // them.
  found.resize(required);
  return found;
}

void request_scene(SceneRequest kind) {
  Globals::game_temp->set_next_scene(std::string(SceneRegistry::request_text(kind)));
}

void not_available(const Game_Interpreter& interpreter, std::string_view what) {
  interpreter.report(std::string(what) + " is not available in this version of the game");
}

std::span<const Row> group_three() {
  static const std::vector<Row> rows = [] {
    // State rows are tested before call rows; since the first keyword that begins the text fires,
    // a longer keyword must precede its own prefix.
    std::vector<Row> all(state_rows().begin(), state_rows().end());
    all.insert(all.end(), call_rows().begin(), call_rows().end());
    return all;
  }();
  return rows;
}

}  // namespace ScriptLines

std::vector<int32_t> Game_Interpreter::parse_int_params(const std::string& text) {
  std::vector<int32_t> values;
  for (const std::string& match : ScriptLines::all_matches(text, ScriptLines::Pattern::kInteger))
    values.push_back(ScriptLines::strict_int(match));
  return values;
}
