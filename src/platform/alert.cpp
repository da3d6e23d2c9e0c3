/*
 * Logs the alert, takes the answer from a blocking SDL message box or falls back to button 0, then
 * logs that answer and hands it to the handler before returning.
 */
#include "platform/alert.h"

#include <SDL.h>

#include <cstring>

#include "platform/service_log.h"

namespace platform {

namespace {

// A null driver means that SDL's video is not initialised, which counts as having no screen.
bool HasScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

}  // namespace

void Alert::Show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                 const std::function<void(int)>& pressed) {
  std::string line = "alert: " + title + " - " + message;
  for (const std::string& b : buttons) line += " [" + b + "]";
  ServiceLog::Write(line);
  int answer = 0;
  if (HasScreen() && !buttons.empty()) {
    std::vector<SDL_MessageBoxButtonData> data;
    // The button id is its index, so SDL's answer needs no translation.
    for (size_t i = 0; i < buttons.size(); ++i) data.push_back({0, int(i), buttons[i].c_str()});
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(),
                                    int(data.size()), data.data(), nullptr};
    // SDL answers -1 when the box is closed without a button; that becomes 0.
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer < 0) answer = 0;
  }
  ServiceLog::Write("alert answered: " + std::to_string(answer));
  pressed(answer);
}

}  // namespace platform
