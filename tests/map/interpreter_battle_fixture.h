#pragma once
// The interpreter on the sample database with the game objects of a new game: the starting party,
// the game's troop as the world's enemy side and the battle rules. Lists run as a common event.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/globals.h"
#include "data/insights_pool.h"
#include "harness/sample_game_test.h"
#include "interpreter_fixture.h"
#include "online/net_public_data.h"
#include "state/game_party.h"
#include "state/game_temp.h"
#include "state/game_troop.h"
#include "state/world_battle_provider.h"
#include "ui/scene_loading.h"
#include "util/random.h"

namespace interpreter_test {

class InterpreterBattleTest : public harness::SampleGameTest {
 protected:
  void SetUp() override {
    NewGame(false);
    register_world_battle_rules();
    register_world_troop();
    Globals::game_party->setup_starting_members();
    InsightsPool::Reset();
  }
  void TearDown() override {
    interpreter.clear();
    world_battle_provider().troops = nullptr;
    Net_PublicData::pending_challenge = false;
    Net_PublicData::public_data_error = false;
    Game_Troop::online_ranked = false;
    Game_Troop::online_challenge = false;
    InsightsPool::Reset();
  }

  // Starts the list and runs it for one update.
  void Run(std::vector<RPG::EventCommand> commands) {
    interpreter.setup(List(std::move(commands)));
    interpreter.update();
  }
  // The command the interpreter stands on.
  int32_t code() const { return (*interpreter.list)[static_cast<size_t>(interpreter.index)].code; }

  Game_Temp& temp() { return *Globals::game_temp; }
  Game_Troop& troop() { return *Globals::game_troop; }

  Game_Interpreter interpreter;
};

}  // namespace interpreter_test

namespace interpreter_test {

// The text of every queued report (and forgets them), for failure messages.
inline std::string ReportTexts() {
  std::string texts;
  while (auto message = InsightsPool::GetMessage()) {
    try {
      std::rethrow_exception(message->get_Exception());
    } catch (const std::exception& error) {
      texts += std::string(error.what()) + "\n";
    }
  }
  return texts;
}

}  // namespace interpreter_test
