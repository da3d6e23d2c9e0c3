/*
 * Holds the reported device values in one process-wide settings object, created on first use with
 * desktop defaults. The text getters return references into it, so a reference kept by a caller
 * shows later changes. Disabling the idle timer also reaches SDL's screen saver when video is
 * running.
 */
#include "platform/device_info.h"

#include <SDL.h>

namespace platform {

namespace {

struct Settings {
  std::string identifier = "Desktop";
  std::string model = "Desktop";
  std::string system_version = "17.0";
  float screen_scale = 1.0f;
  bool idle_timer_disabled = false;
};

Settings& settings() {
  static Settings s;
  return s;
}

}  // namespace

const std::string& DeviceInfo::HardwareIdentifier() { return settings().identifier; }
void DeviceInfo::SetHardwareIdentifier(const std::string& identifier) { settings().identifier = identifier; }
const std::string& DeviceInfo::Model() { return settings().model; }
void DeviceInfo::SetModel(const std::string& model) { settings().model = model; }
const std::string& DeviceInfo::SystemVersion() { return settings().system_version; }
void DeviceInfo::SetSystemVersion(const std::string& version) { settings().system_version = version; }
float DeviceInfo::MainScreenScale() { return settings().screen_scale; }
void DeviceInfo::SetMainScreenScale(float scale) { settings().screen_scale = scale; }

void DeviceInfo::SetIdleTimerDisabled(bool disabled) {
  settings().idle_timer_disabled = disabled;
  // The flag is already stored here, so IdleTimerDisabled reports it even without video.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (disabled)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

bool DeviceInfo::IdleTimerDisabled() { return settings().idle_timer_disabled; }

// Assigns over the same object, so references handed out earlier stay valid and show the defaults.
void DeviceInfo::Reset() { settings() = Settings(); }

}  // namespace platform
