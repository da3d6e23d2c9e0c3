/*
 * Builds SDL events from plain arguments and pushes them onto SDL's queue for the event loop to
 * pick up. Each event starts zeroed, so fields not set here, such as the window id, read as 0.
 */
#include "platform/event_injection.h"

#include <SDL.h>

#include <cstring>

#include "platform/key_map.h"

namespace platform {

void PushMouseButton(int x, int y, bool pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = 1;
  SDL_PushEvent(&e);
}

void PushMouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

void PushKey(Keys key, bool pressed) {
  SDL_Event e{};
  e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SdlFromKey(key);
  // The scancode is derived from the key code so that both fields describe the same key.
  e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
  SDL_PushEvent(&e);
}

void PushText(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The copy leaves out the buffer's last byte, which stays zero and ends the string.
  std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
  SDL_PushEvent(&e);
}

}  // namespace platform
