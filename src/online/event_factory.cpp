/*
 * Builds events from the bottom up: MakeCommand fills single commands, a page gathers them into
 * its list, and Create wraps the pages in an event with a fresh id. CreateNetMessage is the short
 * way through all three steps for a page without a choice. The only shared state read is the
 * current map, for the id; nothing here changes it.
 */
#include "online/event_factory.h"

#include <algorithm>

#include "app/globals.h"
#include "app/vocab.h"
#include "map/game_event.h"
#include "map/game_map.h"

namespace Factories::EventFactory {

namespace {

// Parameters are positional: their order in the braces at each call is the order in which the
// command stores them.
RPG::EventCommand MakeCommand(int32_t code, int32_t indent, std::vector<RPG::ParameterValue> parameters) {
  RPG::EventCommand command;
  command.code = code;
  command.indent = indent;
  command.parameters = std::move(parameters);
  return command;
}

// Looks at the id inside each event rather than the map key, and skips null entries. Ids 3 and 7
// give 8, so gaps are not filled. An event counts only once it is on the map: two events created
// before either is placed get the same id.
int32_t NextEventId() {
  int32_t largest = 0;
  if (Globals::game_map) {
    for (const auto& [id, event] : Globals::game_map->events) {
      if (event && event->event) largest = std::max(largest, event->event->id);
    }
  }
  return largest + 1;
}

}  // namespace

RPG::Event Create(const std::string& name, int32_t x, int32_t y, std::vector<RPG::Event_Page> pages) {
  RPG::Event event;
  event.name = name;
  event.id = NextEventId();
  event.x = x;
  event.y = y;
  event.pages = std::move(pages);
  // Comes last because it works on the finished event; a field set after it would not be taken
  // into account.
  event.ReverseDigest();
  return event;
}

RPG::Event CreateNetMessage(const std::string& text, int32_t x, int32_t y) {
  std::vector<RPG::Event_Page> pages;
  pages.push_back(PrepareMessagePage(text, false));
  return Create(kNetMessageName, x, y, std::move(pages));
}

RPG::Event_Page PrepareMessagePage(const std::string& text, bool with_choice) {
  RPG::Event_Page page;
  page.graphic = RPG::Event_Page_Graphic();
  page.graphic.character_name = kMessageSheet;
  page.graphic.character_index = with_choice ? 7 : 1;
  page.graphic.direction = with_choice ? 8 : 2;
  page.graphic.pattern = 0;
  page.condition = RPG::Event_Page_Condition();
  page.step_anime = true;

  std::vector<RPG::EventCommand> list;
  list.push_back(CeateStartTextCommand("", 0, 0, 0));
  list.push_back(CreateTextCommand(text));
  list.push_back(CreateTextCommand(""));
  if (with_choice) {
    const std::vector<Choice> choices = {{Vocab::net_message_keep, {}},
                                         {Vocab::net_message_erase, {RemoveEventCommand()}}};
    // The first branch is empty, so choosing it runs nothing; the second holds the single 214. The
    // block is therefore 102, 402 with 0, 115, 402 with 1, 214, 115, 0.
    std::vector<RPG::EventCommand> choice_list = CreateChoiceCommand(0, choices);
    list.insert(list.end(), choice_list.begin(), choice_list.end());
  }
  list.push_back(CreateEndListCommand());
  page.list = std::move(list);
  page.trigger = 0;
  page.priority_type = 0;
  return page;
}

RPG::EventCommand CeateStartTextCommand(const std::string& face_name, int32_t a, int32_t b, int32_t c) {
  return MakeCommand(101, 0, {face_name, a, b, c});
}

RPG::EventCommand CreateTextCommand(const std::string& text) { return MakeCommand(401, 0, {text}); }

std::vector<RPG::EventCommand> CreateChoiceCommand(int32_t cancel_type, const std::vector<Choice>& choices) {
  std::vector<std::string> labels;
  for (const Choice& choice : choices) labels.push_back(choice.first);
  std::vector<RPG::EventCommand> list;
  // The labels travel as one list parameter, so a 102 has two parameters however many choices
  // there are.
  list.push_back(MakeCommand(102, 0, {labels, cancel_type}));
  for (size_t j = 0; j < choices.size(); ++j) {
    // The zero-based index ties the branch to its label, so labels and branches must keep the same
    // order.
    list.push_back(MakeCommand(402, 0, {static_cast<int32_t>(j)}));
    list.insert(list.end(), choices[j].second.begin(), choices[j].second.end());
    list.push_back(MakeCommand(115, 1, {}));
  }
  list.push_back(CreateEndListCommand());
  return list;
}

RPG::EventCommand RemoveEventCommand() { return MakeCommand(214, 0, {}); }

RPG::EventCommand CreateEndListCommand() { return MakeCommand(0, 0, {}); }

}  // namespace Factories::EventFactory
