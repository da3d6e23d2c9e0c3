#pragma once
// The device models the game knows: hardware identifier to device number (which chooses the
// frame timing) and to a readable model name (which chooses the touch-input scale).
#include <cstdint>
#include <string>

class IOSDeviceHardware {
 public:
  // Devices the game does not know, the desktop included.
  static constexpr int32_t kUnknown = 33;

  // 0 to 28 for the known models, 29 to 32 for the simulators, else kUnknown.
  static int32_t get_Version();
  static int32_t VersionOf(const std::string& identifier, const std::string& model, float screen_scale);
};

class iOSHardware {
 public:
  // The readable name of a known identifier; otherwise the identifier itself.
  static std::string GetModel(const std::string& identifier);
};
