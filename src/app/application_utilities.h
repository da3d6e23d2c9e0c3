#pragma once
// Platform services of the game: frame timing and display for the device model, version texts,
// web pages, the restart, the touch-input scale of the device, screen dimming and the resumed event.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math_types.h"

class Game1;

// What a device model runs with.
struct DeviceSetup {
  int32_t frame_rate = 60;
  int32_t updates_per_frame = 1;
  // Slow devices draw straight to the back buffer and leave out costly effects.
  bool fast_drawing = false;
  float input_scale = 1.0f;
};

class ApplicationUtilities {
 public:
  // The game's version number.
  static constexpr int32_t kVersion = 2760;

  // The game lock: true from start-up until the first update, and while resuming.
  static bool locked;
  static Game1* game;

  static void Init(Game1* game);
  static void SetGraphic();
  static void SetupByIOSHW();
  // The set-up of a device number.
  static DeviceSetup SetupFor(int32_t device);

  static std::string GetVersionString();
  // The four decimal digits of n, dotted: 2760 gives "2.7.6.0".
  static std::string intToVersionString(int32_t n);
  // Opens the address on the game thread.
  static void open_http(const std::string& url);
  static void open_rate_screen();
  // The community translation's page on the game server's site, for the player, the beta language
  // and the keys (most recent first).
  static void OpenTranslation(const std::vector<std::string>& recent_keys);
  static std::string TranslationAddress(const std::vector<std::string>& recent_keys);
  // Drops every scene and starts again from loading.
  static void restart_game();

  // Raises Resumed. Subscribers may be added and removed from any thread.
  static void onResumed();
  static int add_Resumed(std::function<void()> handler);
  static void remove_Resumed(int subscription);

  static bool get_ScreenDimEnabled();
  static void set_ScreenDimEnabled(bool enabled);

  // The base touch-input scale of the device model; the size is not used.
  static float GetInputScale(platform::Point screen_size);

  // Back to the start-up state (tests).
  static void Reset();
};
