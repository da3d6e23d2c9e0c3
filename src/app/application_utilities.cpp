#include "app/application_utilities.h"

#include <mutex>
#include <vector>

#include "app/game1.h"
#include "app/globals.h"
#include "app/ios_device_hardware.h"
#include "data/account_preferences.h"
#include "data/constants.h"
#include "data/preferences.h"
#include "platform/device_info.h"
#include "online/smart_request.h"
#include "platform/url_opener.h"
#include "render/tilemap.h"
#include "state/game_strings.h"
#include "state/game_temp.h"
#include "ui/scene_loading.h"
#include "util/ext_generic.h"

namespace {

constexpr const char* kVersionFormatSuffix = " desktop";
// The translation site's page on the game server, and how its key list is joined.
constexpr const char* kTranslationPage = "translate.html";
constexpr const char* kTranslationKeySeparator = ",";
constexpr const char* kRateAddress = "https://store.example.com/app/rpg-1000000";

// Bit n set: device n is slow. Bit n set in the second mask: device n has a dense screen.
constexpr uint64_t kSlowDevices = 0xde3f;
constexpr uint64_t kDenseDevices = 0x11f800000;

// Model families by readable-name prefix (matched without letter case), with their control size
// and screen density.
constexpr const char* kFamilyLarge = "slate";
constexpr const char* kFamilySmall = "pocket";
constexpr const char* kFamilyPhone = "phone";
constexpr const char* kLowDensitySuffix = " classic";
constexpr const char* kHighDensitySuffix = " plus";
// This program on a computer: a monitor of about 130 pixels an inch, pointed at with a mouse. At
// the smallest window (the 544 x 416 menu area) the corner button then stays inside the top bar's
// free right end, clear of the bar's text and of the rows below, up to the largest scale the
// player may choose.
constexpr const char* kDesktopModel = "desktop";
constexpr int kDesktopDensity = 132;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool Bit(uint64_t mask, int32_t n) { return n >= 0 && n <= 32 && ((mask >> n) & 1u) != 0; }

struct Resumed {
  std::mutex lock;
  std::vector<std::pair<int, std::function<void()>>> handlers;
  int next_id = 1;
};

Resumed& resumed() {
  static Resumed r;
  return r;
}

bool screen_dim_enabled = true;

}  // namespace

bool ApplicationUtilities::locked = true;
Game1* ApplicationUtilities::game = nullptr;

void ApplicationUtilities::Init(Game1* g) { game = g; }

void ApplicationUtilities::SetGraphic() { SetupByIOSHW(); }

DeviceSetup ApplicationUtilities::SetupFor(int32_t device) {
  DeviceSetup setup;
  if (Bit(kSlowDevices, device)) {
    setup.frame_rate = 30;
    setup.updates_per_frame = 2;
    setup.fast_drawing = true;
  } else if (Bit(kDenseDevices, device)) {
    setup.input_scale = 2.0f;
  }
  return setup;
}

void ApplicationUtilities::SetupByIOSHW() {
  const DeviceSetup setup = SetupFor(IOSDeviceHardware::get_Version());
  if (RPG::AccountPreferences* preferences = RPG::Preferences::get_instance())
    preferences->input_scale = setup.input_scale;
  // The tile map's device flags belong to the device model alone: a slow device draws every tile
  // straight each frame, keeps one frame of animated water, and makes no light textures.
  TileMap2D::slow_device = setup.fast_drawing;
  TileMap2D::render_target_cache = !setup.fast_drawing;
  TileMap2D::light_textures_enabled = !setup.fast_drawing;
  if (setup.fast_drawing) {
    Globals::render_to_target = false;
    // No snapshot of the scene below behind a called scene.
    RPG::Constants::feature_1 = false;
  }
  if (game) {
    game->SetTargetFrameRate(setup.frame_rate);
    game->updates_per_frame = setup.updates_per_frame;
  }
}

std::string ApplicationUtilities::GetVersionString() {
  return intToVersionString(kVersion) + kVersionFormatSuffix;
}

std::string ApplicationUtilities::intToVersionString(int32_t n) {
  return std::to_string(n / 1000) + "." + std::to_string(n / 100 % 10) + "." + std::to_string(n / 10 % 10) + "." +
         std::to_string(n % 10);
}

void ApplicationUtilities::open_http(const std::string& url) {
  Game1::RunOnUIThread([url] { platform::UrlOpener::Open(url); });
}

std::string ApplicationUtilities::TranslationAddress(const std::vector<std::string>& recent_keys) {
  std::string keys;
  for (auto key = recent_keys.rbegin(); key != recent_keys.rend(); ++key)
    keys += (keys.empty() ? "" : kTranslationKeySeparator) + *key;
  const std::string language = Globals::game_strings ? Globals::game_strings->get_beta_lang() : std::string();
  const RUVev::Params query = {{"user", RPG::Preferences::get_username()}, {"lang", language}, {"keys", keys},
                               {"client", "game"}, {"view", "suggest"}};
  return RUVev::SmartRequest::BaseUrl() + kTranslationPage + "?" + RUVev::SmartRequest::makeString(query);
}

void ApplicationUtilities::OpenTranslation(const std::vector<std::string>& recent_keys) {
  open_http(TranslationAddress(recent_keys));
}

void ApplicationUtilities::open_rate_screen() { platform::UrlOpener::Open(kRateAddress); }

void ApplicationUtilities::restart_game() {
  Globals::clear_stack();
  // The database loads again (a beta language or new content may have changed it), then the save;
  // the loading scene comes with the next frame step, on a stack emptied in this one.
  Scene_Loading::Reset();
  if (!Globals::game_temp) Globals::game_temp = std::make_shared<Game_Temp>();
  Globals::game_temp->set_next_scene(Scene_Loading::kLoadRequest);
  Globals::RunOnNextUpdate([] {
    if (!Globals::get_scene()) Globals::scene_stack_push(std::make_unique<Scene_Loading>());
  });
}

void ApplicationUtilities::onResumed() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard<std::mutex> guard(resumed().lock);
    for (const auto& entry : resumed().handlers) handlers.push_back(entry.second);
  }
  for (const auto& handler : handlers) handler();
}

int ApplicationUtilities::add_Resumed(std::function<void()> handler) {
  std::lock_guard<std::mutex> guard(resumed().lock);
  const int id = resumed().next_id++;
  resumed().handlers.emplace_back(id, std::move(handler));
  return id;
}

void ApplicationUtilities::remove_Resumed(int subscription) {
  std::lock_guard<std::mutex> guard(resumed().lock);
  std::erase_if(resumed().handlers, [&](const auto& entry) { return entry.first == subscription; });
}

bool ApplicationUtilities::get_ScreenDimEnabled() { return screen_dim_enabled; }

void ApplicationUtilities::set_ScreenDimEnabled(bool enabled) {
  if (enabled == screen_dim_enabled) return;
  screen_dim_enabled = enabled;
  platform::DeviceInfo::SetIdleTimerDisabled(!enabled);
}

float ApplicationUtilities::GetInputScale(platform::Point) {
  const std::string name =
      Ext_Generic::ToLowerInvariant(iOSHardware::GetModel(platform::DeviceInfo::HardwareIdentifier()));
  int density = 326;
  int control_size = 15;
  if (StartsWith(name, kFamilyLarge)) {
    control_size = 20;
    density = EndsWith(name, kLowDensitySuffix) ? 132 : 326;
  } else if (StartsWith(name, kFamilySmall)) {
    control_size = 20;
    density = 163;
  } else if (StartsWith(name, kFamilyPhone)) {
    control_size = 10;
    density = EndsWith(name, kHighDensitySuffix) ? 401 : 326;
  } else if (name == kDesktopModel) {
    density = kDesktopDensity;
  }
  return static_cast<float>(density) * (static_cast<float>(control_size) / 25.0f / 100.0f);
}

void ApplicationUtilities::Reset() {
  locked = true;
  game = nullptr;
  screen_dim_enabled = true;
  std::lock_guard<std::mutex> guard(resumed().lock);
  resumed().handlers.clear();
}
