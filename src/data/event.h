#pragma once
// Map events: a position, a name and pages. Each page has the conditions under which it is active,
// its graphic, its movement settings and route, its trigger and its command list.
#include <cstdint>
#include <string>
#include <vector>

#include "data/event_command.h"
#include "data/move_route.h"
#include "util/ibinarizable.h"

namespace RPG {

class Event_Page_Graphic : public IBinarizable {
 public:
  Event_Page_Graphic() = default;
  explicit Event_Page_Graphic(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t tile_id = 0;  // when above 0 the event is drawn as this tile
  std::string character_name;
  int32_t character_index = 0;
  int32_t direction = 2;  // as on a numeric keypad: 2 down, 4 left, 6 right, 8 up
  int32_t pattern = 0;
};

// A page is active when every test whose flag is set passes.
class Event_Page_Condition : public IBinarizable {
 public:
  Event_Page_Condition() = default;
  explicit Event_Page_Condition(Common::BinaryReader& reader) { binary_read(reader); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  bool switch1_valid = false;
  bool switch2_valid = false;
  bool variable_valid = false;
  bool self_switch_valid = false;
  bool item_valid = false;
  bool actor_valid = false;
  int32_t switch1_id = 1;
  int32_t switch2_id = 1;
  int32_t variable_id = 1;
  int32_t variable_value = 0;  // the variable must be at least this
  char16_t self_switch_ch = u'A';
  int32_t item_id = 1;
  int32_t actor_id = 1;
};

class Event_Page : public IBinarizable {
 public:
  Event_Page() = default;
  explicit Event_Page(Common::BinaryReader& reader) { binary_read(reader); }

  // The move route first, then every command of the list.
  void DigestParameters();
  void ReverseDigest();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  // 0 to 2: started by the player; 3: starts by itself once active; 4: runs continuously.
  int32_t trigger = 0;
  bool step_anime = false;
  int32_t move_frequency = 3;
  int32_t priority_type = 0;  // 0 below characters, 1 same as characters, 2 above
  bool walk_anime = true;
  int32_t move_speed = 3;
  bool through = false;
  int32_t move_type = 0;  // 0 none, 1 random, 2 toward the player, 3 along move_route
  bool direction_fix = false;
  std::vector<EventCommand> list;
  MoveRoute move_route;
  Event_Page_Graphic graphic;
  Event_Page_Condition condition;
};

class Event : public IBinarizable {
 public:
  // An event of one default page.
  Event();
  explicit Event(Common::BinaryReader& reader) : Event() { binary_read(reader); }

  void DigestParameters();
  void ReverseDigest();

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;  // unique within its map
  int32_t x = 0;
  int32_t y = 0;
  // An event with static_event set or needs_update clear is updated once at set-up only.
  bool static_event = false;
  bool needs_update = true;
  std::vector<Event_Page> pages;
  std::string name;
};

}  // namespace RPG
