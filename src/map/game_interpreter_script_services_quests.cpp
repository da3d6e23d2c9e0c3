// Script lines that start, advance, end and drop the story quests of the journal. A quest line is
// the keyword, then "name,step,extra" and the closing mark.
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_script_services.h"
#include "map/script_keywords.h"
#include "state/game_party.h"
#include "state/quest_log.h"
#include "util/ext_generic.h"

namespace {

namespace Keywords = ScriptKeywords;

// The arguments of a quest line, split at commas.
std::vector<std::string> quest_parts(const std::string& line, std::string_view keyword) {
  const std::string rest = Ext_Generic::MyReplace(Ext_Generic::MyReplace(line, keyword, ""), Keywords::kClose, "");
  return ScriptServices::split(rest, ',');
}

// The name without its trailing blanks.
std::string_view trimmed_name(std::string_view name) {
  const size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : name.substr(0, last + 1);
}

enum class StepRange { Int32, Int16 };

// Adds the step of a start or add line to its quest; `start` also marks the quest started.
void add_quest_step(const std::string& line, std::string_view keyword, StepRange range, bool start) {
  const std::vector<std::string> parts = quest_parts(line, keyword);
  if (parts.size() < 3) throw Game_Interpreter::ContentError("a quest line needs a name, a step and a number: " + line);
  int32_t step_id = 0;
  if (!Ext_Generic::TryParseInt(parts[1], step_id))
    throw Game_Interpreter::ContentError("the quest step is not a number: " + line);
  if (range == StepRange::Int16 &&
      (step_id < std::numeric_limits<int16_t>::min() || step_id > std::numeric_limits<int16_t>::max()))
    throw Game_Interpreter::ContentError("the quest step is out of range: " + line);
  int32_t extra = 0;
  if (!Ext_Generic::TryParseInt(parts[2], extra)) extra = 0;
  const std::string& name = parts[0];
  std::string key = Ext_Generic::MyReplace(Keywords::kQuestStepKey, "{0}", name);
  key = Ext_Generic::MyReplace(key, "{1}", std::to_string(step_id));
  Quest_Step step(step_id, Ext_Generic::MyReplace(key, "{2}", std::to_string(extra)));

  auto& quests = Globals::game_party->quest_logs;
  const auto found = std::find_if(quests.begin(), quests.end(), [&](const auto& quest) { return quest && quest->name == name; });
  if (found == quests.end()) {
    quests.push_back(std::make_unique<Quest_Log>(name, std::move(step)));
    quests.back()->set_isStarted(start);
  } else if (!(*found)->containsStep(step)) {
    (*found)->Add_Step(std::move(step));
    if (start) (*found)->set_isStarted(true);
  }
}

// Whether the quest has the line's name, trailing blanks aside on both sides.
auto named_like(const std::string& line, std::string_view keyword) {
  const std::string name(trimmed_name(quest_parts(line, keyword)[0]));
  return [name](const std::unique_ptr<Quest_Log>& quest) { return quest && trimmed_name(quest->name) == name; };
}

}  // namespace

void Game_Interpreter::Start_Quest(const std::string& line) {
  add_quest_step(line, Keywords::kQuestStart, StepRange::Int32, true);
}

void Game_Interpreter::Add_Quest(const std::string& line) {
  add_quest_step(line, Keywords::kQuestStep, StepRange::Int16, false);
}

void Game_Interpreter::End_Quest(const std::string& line) {
  const auto matches = named_like(line, Keywords::kQuestEnd);
  for (auto& quest : Globals::game_party->quest_logs)
    if (matches(quest)) quest->set_isCompleted(true);
}

void Game_Interpreter::Clear_Quest(const std::string& line) {
  std::erase_if(Globals::game_party->quest_logs, named_like(line, Keywords::kQuestClear));
}
