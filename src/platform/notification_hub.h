#pragma once
// The client of the remote-notification hub: the device's registrations with their tags. The
// desktop stand-in keeps the registrations in memory and logs every call.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class NotificationHub {
 public:
  // The callbacks get an error text, empty on success.
  using Done = std::function<void(const std::string& error)>;

  NotificationHub(std::string connection_string, std::string hub_path);

  void UnregisterAll(const std::string& device_token, const Done& done);
  void RegisterNative(const std::string& device_token, const std::vector<std::string>& tags, const Done& done);

  // The tags the device token is registered with (empty when it is not).
  static std::vector<std::string> TagsOf(const std::string& device_token);
  // Forgets every registration (tests).
  static void Reset();

 private:
  std::string connection_string_;
  std::string hub_path_;
};

}  // namespace platform
