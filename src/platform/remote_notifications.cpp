/*
 * Answers registration calls synchronously: each one logs, takes a copy of the callbacks and runs
 * the matching one, if set, before it returns. Callbacks therefore have to be set before
 * registering, or the answer is lost.
 */
#include "platform/remote_notifications.h"

#include <mutex>

#include "platform/service_log.h"

namespace platform {

namespace {

std::mutex notifications_lock;
RemoteNotifications::Callbacks callbacks;

// Returns a copy so that the callback runs with the lock released. A settings_registered handler
// can then call RegisterForRemoteNotifications, which takes the same non-recursive mutex.
RemoteNotifications::Callbacks Current() {
  std::lock_guard<std::mutex> guard(notifications_lock);
  return callbacks;
}

}  // namespace

void RemoteNotifications::SetCallbacks(Callbacks c) {
  std::lock_guard<std::mutex> guard(notifications_lock);
  callbacks = std::move(c);
}

void RemoteNotifications::RegisterForRemoteNotificationTypes(int types) {
  ServiceLog::Write("remote notifications: legacy registration for types " + std::to_string(types));
  if (auto c = Current(); c.registered) c.registered(DeviceToken());
}

void RemoteNotifications::RegisterUserNotificationSettings(int types) {
  ServiceLog::Write("remote notifications: user notification settings for types " + std::to_string(types));
  if (auto c = Current(); c.settings_registered) c.settings_registered();
}

void RemoteNotifications::RegisterForRemoteNotifications() {
  ServiceLog::Write("remote notifications: registration");
  if (auto c = Current(); c.registered) c.registered(DeviceToken());
}

std::string RemoteNotifications::DeviceToken() { return "desktop-device-token"; }

}  // namespace platform
