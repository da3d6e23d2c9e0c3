#pragma once
// Event commands whose parameters include flags, tones, colours, sounds or move routes: built
// straight into the array the interpreter reads (their file form is not needed by these tests).
#include <vector>

#include "data/event_command.h"

namespace interpreter_test {

inline RPG::EventCommand Typed(int32_t code, std::vector<RPG::ParameterValue> params) {
  RPG::EventCommand command;
  command.code = code;
  command.parameters = std::move(params);
  return command;
}

}  // namespace interpreter_test
