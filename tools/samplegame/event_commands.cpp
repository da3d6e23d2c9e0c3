/*
 * Builds event commands, move steps and whole one-page events as the data classes hold them.
 * Command and Move fill in a record and then call ReverseDigest on it, so the parameters must be
 * in place by then. Join copies lists one after another, and MakeEvent puts such a list on an
 * event's first page.
 */
#include "samplegame/event_commands.h"

#include <string>
#include <utility>

#include "data/event.h"

namespace samplegame {

RPG::EventCommand Command(int32_t code, int32_t indent, std::vector<RPG::ParameterValue> parameters) {
  RPG::EventCommand command;
  command.code = code;
  command.indent = indent;
  command.parameters = std::move(parameters);
  command.ReverseDigest();
  return command;
}

RPG::MoveCommand Move(int32_t code, std::vector<int32_t> ints) {
  RPG::MoveCommand move;
  move.code = code;
  for (int32_t value : ints) move.parameters.emplace_back(value);
  move.ReverseDigest();
  return move;
}

Commands Join(std::initializer_list<Commands> parts) {
  Commands list;
  for (const Commands& part : parts) list.insert(list.end(), part.begin(), part.end());
  return list;
}

RPG::Event MakeEvent(int32_t id, const std::string& name, int32_t x, int32_t y, const std::string& sheet,
                     std::vector<RPG::EventCommand> list, int32_t trigger) {
  RPG::Event event;
  event.id = id;
  event.name = name;
  event.x = x;
  event.y = y;
  RPG::Event_Page& page = event.pages[0];
  page.trigger = trigger;
  page.graphic.character_name = sheet;
  // Whatever is drawn stands in the way and is spoken to from in front; the rest lies underfoot.
  if (!sheet.empty()) page.priority_type = 1;
  // A default-constructed command closes the list, so callers pass lists without an end command of
  // their own.
  list.push_back(RPG::EventCommand());
  page.list = std::move(list);
  return event;
}

}  // namespace samplegame
