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
// no effect; 338 has no handler. Those and every code not listed do nothing.
constexpr std::pair<int32_t, Handler> kHandlers[] = {
    {101, command_101},
    {102, command_102},
    {103, command_103},
    {111, command_111},
    {112, command_112},
    {113, command_113},
    {115, command_115},
    {117, command_117},
    {118, command_118},
    {119, command_119},
    {121, command_121},
    {122, command_122},
    {123, command_123},
    {124, command_124},
    {125, command_125},
    {126, command_126},
    {127, command_127},
    {128, command_128},
    {129, command_129},
    {132, command_132},
    {133, command_133},
    {134, command_134},
    {135, command_135},
    {136, command_136},
    {201, command_201},
    {202, command_202},
    {203, command_203},
    {204, command_204},
    {205, command_205},
    {206, command_206},
    {211, command_211},
    {212, command_212},
    {213, command_213},
    {214, command_214},
    {221, command_221},
    {222, command_222},
    {223, command_223},
    {224, command_224},
    {225, command_225},
    {230, command_230},
    {231, command_231},
    {232, command_232},
    {233, command_233},
    {234, command_234},
    {235, command_235},
    {236, command_236},
    {241, command_241},
    {242, command_242},
    {245, command_245},
    {246, command_246},
    {249, command_249},
    {250, command_250},
    {251, command_251},
    {301, command_301},
    {302, command_302},
    {303, command_303},
    {311, command_311},
    {312, command_312},
    {313, command_313},
    {314, command_314},
    {315, command_315},
    {316, command_316},
    {317, command_317},
    {318, command_318},
    {319, command_319},
    {320, command_320},
    {321, command_321},
    {322, command_322},
    {323, command_323},
    {331, command_331},
    {332, command_332},
    {333, command_333},
    {334, command_334},
    {335, command_335},
    {336, command_336},
    {337, command_337},
    {339, command_339},
    {340, command_340},
    {351, command_351},
    {352, command_352},
    {353, command_353},
    {354, command_354},
    {355, command_355},
    {402, command_402},
    {403, command_403},
    {411, command_411},
    {413, command_413},
    {601, command_601},
    {602, command_602},
    {603, command_603},
    {801, command_801},
    {802, command_802},
};

// Exclusive upper bound of the codes, giving the table slots 0 to 999. The highest code listed
// above is 802; a row with a code of 1000 or more needs this raised first.
constexpr int32_t kCodeLimit = 1000;

// Built on the first call and shared by all later ones. The empty braces start every slot as null,
// which is how a code without a row stays recognisable.
const std::array<Handler, kCodeLimit>& handler_table() {
  static const std::array<Handler, kCodeLimit> table = [] {
    std::array<Handler, kCodeLimit> built{};
    // The code is used as the index with no range check, so each row must lie in 0 to 999. If two
    // rows share a code, the later one wins.
    for (const auto& [code, handler] : kHandlers) built[static_cast<size_t>(code)] = handler;
    return built;
  }();
  return table;
}

}  // namespace

// Returns null both for a code outside the table and for an unlisted one such as 338, so the
// caller has to test the result before calling it.
Handler handler_for(int32_t code) {
  if (code < 0 || code >= kCodeLimit) return nullptr;
  return handler_table()[static_cast<size_t>(code)];
}

}  // namespace InterpreterCommands

// Never advances the index itself. A handler that returns false has either moved it already, as
// command_339 does, or left it so that the same command is tried again, as command_204 does during
// a scroll.
bool Game_Interpreter::execute_command() {
  // The cast turns a negative index into a huge one, so it ends the list just as an index past the
  // last command does.
  if (static_cast<size_t>(index) >= list->size()) {
    command_end();
    return true;
  }
  // A handler may stop this interpreter and drop its list; the command stays readable till the end.
  const std::shared_ptr<const CommandList> running = list;
  const RPG::EventCommand& command = (*running)[static_cast<size_t>(index)];
  // Set before the handler runs, because command_113, command_411 and command_413 compare against
  // it and command_111 files its result under it.
  indent = command.indent;
  const InterpreterCommands::Handler handler = InterpreterCommands::handler_for(command.code);
  if (!handler) return true;
  // A content error costs only the command that raised it: it is reported and the true below
  // counts the command as done. Changes made before the throw stay, and other exception types pass
  // through, which is why command_117 converts its length_error.
  try {
    return handler(*this, command.parameters);
  } catch (const ContentError& error) {
    report("command " + std::to_string(command.code) + ": " + error.what());
    return true;
  }
}
