// Messages, choices and number input: the interpreter fills the message model, waits until the
// message window has closed the message, then branches on the choice made.
#include "app/globals.h"
#include "data/event_command.h"
#include "map/game_interpreter.h"
#include "map/game_interpreter_commands.h"
#include "map/game_message.h"

namespace InterpreterCommands {

namespace {

constexpr int32_t kMessageLine = 401;
constexpr int32_t kShowChoices = 102;
constexpr int32_t kNumberInput = 103;
// The choice index the window reports for a cancel that selects the cancel branch.
constexpr int32_t kCancelChoice = 4;

Game_Message& model() { return *Globals::game_message; }

// Puts the choices after the text already in the box when they fit; then the 102 is consumed.
void setup_choices(Game_Interpreter& interpreter, const Params& params) {
  std::vector<std::string> choices = strings_param(params, 0);
  const int32_t cancel_type = int_param(params, 1);
  if (choices.size() > static_cast<size_t>(Game_Message::max_lines)) {
    // Such a list never fits the box and the interpreter would wait for a message never shown.
    interpreter.report("a choice list has " + std::to_string(choices.size()) + " choices; the first 4 are shown");
    choices.resize(Game_Message::max_lines);
  }
  Game_Message& message = model();
  if (message.text_lines.size() > static_cast<size_t>(Game_Message::max_lines) - choices.size()) return;
  auto store_choice = [handle = interpreter.handle()](int32_t choice) {
    if (auto target = handle.lock()) (*target)->branch_results[(*target)->indent] = choice;
  };
  if (message.setup_choices(choices, cancel_type, store_choice)) ++interpreter.index;
}

// The number input joins the text when the box has a line left; then the 103 is consumed.
void setup_num_input(Game_Interpreter& interpreter, const Params& params) {
  Game_Message& message = model();
  if (message.text_lines.size() > static_cast<size_t>(Game_Message::max_lines) - 1) return;
  message.number_variable_id = int_param(params, 0);
  message.number_digits = int_param(params, 1);
  ++interpreter.index;
}

// Enters the block when the choice stored at this indent is `choice`, else skips it.
bool when_choice(Game_Interpreter& interpreter, int32_t choice) {
  auto it = interpreter.branch_results.find(interpreter.indent);
  if (it == interpreter.branch_results.end() || it->second != choice) return interpreter.command_skip();
  interpreter.branch_results.erase(interpreter.indent);
  return true;
}

}  // namespace

bool command_101(Game_Interpreter& interpreter, const Params& params) {
  Game_Message& message = model();
  if (message.get_busy()) return false;
  std::string face_name = optional_string_param(params, 0);
  const int32_t face_index = int_param(params, 1);
  const int32_t background = int_param(params, 2);
  const int32_t position = int_param(params, 3);
  message.next_face_name = std::move(face_name);
  message.next_face_index = face_index;
  message.background = background;
  message.position = position;
  const Game_Interpreter::CommandList& commands = *interpreter.list;
  const auto at = [&] { return static_cast<size_t>(interpreter.index); };
  ++interpreter.index;
  for (; at() < commands.size() && commands[at()].code == kMessageLine; ++interpreter.index)
    message.add_texts(optional_string_param(commands[at()].parameters, 0), false);
  if (at() < commands.size()) {
    if (commands[at()].code == kShowChoices)
      setup_choices(interpreter, commands[at()].parameters);
    else if (commands[at()].code == kNumberInput)
      setup_num_input(interpreter, commands[at()].parameters);
  }
  interpreter.set_message_waiting();
  return false;
}

bool command_102(Game_Interpreter& interpreter, const Params& params) {
  if (model().get_busy()) return false;
  setup_choices(interpreter, params);
  interpreter.set_message_waiting();
  return false;
}

// A number input in a box of its own would have no text, and the window shows no box without
// text: waiting for it would never end, so it is taken as done.
bool command_103(Game_Interpreter&, const Params&) { return !model().get_busy(); }

bool command_402(Game_Interpreter& interpreter, const Params& params) {
  return when_choice(interpreter, int_param(params, 0));
}

bool command_403(Game_Interpreter& interpreter, const Params&) { return when_choice(interpreter, kCancelChoice); }

}  // namespace InterpreterCommands

void Game_Interpreter::set_message_waiting() {
  message_waiting = true;
  Globals::game_message->add_main_proc([handle = handle()] {
    if (auto target = handle.lock()) (*target)->message_waiting = false;
  });
}
