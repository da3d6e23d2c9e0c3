#pragma once
// Every hook through which a lower part of the game reaches a higher one (the battle rules' world
// and listeners, the scenes the registry makes, the save code's links), each with whether its
// owner has registered it. After start-up every hook is set, except those whose owners are not
// built yet: they are listed here, in one place, and the list is empty once the game is complete.
#include <string>
#include <string_view>
#include <vector>

namespace Hooks {

struct Status {
  std::string name;
  bool set = false;
};

// Every hook, by name, as it stands now.
std::vector<Status> statuses();
// The hooks whose owners are not built yet; nothing else may stay unset after start-up.
const std::vector<std::string_view>& awaiting_owners();

}  // namespace Hooks
