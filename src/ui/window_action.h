#pragma once
// A command list whose entries each run a callback when chosen (the pause menu, small menus).
#include <functional>
#include <string>
#include <vector>

#include "ui/window_command.h"

class Window_Action : public Window_Command {
 public:
  using Action = std::function<void()>;

  Window_Action(int32_t width, std::vector<std::string> commands, std::vector<Action> actions, int32_t columns,
                int32_t rows, int32_t spacing);

  // Selection, then on ACCEPT: a disabled or action-less entry buzzes, any other plays the decision
  // sound and runs its action.
  void Update() override;
  void Dispose() override;
  // What ACCEPT does on the current entry.
  void choose();

  // One per command; an entry may be empty.
  std::vector<Action> actions;
};
