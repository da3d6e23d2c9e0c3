/*
 * Checks what Command::Setup writes into the shared static commands, first with no preferences,
 * which gives the default bindings, then with the button bindings of an AccountPreferences. The
 * last test covers the way back from a name to a command.
 */
#include "app/command.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/input_helper.h"
#include "data/account_preferences.h"

namespace {

using S = Sticks;

TEST(Command, DefaultCommandsBindTheirSticksAndOnlyHelpAndPauseButtonTakeTheCornerTap) {
  Command::Setup(nullptr);
  const struct {
    const Command* command;
    std::vector<Sticks> sticks;
    bool corner;
  } cases[] = {
      {&Command::LEFT, {S::LeftStickLeft}, false},
      {&Command::UP, {S::LeftStickUp}, false},
      {&Command::RUN, {S::RightStickRight}, false},
      {&Command::BACK, {S::LeftStickLongHold, S::RightStickLeft}, false},
      {&Command::ACCEPT, {S::RightStickTap, S::LeftStickTap}, false},
      {&Command::HELP, {}, true},
      {&Command::PAUSE, {}, false},
      {&Command::PAGELEFT, {S::RightStickUp}, false},
      {&Command::ADD, {S::RightStickUp}, false},
      {&Command::SUBTRACT, {S::RightStickDown}, false},
      {&Command::PAUSE_BUTTON, {}, true},
  };
  for (const auto& c : cases) {
    // The vectors compare in order, so BACK must list the long hold before the right stick.
    EXPECT_EQ(c.command->bindings, c.sticks);
    EXPECT_EQ(c.command->cornerButtonTap, c.corner);
  }
  EXPECT_TRUE(Command::ACCEPT.tap_keys);
  EXPECT_FALSE(Command::BACK.tap_keys);
}

TEST(Command, ABackButtonBoundToAcceptLetsThePauseCornerConfirm) {
  RPG::AccountPreferences options;
  // at() throws for an unknown name, so ACCEPT and HELP must already have entries in fresh
  // preferences.
  options.button_bindings.at("ACCEPT") = Command::kBackButton;
  options.button_bindings.at("HELP") = 16;
  Command::Setup(&options);
  EXPECT_TRUE(Command::ACCEPT.cornerButtonTap);
  EXPECT_FALSE(Command::HELP.cornerButtonTap);
  // The commands are static: without this call the bindings above would stay in force for later
  // tests.
  Command::Setup(nullptr);
}

TEST(Command, OnlyTheFourDirectionsHaveNames) {
  // Comparing addresses shows that the result is the shared command itself and not a copy.
  EXPECT_EQ(&InputHelper::CommandFromString("LEFT"), &Command::LEFT);
  EXPECT_EQ(&InputHelper::CommandFromString("DOWN"), &Command::DOWN);
  EXPECT_THROW(InputHelper::CommandFromString("ACCEPT"), std::invalid_argument);
}

}  // namespace
