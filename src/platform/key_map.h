#pragma once
// SDL key codes to the game's key names.
#include "platform/input.h"

namespace platform {

Keys KeyFromSdl(int sdl_keycode);
int SdlFromKey(Keys key);

}  // namespace platform
