/*
 * Brings up SDL's audio subsystem and the mixer behind one process-wide flag, which is set only
 * once the mixer's device is open. A failed open undoes what it started, so a later call can try
 * again. Closing halts playback first, then takes the layers down in reverse order.
 */
#include "platform/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;
// The channels the mixer starts with; sound effects add more when all are busy.
constexpr int kInitialChannels = 32;

bool open = false;

}  // namespace

bool AudioDevice::Open() {
  if (open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("Audio unavailable: %s", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kStereo, kBufferFrames) != 0) {
    SDL_Log("Audio unavailable: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kInitialChannels);
  open = true;
  return true;
}

void AudioDevice::Close() {
  if (!open) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

bool AudioDevice::IsOpen() { return open; }

}  // namespace platform
