#pragma once
// A named command list that any event can call, or that runs by itself while a switch is on.
#include <cstdint>
#include <string>
#include <vector>

#include "data/event_command.h"
#include "util/ibinarizable.h"

namespace RPG {

class CommonEvent : public IBinarizable {
 public:
  // A list of one empty command.
  CommonEvent();
  explicit CommonEvent(Common::BinaryReader& reader) : CommonEvent() { binary_read(reader); }

  // The common-event array: a count, then every record with no presence flag.
  static std::vector<CommonEvent> LoadArray(Common::BinaryReader& reader);

  void DigestParameters() { RPG::DigestParameters(list); }

  void binary_write(Common::BinaryWriter& writer) const override;
  void binary_read(Common::BinaryReader& reader) override;

  int32_t id = 0;
  std::string name;
  int32_t trigger = 0;  // 2 runs the list continuously while switch_id is on
  int32_t switch_id = 1;
  std::vector<EventCommand> list;
};

}  // namespace RPG
