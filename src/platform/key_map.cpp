/*
 * Translates key codes both ways between SDL and the Keys enum. Letters and digits are computed as
 * offsets inside contiguous ranges, and the remaining keys are looked up in one table shared by
 * both directions. Several SDL codes may share one key, so a round trip need not return the code
 * it began with.
 */
#include "platform/key_map.h"

#include <SDL.h>

namespace platform {

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  Keys key;
};

// Order matters where a key appears twice: SdlFromKey returns the first match, so Enter gives
// SDLK_RETURN rather than SDLK_KP_ENTER, and OemPlus gives SDLK_PLUS rather than SDLK_EQUALS.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_F1, Keys::F1},         {SDLK_F2, Keys::F2},          {SDLK_F3, Keys::F3},
    {SDLK_F4, Keys::F4},         {SDLK_F5, Keys::F5},          {SDLK_F6, Keys::F6},
    {SDLK_F7, Keys::F7},         {SDLK_F8, Keys::F8},          {SDLK_F9, Keys::F9},
    {SDLK_F10, Keys::F10},       {SDLK_F11, Keys::F11},        {SDLK_F12, Keys::F12},
    {SDLK_UP, Keys::Up},         {SDLK_DOWN, Keys::Down},      {SDLK_LEFT, Keys::Left},
    {SDLK_RIGHT, Keys::Right},   {SDLK_RETURN, Keys::Enter},   {SDLK_KP_ENTER, Keys::Enter},
    {SDLK_ESCAPE, Keys::Escape}, {SDLK_SPACE, Keys::Space},    {SDLK_BACKSPACE, Keys::Back},
    {SDLK_TAB, Keys::Tab},       {SDLK_DELETE, Keys::Delete},  {SDLK_INSERT, Keys::Insert},
    {SDLK_HOME, Keys::Home},     {SDLK_END, Keys::End},        {SDLK_PAGEUP, Keys::PageUp},
    {SDLK_PAGEDOWN, Keys::PageDown}, {SDLK_LSHIFT, Keys::LeftShift}, {SDLK_RSHIFT, Keys::RightShift},
    {SDLK_LCTRL, Keys::LeftControl}, {SDLK_RCTRL, Keys::RightControl}, {SDLK_LALT, Keys::LeftAlt},
    {SDLK_RALT, Keys::RightAlt}, {SDLK_PLUS, Keys::OemPlus},   {SDLK_EQUALS, Keys::OemPlus},
    {SDLK_MINUS, Keys::OemMinus}, {SDLK_COMMA, Keys::OemComma}, {SDLK_PERIOD, Keys::OemPeriod},
};

}  // namespace

Keys KeyFromSdl(int sdl_keycode) {
  // Relies on A to Z being consecutive in Keys, as they are in SDL: SDLK_c is SDLK_a + 2, which
  // gives Keys::A + 2 = Keys::C.
  if (sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) return Keys(int(Keys::A) + (sdl_keycode - SDLK_a));
  if (sdl_keycode >= SDLK_0 && sdl_keycode <= SDLK_9) return Keys(int(Keys::D0) + (sdl_keycode - SDLK_0));
  for (const KeyPair& p : kNamedKeys)
    if (p.sdl == sdl_keycode) return p.key;
  return Keys::None;
}

// Keys without an entry, such as None and Count, give SDLK_UNKNOWN.
int SdlFromKey(Keys key) {
  if (key >= Keys::A && key <= Keys::Z) return SDLK_a + (int(key) - int(Keys::A));
  if (key >= Keys::D0 && key <= Keys::D9) return SDLK_0 + (int(key) - int(Keys::D0));
  for (const KeyPair& p : kNamedKeys)
    if (p.key == key) return p.sdl;
  return SDLK_UNKNOWN;
}

}  // namespace platform
