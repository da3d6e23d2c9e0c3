#pragma once
// The keyword rows of script lines and the readers of their arguments. A command text (marker and
// leading blanks gone) is tested against three groups in turn; in each group the first row whose
// keyword begins the text fires. Any reading failure is a Game_Interpreter::ContentError.
// Included by the script files of the interpreter only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Game_Interpreter;
enum class SceneRequest;

namespace ScriptLines {

using Action = void (*)(Game_Interpreter& interpreter, const std::string& text);

struct Row {
  std::string_view keyword;
  Action action;
};

// Automatic lights and this event's depth.
std::span<const Row> group_one();
// Checkpoints, observed switches and variables, tile replacement rules.
std::span<const Row> group_two();
// Every other keyword, in testing order.
std::span<const Row> group_three();
// The rows of group three that change the party, the map and the interpreters, then the rows of
// particles, scenes, saves, achievements and quests.
std::span<const Row> state_rows();
std::span<const Row> call_rows();

// --- Readers ---
// The text with every occurrence of `keyword` removed and the leading trim set after it.
std::string after(const std::string& text, std::string_view keyword);
// The whole text as one integer (blanks around it allowed).
int32_t strict_int(const std::string& text);
// The whole text as one integer; none when it is not one.
std::optional<int32_t> tolerant_int(const std::string& text);
// The integers of the text; fewer than `required` is a content error.
std::vector<int32_t> ints(const std::string& text, size_t required);
// The texts of the first `required` matches of the integer or the pair pattern; fewer matches is a
// content error.
enum class Pattern { kInteger, kPair };
std::vector<std::string> matches(const std::string& text, Pattern pattern, size_t required);

// Asks the map scene for a scene.
void request_scene(SceneRequest kind);
// Reports a row whose target is not part of the game yet; the line goes on as if done.
void not_available(const Game_Interpreter& interpreter, std::string_view what);

}  // namespace ScriptLines
