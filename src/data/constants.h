#pragma once
// Runtime switches kept per device outside the save games: the performance feature switches of
// the options menu, the low-memory flag, and the game-server endpoints with the one in use. The
// endpoints are settings read from the constants file; with none chosen, the game talks to a
// server on this machine.
#include <cstdint>
#include <string>
#include <vector>

namespace Common {
class BinaryReader;
class BinaryWriter;
}  // namespace Common

namespace RPG {

// The feature bits; feature_flags may carry further bits above them.
enum Features : uint8_t { Feature1 = 1, Feature2 = 2, Feature4 = 4, Feature8 = 8, Feature16 = 16 };

class Constants {
 public:
  static constexpr const char* kFileName = "constants";
  static constexpr const char* kLocalEndpoint = "http://127.0.0.1:8080/";
  static constexpr uint8_t kAllFeatures = 31;

  static uint8_t feature_flags;
  static bool feature_1, feature_2, feature_4, feature_8, feature_16;
  static bool flag_b;
  static bool IsLowMemory;
  static int32_t int_a;
  static int32_t endpoint_index;
  static std::vector<std::string> endpoints;
  static std::string default_endpoint;
  static bool saving;
  static int32_t int_b, int_c, int_d, int_e, int_f;

  // The start-up values of the stored switches (features 1 to 8 on).
  static void reset();
  // Every field back to its value in a fresh process (tests).
  static void Reinitialise();
  // Reads the constants file, then the feature booleans from the bits. False when the file is
  // missing or unreadable: the values read before the failure stay.
  // Reads the constants file; false when it is missing or damaged (then the values stay as they
  // were, and load_damaged tells the second case).
  static bool Load();
  static bool load_damaged;
  // Endpoints the game has a content channel for: a file naming another is damaged.
  static constexpr int32_t kEndpointCount = 3;
  static constexpr const char* kDamagedText = "The settings file was damaged: the game uses its defaults.";
  static void update_constants();
  // Sets or clears a feature bit (clearing also clears the bits above the five), then saves
  // unless a save is running.
  static void ToggleFeature(uint8_t feature, bool on);
  // Copies the feature booleans into the bits and writes the file; false when the write failed
  // (the previous file is then kept).
  static bool Save();

  static void binary_write(Common::BinaryWriter& writer);
  static void binary_read(Common::BinaryReader& reader);

  static const std::string& get_current_endpoint();
  static bool get_IsLowMemory() { return IsLowMemory; }
  static void set_IsLowMemory(bool value) { IsLowMemory = value; }
};

}  // namespace RPG
