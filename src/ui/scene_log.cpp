/*
 * Shows the stored log as a one-column list under three control rows, and rebuilds the list
 * whenever a filter changes. The lines are read once, in start, and kept unfiltered; FilterLog
 * derives the visible rows from them each time, so switching a filter back brings the full text
 * back. The log is a static pointer that the scene does not own, and it has to be set before
 * construction, because the constructor already reads from it. Update maps the selected row to an
 * action, and accepting a log line does nothing.
 */
#include "ui/scene_log.h"

#include <cctype>

#include "app/command.h"
#include "app/globals.h"
#include "app/input_helper.h"
#include "data/file_tools.h"
#include "data/sound_manager.h"
#include "ui/scene_file_dates.h"
#include "ui/window_command.h"
#include "util/ext_generic.h"
#include "util/file_manager.h"
#include "util/log.h"

namespace {

const platform::Rectangle kListRect(0, 0, 544, 416);
// The list entries before the log lines.
constexpr int32_t kCategoryRow = 0;
constexpr int32_t kDateRow = 1;
constexpr int32_t kClearRow = 2;
// The date text inside a match: after its first character, without its last five.
constexpr size_t kDateLead = 1;
constexpr size_t kDateTail = 5;

// Indexed by the date mode, so the order must match kDateRemoved to kDateUnchanged, 0 to 3.
const char* const kDateModeNames[] = {"REMOVED", "TIME", "DATE", "FULL"};
constexpr const char* kAllCategoriesName = "ALL";

std::string Fill(const char* format, const std::string& value) { return Ext_Generic::MyReplace(format, "{0}", value); }

bool LogCommandClicked(const Command& c) { return Globals::input && Globals::input->click(c); }

}  // namespace

Common::Log* Scene_Log::log_ = nullptr;

// The pattern is compiled before the body runs, because start goes on to FilterLog, which uses it.
Scene_Log::Scene_Log() : date_pattern(kDatePattern) { start(); }

Scene_Log::~Scene_Log() = default;

// Any value outside the three real categories, kAllCategories included, gives "ALL", so the cast
// below only sees 0 to 2.
std::string Scene_Log::category_name(int32_t filter) {
  if (filter < 0 || filter >= kAllCategories) return kAllCategoriesName;
  return Common::Log::CategoryName(static_cast<Common::Log::Category>(filter));
}

std::string Scene_Log::date_mode_name(int32_t mode) {
  // An unknown mode falls back to the last name rather than reading past the table.
  return kDateModeNames[mode >= kDateRemoved && mode <= kDateUnchanged ? mode : kDateUnchanged];
}

void Scene_Log::start() {
  if (log_) log_lines = log_->readDataFromFile();
  // The list shows each line on its own row: without its line end.
  for (std::string& line : log_lines)
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // The window must exist first: FilterLog fills it through log_window.
  create_window();
  FilterLog();
}

void Scene_Log::create_window() {
  log_window = std::make_unique<Window_Command>(kListRect, std::vector<std::string>(), 1, kRows, kSpacing);
  log_window->set_openness(255);
  log_window->set_index(0);
  log_window->active = true;
}

void Scene_Log::Update() {
  log_window->Update();
  if (LogCommandClicked(Command::ACCEPT)) {
    switch (log_window->get_index()) {
      case kCategoryRow:
        // Steps through 0 to 3 and wraps. From the initial 3, which shows everything, the first
        // press gives (3 + 1) % 4 = 0.
        category_filter = (category_filter + 1) % 4;
        FilterLog();
        break;
      case kDateRow:
        date_mode = (date_mode + 1) % 4;
        FilterLog();
        break;
      case kClearRow:
        clear_log();
        break;
      default:
        break;
    }
  }
  if (LogCommandClicked(Command::BACK)) Globals::scene_stack_pop_last();
}

void Scene_Log::clear_log() {
  if (log_) {
    if (RPG::FileTools::Saves && RPG::FileTools::Saves->FileExists(log_->file_name()))
      RPG::FileTools::Saves->DeleteFile(log_->file_name());
    log_->clear_buffer();
  }
  log_window->Dispose();
  log_window = std::make_unique<Window_Command>(kListRect, std::vector<std::string>(), 1, 1, kSpacing);
  // Logged after the buffer was emptied, or the notice would be dropped with the rest.
  if (log_) log_->log(kClearedNotice);
}

void Scene_Log::FilterLog() {
  const std::string category = category_name(category_filter);
  const std::string date = date_mode_name(date_mode);
  std::vector<std::string> entries = {Fill(kCategoryEntryFormat, category), Fill(kDateEntryFormat, date),
                                      kClearEntry};
  for (const std::string& line : log_lines) {
    // rfind from position 0 is a prefix test: a line belongs to a category only if it starts with
    // that name.
    if (category_filter != kAllCategories && line.rfind(category, 0) != 0) continue;
    if (date_mode == kDateUnchanged) {
      entries.push_back(line);
      continue;
    }
    std::string shown;
    // Marks the end of the last match. The text between matches is copied from here, and the tail
    // after the loop, so a line without a time stamp comes through whole.
    auto last = line.cbegin();
    for (std::sregex_iterator it(line.begin(), line.end(), date_pattern), end; it != end; ++it) {
      shown.append(last, (*it)[0].first).append(filterDateProcessor(*it));
      last = (*it)[0].second;
    }
    entries.push_back(shown.append(last, line.cend()));
  }
  log_window->initialize(log_window->home_rect, std::move(entries), 1, kRows, kSpacing);
}

// Turns " 2024-05-06 07:08:09Z:" (22 characters) into its short form: 22 - 1 - 5 leaves the 16
// characters "2024-05-06 07:08" to parse. A match that does not parse is returned as it was, even
// when stamps are being removed.
std::string Scene_Log::filterDateProcessor(const std::smatch& m) const {
  const std::string matched = m.str();
  if (matched.size() <= kDateLead + kDateTail) return matched;
  const std::optional<file_dates::CivilTime> time =
      file_dates::Parse(matched.substr(kDateLead, matched.size() - kDateLead - kDateTail));
  if (!time) return matched;
  switch (date_mode) {
    case kDateShortTime: return Fill(kDateFormat, file_dates::ShortTime(*time));
    case kDateShortDate: return Fill(kDateFormat, file_dates::ShortDate(*time));
    default: return "";
  }
}

void Scene_Log::returnScene() {
  if (RPG::SoundManager* sound = RPG::SoundManager::get_instance()) sound->play_cancel();
}
