#include "samplegame/sample_town_events.h"

#include "samplegame/event_commands.h"

namespace samplegame {

namespace {

// Message box defaults: normal background, at the bottom of the screen.
constexpr int32_t kNormalBackground = 0;
constexpr int32_t kBottom = 2;
// Cancelling the elder's question picks its second choice.
constexpr int32_t kCancelPicksSecond = 2;
constexpr int32_t kElderSwitch = 1;
// The wolves counted at the notice board; variable 2 is taken: it names the battle background.
constexpr int32_t kWolvesVariable = 30;
// The elder's own face: the first of the faces sheet's second row.
constexpr int32_t kElderFace = 4;

}  // namespace

RPG::Event Npc(int32_t id, const std::string& name, int32_t x, int32_t y, const std::string& sheet,
               std::vector<RPG::EventCommand> list) {
  RPG::Event event;
  event.id = id;
  event.name = name;
  event.x = x;
  event.y = y;
  RPG::Event_Page& page = event.pages[0];
  page.priority_type = 1;
  page.graphic.character_name = sheet;
  list.push_back(RPG::EventCommand());
  page.list = std::move(list);
  return event;
}

std::vector<RPG::EventCommand> MessageCommands(const std::string& face, int32_t face_index,
                                               const std::vector<std::string>& lines, int32_t indent) {
  std::vector<RPG::EventCommand> list = {
      Command(kShowMessage, indent, {face, face_index, int32_t{kNormalBackground}, int32_t{kBottom}})};
  for (const std::string& line : lines) list.push_back(Command(kMessageLine, indent, {line}));
  return list;
}

RPG::Event TownElder() {
  // Two lines of text and two choices share one box; the lines are keys of the event texts.
  std::vector<RPG::EventCommand> list = MessageCommands("faces", kElderFace, {"elder_greeting", "elder_question"});
  list.push_back(Command(kShowChoices, 0, {std::vector<std::string>{"elder_choice_help", "elder_choice_later"},
                                        int32_t{kCancelPicksSecond}}));
  list.push_back(Command(kWhenChoice, 0, {int32_t{0}}));
  list.push_back(Command(kControlSwitches, 1, {int32_t{kElderSwitch}, int32_t{kElderSwitch}, int32_t{0}}));
  list = Join({list, MessageCommands("faces", kElderFace, {"elder_thanks"}, 1)});
  list.push_back(Command(kWhenChoice, 0, {int32_t{1}}));
  list = Join({list, MessageCommands("faces", kElderFace, {"elder_later"}, 1)});
  return Npc(1, "Elder", 8, 12, "npc_elder", std::move(list));
}

RPG::Event TownChild() {
  RPG::Event child = Npc(2, "Child", 12, 14, "npc_child", MessageCommands("", 0, {"child_taunt"}));
  RPG::Event_Page& page = child.pages[0];
  // 1 down, 2 left, 3 right, 4 up, 15 wait (frames); the route repeats.
  page.move_type = 3;
  page.move_route.repeat = true;
  page.move_route.skippable = true;
  page.move_route.list = {Move(3), Move(3), Move(1), Move(15, {30}), Move(2), Move(2), Move(4), Move(15, {30}),
                          Move(0)};
  return child;
}

RPG::Event TownNoticeBoard() {
  std::vector<RPG::EventCommand> list = MessageCommands("", 0, {"board_wolves"});
  list.push_back(Command(kNumberInput, 0, {int32_t{kWolvesVariable}, int32_t{2}}));
  // Variable 2 at least 3.
  list.push_back(Command(kConditionalBranch, 0, {int32_t{1}, int32_t{kWolvesVariable}, int32_t{0}, int32_t{3}, int32_t{1}}));
  list = Join({list, MessageCommands("", 0, {"board_warning"}, 1)});
  list.push_back(Command(kCallCommonEvent, 0, {int32_t{1}}));
  return Npc(9, "Notice board", 18, 12, "board", std::move(list));
}

}  // namespace samplegame
