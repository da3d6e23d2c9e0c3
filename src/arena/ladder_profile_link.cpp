/*
 * Handles the profile window through its base type and keeps the requested player in one string
 * shared by all such windows.
 */
#include "arena/ladder_profile_link.h"

#include "ui/window_detailed_social.h"

namespace LadderProfile {

namespace ladder_profile {

// Callers get a reference to the same string, so a reference from Shown() follows later requests.
std::string& Current() {
  static std::string shown;
  return shown;
}

}  // namespace ladder_profile

std::unique_ptr<Window_Base> Make() {
  auto window =
      std::make_unique<Window_DetailedSocial>(platform::Rectangle(0, 0, Window::kMenuWidth, Window::kMenuHeight));
  window->visible = false;
  return window;
}

void Request(Window_Base& window, const std::string& user) {
  ladder_profile::Current() = user;
  // For another window type the name is still recorded, but nothing is requested.
  if (auto* profile = dynamic_cast<Window_DetailedSocial*>(&window)) profile->richiedi_dati(user);
}

void Clear(Window_Base& window) {
  ladder_profile::Current().clear();
  if (auto* profile = dynamic_cast<Window_DetailedSocial*>(&window)) profile->clear();
}

const std::string& Shown() { return ladder_profile::Current(); }

}  // namespace LadderProfile
