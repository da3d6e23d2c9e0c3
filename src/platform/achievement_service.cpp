/*
 * Keeps a map from identifier to percentage in a text file and reads it afresh for each operation,
 * so no copy lives in memory between calls. Reporting and resetting both read before they write,
 * so a file that cannot be read stops the change before anything is overwritten. Exceptions from
 * the two private helpers become error text inside the public methods. The completion runs after
 * the try block, so whatever a handler throws is not mistaken for a storage failure.
 */
#include "platform/achievement_service.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/service_log.h"

namespace platform {

AchievementService::AchievementService(std::string path) : path_(std::move(path)) {}

void AchievementService::Authenticate(const Completion& done) {
  authenticated_ = true;
  ServiceLog::Write("achievements: local player signed in");
  if (done) done({});
}

std::map<std::string, double> AchievementService::Read() const {
  std::map<std::string, double> held;
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) return held;
  std::ifstream in(path_);
  // On Linux a directory can be opened as a stream, and its failing reads would then pass for an
  // empty list.
  if (!in || std::filesystem::is_directory(path_, error)) throw std::runtime_error("cannot read " + path_);
  // One achievement a line: the percentage, a space, the identifier.
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double percent = 0;
    std::string identifier;
    // A line that does not parse is passed over, and for a repeated identifier the last line wins.
    if (fields >> percent >> identifier) held[identifier] = percent;
  }
  return held;
}

void AchievementService::Write(const std::map<std::string, double>& held) const {
  const std::filesystem::path target(path_);
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  // The temporary sits beside the target, so the rename stays within one file system.
  const std::filesystem::path temporary = target.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [identifier, percent] : held) out << percent << ' ' << identifier << '\n';
    // Flushing first brings errors of buffered output into the stream state tested next.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error("cannot replace " + path_);
  }
}

void AchievementService::LoadAchievements(const LoadCompletion& done) const {
  std::vector<PlatformAchievement> list;
  std::string failure;
  try {
    for (const auto& [identifier, percent] : Read()) list.push_back({identifier, percent});
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (done) done(list, failure);
}

void AchievementService::Report(const PlatformAchievement& achievement, const Completion& done) {
  std::string failure;
  try {
    std::map<std::string, double> held = Read();
    held[achievement.identifier] = achievement.percent_complete;
    Write(held);
    ServiceLog::Write("achievements: " + achievement.identifier + " at " +
                      std::to_string(int(achievement.percent_complete)) + "%");
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (done) done(failure);
}

void AchievementService::ResetAll(const Completion& done) {
  std::string failure;
  try {
    // The result is dropped: the call is here for its exception, which keeps an unreadable file
    // from being replaced.
    Read();
    Write({});
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (done) done(failure);
}

}  // namespace platform
