#pragma once
// Fresh global state objects for each test, and a fresh, empty world again afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "app/globals.h"
#include "data/system.h"
#include "harness/world_globals.h"
#include "state/game_switches.h"
#include "state/game_system.h"
#include "state/game_temp.h"
#include "state/game_variables.h"

class StateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::game_temp = std::make_shared<Game_Temp>();
    Globals::game_system = std::make_shared<Game_System>();
    Globals::game_switches = std::make_shared<Game_Switches>();
    Globals::game_variables = std::make_shared<Game_Variables>();
    Globals::data_system = std::make_unique<RPG::System>();
  }
  // The whole world goes, whatever a test added to it.
  void TearDown() override { harness::ResetWorldGlobals(); }

  Game_Temp& temp() { return *Globals::game_temp; }
  Game_System& system() { return *Globals::game_system; }
  Game_Switches& switches() { return *Globals::game_switches; }
  Game_Variables& variables() { return *Globals::game_variables; }
};
