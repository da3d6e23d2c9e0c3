#pragma once
// The player's keys as the menus see them: one frame reads the input fed since the last one and
// runs the scene's update; a press is a key down for one frame and up in the next (a confirm counts
// on its release).
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/sound_manager.h"
#include "platform/input.h"

namespace menu_input {

inline void Frame() {
  platform::input_feed::BeginFrame();
  Globals::input->Update();
  Globals::Update();
  // Where a sound manager runs, its cool-downs move on with the frames.
  if (auto* sound = RPG::SoundManager::get_instance()) sound->update(0);
}

inline void Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

inline void Press(platform::Keys key) {
  platform::input_feed::Key(key, true);
  Frame();
  platform::input_feed::Key(key, false);
  Frame();
}

}  // namespace menu_input
