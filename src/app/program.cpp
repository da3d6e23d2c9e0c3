/*
 * Runs the program from launch to exit and ties the notification service to the player's language.
 * Main builds a Program on the stack, launches it, then either lets the game run itself or ticks
 * it frame by frame for a replay. Registration needs both a device token and a language, which can
 * arrive in either order; each arrival goes through initChannel, which waits until it has both.
 */
#include "app/program.h"

#include <charconv>
#include <cstdio>
#include <regex>

#include "app/game1.h"
#include "app/insights.h"
#include "app/replay_frames.h"
#include "platform/alert.h"
#include "platform/device_info.h"
#include "platform/notification_hub.h"
#include "platform/remote_notifications.h"
#include "platform/service_log.h"
#include "platform/url_opener.h"

namespace {

constexpr const char* kHubConnection = "Endpoint=sb://notifications.example.com/";
constexpr const char* kHubPath = "rpg";
constexpr const char* kAlertEntry = "alert";
// The alert text of a notification is "title|message|link".
constexpr const char* kTitlePattern = R"(^([^|]*))";
// For "Sale|Half price|page" the three patterns capture "Sale", "Half price" and "page". The link
// takes the rest of the text, further bars included; a text without bars gives a title only.
constexpr const char* kMessagePattern = R"(^[^|]*\|([^|]*))";
constexpr const char* kLinkPattern = R"(^[^|]*\|[^|]*\|(.*)$)";
constexpr const char* kCloseButton = "Close";
constexpr const char* kOpenButton = "Open";

// Kept outside the Program object, so the language can be set before one exists.
std::string program_language;

std::string FirstCapture(const char* pattern, const std::string& text) {
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(pattern))) return "";
  return match[1].str();
}

}  // namespace

Program* Program::instance = nullptr;

Program::Program() = default;

Program::~Program() {
  // The callbacks hold this object's pointer, so they go first. The game is destroyed while
  // instance is still set, so its teardown can still reach the Program.
  platform::RemoteNotifications::SetCallbacks({});
  game_.reset();
  if (instance == this) instance = nullptr;
}

int Program::Main(const platform::GameOptions& options, const std::string& screenshot,
                  const std::string& replay_frames) {
  Program program;
  program.FinishedLaunching(options);
  if (replay_frames.empty()) {
    program.game_->Run();
  } else {
    // Frame by frame, as fast as it goes: the pictures are what is watched.
    ReplayFrames frames(replay_frames);
    size_t printed = 0;
    bool running = true;
    while (running && program.game_->Tick()) {
      running = frames.AfterFrame(*program.game_);
      // Prints only the paths added since the last frame; the flush lets a reader of the output
      // see them at once.
      for (; printed < frames.kept().size(); ++printed) std::printf("replay picture: %s\n", frames.kept()[printed].c_str());
      std::fflush(stdout);
    }
    // Still true only when Tick ended the loop, before AfterFrame reported the replay finished.
    if (running) {
      std::fprintf(stderr, "the game ended before the replay did\n");
      return 1;
    }
    program.game_->Exit();
    program.game_->Tick();
  }
  if (!screenshot.empty() && !program.game_->SaveLastFrame(screenshot)) {
    std::fprintf(stderr, "could not write the screenshot %s\n", screenshot.c_str());
    return 1;
  }
  return 0;
}

const std::string& Program::get_language() { return program_language; }

void Program::set_language(const std::string& value) {
  if (value == program_language) return;
  program_language = value;
  if (instance) instance->onChannelChanged();
}

bool Program::FinishedLaunching(const platform::GameOptions& options) {
  Insights::FinishedLaunching();
  // Set before registration is requested, so that an early answer finds its handler.
  platform::RemoteNotifications::SetCallbacks({
      [this] { DidRegisterUserNotificationSettings(); },
      [this](const std::string& token) { RegisteredForRemoteNotifications(token); },
      [this](const std::string& error) { FailedToRegisterForRemoteNotifications(error); },
  });
  instance = this;
  // From version 8 the user's settings are registered first, and
  // DidRegisterUserNotificationSettings then asks for the token. An unreadable version counts as 0
  // and takes the older one-step call.
  if (MajorVersion(platform::DeviceInfo::SystemVersion()) < 8)
    platform::RemoteNotifications::RegisterForRemoteNotificationTypes(platform::RemoteNotifications::kAlertBadgeSound);
  else
    platform::RemoteNotifications::RegisterUserNotificationSettings(platform::RemoteNotifications::kAlertBadgeSound);
  game_ = std::make_unique<Game1>(options);
  return true;
}

void Program::DidRegisterUserNotificationSettings() { platform::RemoteNotifications::RegisterForRemoteNotifications(); }

void Program::RegisteredForRemoteNotifications(const std::string& device_token) { initChannel(device_token); }

void Program::FailedToRegisterForRemoteNotifications(const std::string& error) {
  platform::ServiceLog::Write("remote notifications unavailable: " + error);
}

void Program::ProcessNotification(const std::optional<std::map<std::string, std::string>>& push, bool at_launch) {
  if (!push) return;
  const auto entry = push->find(kAlertEntry);
  const std::string alert = entry == push->end() ? "" : entry->second;
  const std::string title = FirstCapture(kTitlePattern, alert);
  const std::string message = FirstCapture(kMessagePattern, alert);
  const std::string link = FirstCapture(kLinkPattern, alert);
  if (at_launch || alert.empty()) return;
  // Button 1 is Open, by its place in the list. The link is captured by value because the answer
  // can come after this method has returned.
  platform::Alert::Show(title, message, {kCloseButton, kOpenButton}, [link](int pressed) {
    if (pressed == 1 && !link.empty()) platform::UrlOpener::Open(link);
  });
}

void Program::initChannel(const std::string& device_token) {
  // The token is kept even before a language is known: the language, once set, registers it.
  device_token_ = device_token;
  if (program_language.empty() || device_token_.empty()) return;
  hub_ = std::make_unique<platform::NotificationHub>(kHubConnection, kHubPath);
  const std::string token = device_token_;
  // Old registrations are removed first, so the device does not stay registered under its former
  // language. The new one is made only if that succeeds.
  hub_->UnregisterAll(token, [this, token](const std::string& error) {
    if (!error.empty()) {
      platform::ServiceLog::Write("notification registrations could not be removed: " + error);
      return;
    }
    hub_->RegisterNative(token, {program_language}, [](const std::string& failure) {
      if (!failure.empty()) platform::ServiceLog::Write("notification registration failed: " + failure);
    });
  });
}

void Program::onChannelChanged() { initChannel(device_token_); }

int16_t Program::MajorVersion(const std::string& version) {
  const std::string first = version.substr(0, version.find('.'));
  int16_t major = 0;
  const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), major);
  // The whole part before the first dot must be a number that fits 16 bits: "7.1.2" gives 7, "10"
  // gives 10, while "10b.1" and "40000" give 0.
  return error == std::errc() && end == first.data() + first.size() ? major : 0;
}
