#pragma once
// The device's model and OS version as the OS reports them, stood in for on the desktop by
// settings: a desktop is a device the game does not know, so it runs with the defaults. Choosing
// the hardware identifier of another model (the program's --device option) runs the game as on
// that model.
#include <string>

namespace platform {

class DeviceInfo {
 public:
  // The machine name, e.g. "Phone3,1".
  static const std::string& HardwareIdentifier();
  static void SetHardwareIdentifier(const std::string& identifier);
  // The model's family word.
  static const std::string& Model();
  static void SetModel(const std::string& model);
  // Dotted numbers, e.g. "17.0".
  static const std::string& SystemVersion();
  static void SetSystemVersion(const std::string& version);
  // Pixels per point of the main screen.
  static float MainScreenScale();
  static void SetMainScreenScale(float scale);

  // Keeps the screen from dimming and the screen saver from starting while disabled.
  static void SetIdleTimerDisabled(bool disabled);
  static bool IdleTimerDisabled();

  // The desktop's own values again (tests).
  static void Reset();
};

}  // namespace platform
