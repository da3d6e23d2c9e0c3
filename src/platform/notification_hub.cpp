/*
 * Keeps one process-wide map from device token to tags, shared by the NotificationHub objects
 * whatever their path or connection string. A change locks the map just for the update, then
 * writes a log line and calls done on the caller's thread before returning.
 */
#include "platform/notification_hub.h"

#include <map>
#include <mutex>

#include "platform/service_log.h"

namespace platform {

namespace {

std::mutex hub_lock;
std::map<std::string, std::vector<std::string>> registrations;

}  // namespace

NotificationHub::NotificationHub(std::string connection_string, std::string hub_path)
    : connection_string_(std::move(connection_string)), hub_path_(std::move(hub_path)) {}

void NotificationHub::UnregisterAll(const std::string& device_token, const Done& done) {
  {
    std::lock_guard<std::mutex> guard(hub_lock);
    registrations.erase(device_token);
  }
  ServiceLog::Write("notification hub " + hub_path_ + ": registrations of the device removed");
  // Called after hub_lock is released, so the callback may register again or read TagsOf without
  // deadlocking.
  done("");
}

void NotificationHub::RegisterNative(const std::string& device_token, const std::vector<std::string>& tags,
                                     const Done& done) {
  std::string joined;
  for (const std::string& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
  {
    std::lock_guard<std::mutex> guard(hub_lock);
    // Replaces the tags of an earlier registration instead of adding to them.
    registrations[device_token] = tags;
  }
  ServiceLog::Write("notification hub " + hub_path_ + ": device registered with tags " + joined);
  done("");
}

std::vector<std::string> NotificationHub::TagsOf(const std::string& device_token) {
  std::lock_guard<std::mutex> guard(hub_lock);
  // Looked up with find because operator[] would insert an empty entry for an unknown token.
  auto it = registrations.find(device_token);
  return it == registrations.end() ? std::vector<std::string>() : it->second;
}

void NotificationHub::Reset() {
  std::lock_guard<std::mutex> guard(hub_lock);
  registrations.clear();
}

}  // namespace platform
