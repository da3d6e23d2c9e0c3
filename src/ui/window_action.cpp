/*
 * Ties each command to a callback by its index: Update lets the selection react first, then hands
 * an accepted entry to choose, which checks it and runs it.
 */
#include "ui/window_action.h"

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"

Window_Action::Window_Action(int32_t width, std::vector<std::string> commands_, std::vector<Action> actions_,
                             int32_t columns, int32_t rows, int32_t spacing_)
    : Window_Command(width, std::move(commands_), columns, rows, spacing_), actions(std::move(actions_)) {}

void Window_Action::Update() {
  Window_Selectable::Update();
  if (visible && active && Globals::input && Globals::input->click(Command::ACCEPT)) choose();
}

void Window_Action::choose() {
  RPG::SoundManager* sound = RPG::SoundManager::get_instance();
  // A negative index becomes a huge unsigned number, so the bounds checks reject it and the buzzer
  // plays.
  const auto i = static_cast<size_t>(get_index());
  const bool usable = i < enabled.size() && enabled[i];
  if (!usable || i >= actions.size() || !actions[i]) {
    if (sound) sound->play_buzzer();
    return;
  }
  if (sound) sound->play_decision();
  // The action may replace this window's actions (the pause menu's resign entry): run a copy.
  const Action action = actions[i];
  action();
}

void Window_Action::Dispose() {
  // Dropping the callbacks also releases whatever they captured, before the base class does its
  // own part.
  actions.clear();
  Window_Command::Dispose();
}
