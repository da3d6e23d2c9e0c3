/*
 * Builds one townsperson's event and adds it to the town's map. Its command list starts with a
 * message, followed by two script lines that carry the achievement keywords and their numbers.
 */
#include "samplegame/sample_achievements.h"

#include <string>

#include "data/event.h"
#include "map/script_keywords.h"
#include "samplegame/event_commands.h"
#include "samplegame/sample_town_events.h"

namespace samplegame {

namespace sample_achievements {

constexpr int32_t kScriptLine = 355, kScriptMore = 655;
// "Old friend", and "Curious", the first of the secrets found.
constexpr int32_t kOldFriend = 9, kCurious = 29;

// Nothing is put between keyword and arguments, so callers begin the arguments with a space, as in
// " 9".
std::string Line(std::string_view keyword, const std::string& arguments) {
  return std::string(ScriptKeywords::kMarker) + std::string(keyword) + arguments;
}

}  // namespace sample_achievements

void AddChronicler(RPG::Map& town) {
  using namespace sample_achievements;
  std::vector<RPG::EventCommand> list = MessageCommands("", 0, {"chronicler_writes"});
  list.push_back(Command(kScriptLine, 0, {Line(ScriptKeywords::kAchievementStep, " " + std::to_string(kOldFriend))}));
  // The keyword is followed by two numbers here, " 29 1": the achievement and the step added.
  list.push_back(
      Command(kScriptMore, 0, {Line(ScriptKeywords::kAchievementEpisode, " " + std::to_string(kCurious) + " 1")}));
  RPG::Event chronicler = Npc(kChroniclerEvent, "Chronicler", kChroniclerX, kChroniclerY, "npc_elder", std::move(list));
  town.events.add(chronicler.id, std::move(chronicler));
}

}  // namespace samplegame
