#pragma once
// The application: starts the crash reporter, registers the device for remote notifications under
// the player's language, shows received notifications as alerts, and creates and runs the game.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/game.h"

class Game1;
namespace platform {
class NotificationHub;
}

class Program {
 public:
  Program();
  ~Program();

  // Runs the game with the given options until it exits; returns the game object's exit state.
  // With `replay_frames`, the game runs until the command-line replay has ended and keeps pictures
  // of it in that folder (ReplayFrames), printing their paths.
  static int Main(const platform::GameOptions& options, const std::string& screenshot,
                  const std::string& replay_frames = "");

  static Program* instance;

  // The language tag the device is registered under. Setting a different one registers again.
  static const std::string& get_language();
  static void set_language(const std::string& language);

  // Launch: crash reporter, notification registration, then the game object (not run yet).
  bool FinishedLaunching(const platform::GameOptions& options);
  void DidRegisterUserNotificationSettings();
  void RegisteredForRemoteNotifications(const std::string& device_token);
  void FailedToRegisterForRemoteNotifications(const std::string& error);
  // A received notification. `push` holds the entries of the push-payload dictionary; without it
  // nothing happens.
  void ProcessNotification(const std::optional<std::map<std::string, std::string>>& push, bool at_launch);
  // (Re-)registers the device under the language tag; nothing while no language or no token is known.
  void initChannel(const std::string& device_token);
  void onChannelChanged();

  Game1* game() const { return game_.get(); }
  platform::NotificationHub* Hub() const { return hub_.get(); }

  // The major OS version of a dotted version text; 0 when it does not start with a number.
  static int16_t MajorVersion(const std::string& version);

 private:
  std::unique_ptr<Game1> game_;
  std::unique_ptr<platform::NotificationHub> hub_;
  std::string device_token_;
};
