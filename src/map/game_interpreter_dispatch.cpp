// The table of event command handlers and the dispatch of the command at the program counter.
#include <array>
#include <utility>

#include "data/event_command.h"
#include "data/insights_pool.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"

namespace InterpreterCommands {

namespace {

// One line per handled code. Codes 401, 605 and 655 are read by the command before them; 318 has
// no effect. Those and every code not listed do nothing.
constexpr std::pair<int32_t, Handler> kHandlers[] = {
    {101, command_101},
    {102, command_102},
    {103, command_103},
    {230, command_230},
    {251, command_251},
    {353, command_353},
    {354, command_354},
    {402, command_402},
    {403, command_403},
    {801, command_801},
    {802, command_802},
};

constexpr int32_t kCodeLimit = 1000;

const std::array<Handler, kCodeLimit>& handler_table() {
  static const std::array<Handler, kCodeLimit> table = [] {
    std::array<Handler, kCodeLimit> built{};
    for (const auto& [code, handler] : kHandlers) built[static_cast<size_t>(code)] = handler;
    return built;
  }();
  return table;
}

}  // namespace

Handler handler_for(int32_t code) {
  if (code < 0 || code >= kCodeLimit) return nullptr;
  return handler_table()[static_cast<size_t>(code)];
}

}  // namespace InterpreterCommands

bool Game_Interpreter::execute_command() {
  if (static_cast<size_t>(index) >= list->size()) {
    command_end();
    return true;
  }
  const RPG::EventCommand& command = (*list)[static_cast<size_t>(index)];
  indent = command.indent;
  const InterpreterCommands::Handler handler = InterpreterCommands::handler_for(command.code);
  if (!handler) return true;
  try {
    return handler(*this, command.parameters);
  } catch (const ContentError& error) {
    report("command " + std::to_string(command.code) + ": " + error.what());
    return true;
  }
}
