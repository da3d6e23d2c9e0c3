// Script lines: event command 355 with its 655 continuations makes one block of text; every line of
// it that carries the script marker runs through the keyword dispatcher (words in
// map/script_keywords.h, rows in game_interpreter_script_dispatch*.cpp).
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "data/event_command.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_interpreter_script_dispatch.h"
#include "map/script_keywords.h"
#include "util/ext_generic.h"

namespace InterpreterCommands {

namespace {

constexpr int32_t kContinuationCode = 655;

}  // namespace

// Takes in the 655 commands that follow: the program counter ends on the last of them.
bool command_355(Game_Interpreter& interpreter, const Params& params) {
  std::string block = string_param(params, 0) + std::string(ScriptKeywords::kBlockSeparator);
  const Game_Interpreter::CommandList& list = *interpreter.list;
  while (static_cast<size_t>(interpreter.index) + 1 < list.size() &&
         list[static_cast<size_t>(interpreter.index) + 1].code == kContinuationCode) {
    ++interpreter.index;
    block += string_param(list[static_cast<size_t>(interpreter.index)].parameters, 0);
    block += ScriptKeywords::kBlockSeparator;
  }
  return interpreter.eval(block);
}

}  // namespace InterpreterCommands

namespace {

using ScriptKeywords::kMarker;

std::vector<std::string> split_lines(const std::string& block) {
  if (block.starts_with(ScriptKeywords::kWholeBlock)) {
    return {Ext_Generic::MyReplace(block.substr(ScriptKeywords::kWholeBlock.size()), ScriptKeywords::kBlockSeparator, "")};
  }
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = block.find('\n'); end != std::string::npos; end = block.find('\n', start)) {
    lines.push_back(block.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(block.substr(start));
  return lines;
}

// The longer form of the marker stands for the standard one.
std::string with_standard_marker(const std::string& line) {
  if (!line.starts_with(ScriptKeywords::kLongMarker)) return line;
  return std::string(kMarker) + line.substr(ScriptKeywords::kLongMarker.size());
}

// The marker and the trim set after it go, and the blanks at the end.
std::string command_text(const std::string& line) {
  std::string text = line.substr(kMarker.size());
  text.erase(0, text.find_first_not_of(ScriptKeywords::kTrimSet));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

const ScriptLines::Row* first_match(std::span<const ScriptLines::Row> group, const std::string& text) {
  for (const ScriptLines::Row& row : group)
    if (text.starts_with(row.keyword)) return &row;
  return nullptr;
}

}  // namespace

bool Game_Interpreter::eval(const std::string& block) {
  std::vector<std::string> lines = split_lines(block);
  for (std::string& line : lines) line = with_standard_marker(line);
  for (const std::string& line : lines) {
    if (!line.starts_with(kMarker)) continue;
    // A failing line stops the block; what the lines before it did stays done.
    try {
      if (line.starts_with(ScriptKeywords::kSkillShop)) {
        ParseSkillShop(lines);
      } else if (line.starts_with(ScriptKeywords::kRandomItemReset)) {
        random_item_all(true, joined(lines));
      } else if (line.starts_with(ScriptKeywords::kRandomItemDraw)) {
        random_item_all(false, joined(lines));
      } else {
        ParseScriptLine(command_text(line));
      }
    } catch (const std::exception& error) {
      throw ContentError("script line \"" + line + "\": " + error.what());
    }
  }
  return true;
}

void Game_Interpreter::ParseScriptLine(const std::string& text) {
  bool matched = false;
  for (std::span<const ScriptLines::Row> group :
       {ScriptLines::group_one(), ScriptLines::group_two(), ScriptLines::group_three()}) {
    if (const ScriptLines::Row* row = first_match(group, text)) {
      row->action(*this, text);
      matched = true;
    }
  }
  if (!matched) report("script line \"" + text + "\" names no keyword and was skipped");
}
