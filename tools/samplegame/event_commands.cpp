#include "samplegame/event_commands.h"

#include <utility>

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

}  // namespace samplegame
