// One update of an interpreter over a 10,000-command event list of variable operations, branches
// and loops (each 10-command block counts a variable up in a loop with a break, and skips a branch
// whose switch is off), run to its end in a single update since nothing in it waits.
// Reports `commands_per_second`: commands of the list per second of wall time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "data/event_command.h"
#include "map/game_interpreter.h"
#include "map/game_map.h"
#include "state/game_switches.h"
#include "state/game_temp.h"
#include "state/game_variables.h"

namespace {

constexpr int kCommands = 10000;

RPG::EventCommand Cmd(int32_t code, int32_t indent, std::vector<int32_t> ints = {}) {
  RPG::EventCommand command;
  command.code = code;
  command.indent = indent;
  for (int32_t value : ints) command.parameters.emplace_back(value);
  return command;
}

// var 1 = 0; loop { var 1 += 1; if var 1 >= 3 { break } else { var 2 += 1 } }; if switch 5 { var 3 = 1 }
std::vector<RPG::EventCommand> Block() {
  return {Cmd(122, 0, {1, 1, 0, 0, 0, 0}), Cmd(112, 0),
          Cmd(122, 1, {1, 1, 1, 0, 1, 0}), Cmd(111, 1, {1, 1, 0, 3, 1}),
          Cmd(113, 2),                     Cmd(411, 1),
          Cmd(122, 2, {2, 2, 1, 0, 1, 0}), Cmd(413, 0),
          Cmd(111, 0, {0, 5, 0}),          Cmd(122, 1, {3, 3, 0, 0, 1, 0})};
}

std::shared_ptr<const Game_Interpreter::CommandList> MakeList() {
  auto list = std::make_shared<Game_Interpreter::CommandList>();
  while (list->size() < kCommands) {
    const std::vector<RPG::EventCommand> block = Block();
    list->insert(list->end(), block.begin(), block.end());
  }
  list->push_back(Cmd(0, 0));
  return list;
}

void BM_InterpreterList(benchmark::State& state) {
  Globals::game_switches = std::make_shared<Game_Switches>();
  Globals::game_variables = std::make_shared<Game_Variables>();
  Globals::game_temp = std::make_shared<Game_Temp>();
  Globals::game_map = std::make_shared<Game_Map>();
  const auto list = MakeList();
  Game_Interpreter interpreter;
  for (auto _ : state) {
    interpreter.setup(list);
    interpreter.update();
    benchmark::DoNotOptimize(interpreter.running());
  }
  state.counters["commands_per_second"] =
      benchmark::Counter(double(state.iterations()) * kCommands, benchmark::Counter::kIsRate);
  Globals::game_map.reset();
  Globals::game_temp.reset();
  Globals::game_variables.reset();
  Globals::game_switches.reset();
}

}  // namespace

BENCHMARK(BM_InterpreterList)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
