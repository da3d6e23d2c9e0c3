#pragma once
// The event command handlers of Game_Interpreter, by family (see the note in game_interpreter.h),
// and the readers of their parameters. Included by the handler files and the dispatch table only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/command_parameters.h"

class Game_Interpreter;

namespace InterpreterCommands {

using Params = std::vector<RPG::ParameterValue>;
using Handler = bool (*)(Game_Interpreter&, const Params&);

// The handler of `code`; null for a code that has none.
Handler handler_for(int32_t code);

// Parameter readers: a parameter that is absent or of another kind throws
// Game_Interpreter::ContentError, which ends the command.
int32_t int_param(const Params& params, size_t index);
const std::string& string_param(const Params& params, size_t index);
// A text that may be left out (absent or empty value): empty then.
std::string optional_string_param(const Params& params, size_t index);
const std::vector<std::string>& strings_param(const Params& params, size_t index);

// --- Messages, choices and number input (game_interpreter_messages.cpp) ---
bool command_101(Game_Interpreter& interpreter, const Params& params);
bool command_102(Game_Interpreter& interpreter, const Params& params);
bool command_103(Game_Interpreter& interpreter, const Params& params);
bool command_402(Game_Interpreter& interpreter, const Params& params);
bool command_403(Game_Interpreter& interpreter, const Params& params);

// --- Waits, screen and audio (game_interpreter_screen.cpp) ---
bool command_230(Game_Interpreter& interpreter, const Params& params);
bool command_251(Game_Interpreter& interpreter, const Params& params);

// --- Scene requests (game_interpreter_scenes.cpp) ---
bool command_353(Game_Interpreter& interpreter, const Params& params);
bool command_354(Game_Interpreter& interpreter, const Params& params);

// --- Web addresses and program callbacks (game_interpreter_services.cpp) ---
bool command_801(Game_Interpreter& interpreter, const Params& params);
bool command_802(Game_Interpreter& interpreter, const Params& params);

}  // namespace InterpreterCommands
