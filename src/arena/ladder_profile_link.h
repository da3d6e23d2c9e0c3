#pragma once
// The ladder's profile view of a listed player. The profile window is built elsewhere; until it is
// linked here, the view is a plain window that shows the player's name and notes the request.
// TODO(merge): make this the detailed social window (constructor, clear, richiedi_dati).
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
