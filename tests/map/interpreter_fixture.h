#pragma once
// Event command lists for the interpreter tests: a command builder, lists that end with the end
// command, and callbacks for command 802 that count how often each ran, so a list shows where it
// went without any other handler.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "data/event_command.h"
#include "data/insights_pool.h"
#include "map/game_interpreter.h"
#include "map/game_message.h"
#include "map_fixture.h"
#include "state/game_party.h"
#include "state/game_temp.h"

namespace interpreter_test {

using CommandList = Game_Interpreter::CommandList;

// Event 7 of the town, whose lists the tests run as if it had started them.
inline constexpr int32_t kChest = 7;

inline RPG::EventCommand Cmd(int32_t code, int32_t indent = 0, std::vector<RPG::ParameterValue> params = {}) {
  RPG::EventCommand command;
  command.code = code;
  command.indent = indent;
  command.parameters = std::move(params);
  command.ReverseDigest();  // so that the command's record can be written
  return command;
}

// Runs counter `n` (command 802 with index n).
inline RPG::EventCommand Count(int32_t n, int32_t indent = 0) { return Cmd(802, indent, {n}); }

inline std::shared_ptr<const CommandList> List(std::vector<RPG::EventCommand> commands) {
  commands.push_back(Cmd(0));
  return std::make_shared<const CommandList>(std::move(commands));
}

// Counters 0 to 3 behind the callbacks of command 802; cleared again afterwards.
class Counters {
 public:
  Counters() {
    for (size_t i = 0; i < counts_.size(); ++i) Game_Interpreter::custom_callbacks.push_back([this, i] { ++counts_[i]; });
  }
  ~Counters() { Game_Interpreter::custom_callbacks.clear(); }
  Counters(const Counters&) = delete;
  Counters& operator=(const Counters&) = delete;
  int operator[](size_t i) const { return counts_[i]; }
  std::vector<int> all() const { return {counts_.begin(), counts_.end()}; }

 private:
  std::array<int, 4> counts_{};
};

// How many content errors were reported (and forgets them).
inline int TakeReports() {
  int n = 0;
  while (InsightsPool::GetMessage()) ++n;
  return n;
}

// The map fixture's state, plus the temporary state, the message model and an empty party.
class InterpreterTest : public map_test::MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_message = std::make_shared<Game_Message>();
    Globals::game_party = std::make_shared<Game_Party>();
    InsightsPool::Reset();
  }
  void TearDown() override {
    Globals::data_common_events.clear();
    InsightsPool::Reset();
    MapFixture::TearDown();
  }

  Game_Interpreter& main() { return *map().interpreter; }
  Game_Message& message() { return *Globals::game_message; }
};

}  // namespace interpreter_test
