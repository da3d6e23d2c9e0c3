/*
 * Builds three groups of rows: two compare this machine's clock with a service's, the third shows
 * save times and the compensation switch. Rows hold getters instead of finished texts, so a clock
 * row gives the state at the moment it is read. The file times are the exception: they are
 * captured while the page is built, though the compensation is applied to them on reading. The
 * switch turns the measured clock offsets into one number of seconds for the network clock, and
 * that changes what the two file rows show.
 */
#include "menus/node_menu_control_center.h"

#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/account_preferences.h"
#include "data/file_tools.h"
#include "data/preferences.h"
#include "menus/node_widgets.h"
#include "online/azure_api.h"
#include "online/smart_request.h"
#include "state/save_load_utilities.h"
#include "util/clock.h"
#include "util/file_manager.h"
#include "util/statistical.h"

namespace node_menu_control_center {

// Uses gmtime_r, so the host's time zone never enters; a caller wanting local time must shift the
// instant first. Fractions of a second are not printed.
std::string Format(std::chrono::system_clock::time_point instant) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

// A plain group entry over live rows.
std::unique_ptr<ThreeNode> Group(const std::string& title,
                                 std::vector<std::pair<std::string, std::function<std::string()>>> rows) {
  auto group = std::make_unique<Node_Menu>(title);
  for (auto& [format, getter] : rows)
    group->add_child(std::make_unique<Node_Menu_DataVisualization>(format, std::move(getter)));
  return group;
}

// The function pointers are captured, not their results, so each reading asks the service class
// again and picks up replies that arrived after the page was built.
std::unique_ptr<ThreeNode> ClockGroup(const std::string& title, Common::DateTimeOffset (*last_date)(),
                                      Common::Statistical& (*round_trip)(), Common::Statistical& (*offset)()) {
  using N = Node_Menu_ControlCenter;
  return Group(title, {{"Now (UTC): {0}", [] { return N::utc_text(Common::Time::systemClock().now()); }},
                       {"Last reply (UTC): {0}", [last_date] { return N::utc_text(last_date()); }},
                       {"Round trip (s): {0}", [round_trip] { return round_trip().ToString(); }},
                       {"Clock offset (s): {0}", [offset] { return offset().ToString(); }}});
}

}  // namespace node_menu_control_center

Node_Menu_ControlCenter::Node_Menu_ControlCenter() : Node_Menu(std::string(kTitle)) {
  add_child(MakeServerClockNode());
  add_child(MakeAzureClockNode());
  add_child(MakeSavesNode(RUVev::SmartRequest::ClockOffset(), Azure::RESTHelper::ClockOffset()));
}

std::string Node_Menu_ControlCenter::utc_text(const Common::DateTimeOffset& time) {
  return node_menu_control_center::Format(time.utc);
}

// The offset is added before the UTC formatting: 10:00:00 UTC with an offset of two hours prints
// as 12:00:00.
std::string Node_Menu_ControlCenter::local_text(const Common::DateTimeOffset& time) {
  return node_menu_control_center::Format(time.utc + time.offset);
}

std::unique_ptr<ThreeNode> Node_Menu_ControlCenter::MakeServerClockNode() {
  using R = RUVev::SmartRequest;
  return node_menu_control_center::ClockGroup(kServerGroup, &R::LastDate, &R::RoundTrip, &R::ClockOffset);
}

std::unique_ptr<ThreeNode> Node_Menu_ControlCenter::MakeAzureClockNode() {
  using R = Azure::RESTHelper;
  return node_menu_control_center::ClockGroup(kCloudGroup, &R::LastDate, &R::RoundTrip, &R::ClockOffset);
}

std::unique_ptr<ThreeNode> Node_Menu_ControlCenter::MakeSavesNode(Common::Statistical& server_offset,
                                                                  Common::Statistical& cloud_offset) {
  // The times of the current slot's two files, taken once: the page does not follow later saves.
  std::vector<std::optional<Common::DateTimeOffset>> times;
  // Without save storage or preferences neither the slot nor a file name is asked for, and both
  // file rows stay blank.
  const bool have_saves = RPG::FileTools::Saves && RPG::Preferences::get_instance();
  const int32_t slot = have_saves ? LoadSaveUtilities::current_slot() : 0;
  for (const char* kind : {LoadSaveUtilities::kSafeKind, LoadSaveUtilities::kTemporaryKind}) {
    std::optional<Common::DateTimeOffset> time;
    if (have_saves) {
      const std::string path = LoadSaveUtilities::current_file_name(kind, slot);
      if (RPG::FileTools::Saves->FileExists(path))
        time = RPG::FileTools::Saves->GetLastWriteTime(path).AddSeconds(kSaveTimeLead);
    }
    // Pushed even when empty, because the rows below rely on the order: 0 is the safe save, 1 the
    // temporary one.
    times.push_back(time);
  }
  const auto file_row = [](std::optional<Common::DateTimeOffset> time) {
    return [time]() -> std::string {
      return time ? local_text(Common::Time::networkClock().Compensate(*time)) : std::string();
    };
  };
  auto group = node_menu_control_center::Group(
      kSavesGroup, {{"Safe save: {0}", file_row(times[0])},
                    {"Quick save: {0}", file_row(times[1])},
                    {"Cloud save: {0}", []() -> std::string {
                       const auto cloud = LoadSaveUtilities::get_last_web_save_date();
                       return cloud ? local_text(cloud->date) : std::string();
                     }}});
  // The offsets are held by reference and must outlive the page. The mean is taken at the moment
  // of switching on; later measurements do not alter it. If the result is 0, the switch still
  // reads as off.
  group->add_child(std::make_unique<Node_Toggle>(
      kCompensationLabel, [] { return Common::Time::NetworkCompensation() != 0; },
      [&server_offset, &cloud_offset](bool on) {
        Common::Time::SetNetworkCompensation(on ? calcCompensation(server_offset, cloud_offset) : 0);
      }));
  return group;
}

double Node_Menu_ControlCenter::calcCompensation(Common::Statistical& server_offset,
                                                 Common::Statistical& cloud_offset) {
  // NaN marks a mean that does not exist. Means of 2 and 4 seconds give 3; with only the cloud's
  // 4, the result is 4.
  const double server = server_offset.mean(), cloud = cloud_offset.mean();
  if (!std::isnan(server) && !std::isnan(cloud)) return (server + cloud) / 2;
  if (!std::isnan(server)) return server;
  if (!std::isnan(cloud)) return cloud;
  return 0;
}
