#pragma once
// The developer page's control centre: live rows comparing the game's clock with the clocks of the
// game server and of the cloud storage (their last dates, round trips and clock offsets), how old
// the current slot's saves are, and the switch of the network clock's compensation.
#include <optional>
#include <string>

#include "menus/node_menu.h"
#include "util/date_time_offset.h"

namespace Common {
class Statistical;
}

class Node_Menu_ControlCenter : public Node_Menu {
 public:
  static constexpr const char* kTitle = "Control centre";
  static constexpr const char* kServerGroup = "Game server";
  static constexpr const char* kCloudGroup = "Cloud storage";
  static constexpr const char* kSavesGroup = "Saves";
  static constexpr const char* kCompensationLabel = "Clock compensation";
  // A save file's time is shown this much later than its last write.
  static constexpr double kSaveTimeLead = 120;

  Node_Menu_ControlCenter();

  static std::unique_ptr<ThreeNode> MakeServerClockNode();
  static std::unique_ptr<ThreeNode> MakeAzureClockNode();
  static std::unique_ptr<ThreeNode> MakeSavesNode(Common::Statistical& server_offset,
                                                  Common::Statistical& cloud_offset);
  // The mean of the clock-offset means that exist; 0 while neither service has answered.
  static double calcCompensation(Common::Statistical& server_offset, Common::Statistical& cloud_offset);

  // "yyyy-MM-dd HH:mm:ss" of a time in UTC, or in its own local offset.
  static std::string utc_text(const Common::DateTimeOffset& time);
  static std::string local_text(const Common::DateTimeOffset& time);
};
