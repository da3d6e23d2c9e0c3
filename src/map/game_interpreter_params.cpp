// Readers of event command parameters for the handlers.
#include <variant>

#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

namespace {

template <class T>
const T& param(const Params& params, size_t index, const char* kind) {
  const T* value = index < params.size() ? std::get_if<T>(&params[index]) : nullptr;
  if (!value) throw Game_Interpreter::ContentError("parameter " + std::to_string(index) + " is not " + kind);
  return *value;
}

}  // namespace

int32_t int_param(const Params& params, size_t index) { return param<int32_t>(params, index, "a number"); }

const std::string& string_param(const Params& params, size_t index) {
  return param<std::string>(params, index, "a text");
}

std::string optional_string_param(const Params& params, size_t index) {
  if (index >= params.size() || std::holds_alternative<std::monostate>(params[index])) return {};
  return string_param(params, index);
}

const std::vector<std::string>& strings_param(const Params& params, size_t index) {
  return param<std::vector<std::string>>(params, index, "a list of texts");
}

}  // namespace InterpreterCommands
