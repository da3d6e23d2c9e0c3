#pragma once
// The ladder's profile view of a listed player: the detailed social window over the whole screen.
#include <memory>
#include <string>

class Window_Base;

namespace LadderProfile {

// The profile window over the whole screen, hidden.
std::unique_ptr<Window_Base> Make();
// Asks for and shows the profile of this player.
void Request(Window_Base& window, const std::string& user);
// Forgets the profile shown.
void Clear(Window_Base& window);
// The player whose profile was asked for last (empty after Clear).
const std::string& Shown();

}  // namespace LadderProfile
