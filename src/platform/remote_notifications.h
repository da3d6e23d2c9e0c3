#pragma once
// Registration of the device for remote notifications. The desktop stand-in answers every
// registration at once with a device token of its own; the registrations are logged.
#include <functional>
#include <string>

namespace platform {

class RemoteNotifications {
 public:
  // Alert, badge and sound.
  static constexpr int kAlertBadgeSound = 7;

  struct Callbacks {
    std::function<void()> settings_registered;
    std::function<void(const std::string& device_token)> registered;
    std::function<void(const std::string& error)> failed;
  };
  static void SetCallbacks(Callbacks callbacks);

  // The call of OS versions below 8: answers with the token.
  static void RegisterForRemoteNotificationTypes(int types);
  // From OS version 8 on: answers settings_registered, after which the caller registers.
  static void RegisterUserNotificationSettings(int types);
  static void RegisterForRemoteNotifications();

  // The token the stand-in hands out.
  static std::string DeviceToken();
};

}  // namespace platform
